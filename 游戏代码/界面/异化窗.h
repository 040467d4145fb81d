// The mutation's two windows, each from its own layout whose texts and look
// are its own: 异化确认窗 asks before the mutation, 异化说明窗 tells what the
// mutated land holds once it is done. Both take every pointer event while up.
#pragma once

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {
class Button;
}

class 异化确认窗 : public eng::Control {
 public:
  const char* type_name() const override { return "异化确认窗"; }
  static constexpr const char* 布局 = "游戏布局/异化确认窗";
  static constexpr double 弹入时长 = 0.18, 淡入时长 = 0.14;

  eng::Signal<> 要异化;
  eng::Signal<> 算了;
  eng::Button* 异化钮() const { return _异化钮; }
  eng::Button* 再想想钮() const { return _再想想; }

 protected:
  void on_enter() override;

 private:
  bool _找过 = false;
  eng::Button* _异化钮 = nullptr;
  eng::Button* _再想想 = nullptr;
};

class 异化说明窗 : public eng::Control {
 public:
  const char* type_name() const override { return "异化说明窗"; }
  static constexpr const char* 布局 = "游戏布局/异化说明窗";
  static constexpr double 淡入时长 = 0.18, 弹入时长 = 0.28, 淡出时长 = 0.16;

  // "知道了": answers once, fades out and removes itself.
  eng::Signal<> 关闭;
  eng::Button* 知道了钮() const { return _知道了; }

 protected:
  void on_enter() override;

 private:
  bool _找过 = false;
  eng::Button* _知道了 = nullptr;
};
