// 评价界面: asks a player who got deep to rate the game on the store. It
// says what the player chose and then removes itself; what going to rate
// does is its opener's.
#pragma once

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

class 评价界面 : public eng::Control {
 public:
  const char* type_name() const override { return "评价界面"; }
  static constexpr const char* 布局 = "游戏布局/评价界面";

  eng::Signal<> 去评价;
  eng::Signal<> 以后再说;

  eng::Button* 前往钮() const { return _前往; }
  eng::Label* 取消字() const { return _取消; }

 protected:
  void on_ready() override;

 private:
  void _答(eng::Signal<>& 答);
  eng::Button* _前往 = nullptr;
  eng::Label* _取消 = nullptr;
  bool _答过 = false;
};
