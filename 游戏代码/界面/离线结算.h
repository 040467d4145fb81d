// 离线结算: the dialog that offers the coins earned while the game was closed,
// to take as they are or doubled by a video. It reports the choice and
// removes itself when taken; the main screen pays.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

class 离线结算 : public eng::Control {
 public:
  const char* type_name() const override { return "离线结算"; }
  static constexpr const char* 布局 = "游戏布局/离线结算";

  void 设值(int64_t 离开秒数, int64_t 金币, bool 能看广告, const std::string& 备注 = "");
  void 显示广告钮(bool 显示);
  void 关掉();
  // "%d 小时 %d 分", or "%d 分钟" under an hour.
  static std::string 时长字(int64_t 秒);

  eng::Signal<> 收下;
  eng::Signal<> 看广告;

  eng::Button* 广告钮() const { return _看广告; }
  eng::Button* 收下钮() const { return _收下; }
  eng::Label* 时长() const { return _时长; }
  eng::Label* 金币() const { return _金币; }
  eng::Label* 备注() const { return _备注; }

 protected:
  void on_enter() override;

 private:
  void _找部件();
  bool _找过 = false;
  eng::Label* _时长 = nullptr;
  eng::Label* _金币 = nullptr;
  eng::Label* _备注 = nullptr;
  eng::Button* _看广告 = nullptr;
  eng::Button* _收下 = nullptr;
};
