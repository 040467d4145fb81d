// 开箱展示: the full-screen presentation of one prize — veil, flash, two
// wheels of rays behind a halo, the picture and its lines — waiting for a tap
// anywhere. Its owner makes a new one for each prize, puts it on the effects
// layer, calls 播 and listens for 播完了. It covers the screen and takes every
// pointer event while it exists.
#pragma once

#include <string>

#include "engine/core/control.h"
#include "engine/core/signal.h"

struct 展示内容 {
  std::string 名字;
  std::string 说明;
  std::string 作用;
  std::string 贴图;  // a picture path; empty: none
};

class 开箱展示 : public eng::Control {
 public:
  开箱展示();
  const char* type_name() const override { return "开箱展示"; }

  void 播(const 展示内容& 内容);
  // Ends the show; acts only while open and tappable.
  void 关闭();
  bool 开着() const { return _开着; }
  bool 可点() const { return _可点; }

  eng::Signal<> 播完了;  // once the closing animation has finished

 private:
  bool _开着 = false;
  bool _可点 = false;
};
