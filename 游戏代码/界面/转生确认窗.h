// 转生确认窗: the modal window that asks before a new life. Its layout holds
// a mask that takes every pointer event (a press on it cancels) and a panel
// with the picture, title, explanation and the two buttons. It reports what
// the player chose and leaves its removal to whoever opened it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {
class Button;
class Label;
class Panel;
class TextureRect;
}  // namespace eng

class 转生确认窗 : public eng::Control {
 public:
  const char* type_name() const override { return "转生确认窗"; }
  static constexpr const char* 布局 = "游戏布局/转生确认窗";

  // Fills the window: a mutation asks for coins, a rebirth for a core; the
  // main button is off without one.
  void 设值(int 转生次数, bool 有核心, int64_t 价, bool 异化 = false);
  // The window's own money form: from 10000 on, whole 万.
  static std::string 钱数(int64_t 价);

  eng::Signal<> 要转生;
  eng::Signal<> 算了;

  eng::Button* 转生钮() const { return _转生钮; }
  eng::Button* 再想想钮() const { return _再想想; }
  eng::Label* 标题() const { return _标题; }
  eng::Label* 说明() const { return _说明; }

 protected:
  void on_enter() override;

 private:
  void _找部件();
  bool _找过 = false;
  eng::Control* _遮罩 = nullptr;
  eng::Panel* _板 = nullptr;
  eng::TextureRect* _图 = nullptr;
  eng::Label* _标题 = nullptr;
  eng::Label* _说明 = nullptr;
  eng::Button* _转生钮 = nullptr;
  eng::Button* _再想想 = nullptr;
};
