// 取名框: the modal dialog that names a newly hired dinosaur. Built in code,
// put on the main screen's effects layer by whoever hires; it covers the
// whole screen with a backdrop that takes every pointer event, so nothing
// under it can be tapped while it is up, and removes itself when it closes.
// Once closing has begun it answers nothing more: a second confirm during the
// fade would hire twice.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {
class Button;
class Label;
class LineEdit;
class Panel;
class Tween;
}  // namespace eng

class 取名框 : public eng::Control {
 public:
  取名框();
  const char* type_name() const override { return "取名框"; }

  static constexpr int 名字上限 = 8;  // code points
  static constexpr float 框宽 = 560, 框高 = 292;
  static constexpr double 淡入时长 = 0.14, 弹入时长 = 0.2, 淡出时长 = 0.12;
  static constexpr const char* 平常提示 = "这名字会挂在它头顶上";
  static constexpr const char* 去掉提示 = "表情这类字显示不出来，已去掉";

  // Fills the input with the default, selects all of it, plays the entrance
  // and gives the input the keyboard.
  void 打开(const std::string& 默认名);
  // Fades out, then removes itself; outside the tree it does nothing.
  void 关闭();
  bool 在关() const { return _在关; }
  const std::string& 默认名() const { return _默认名; }

  // A name as a plate shows it, typed or loaded: no control characters,
  // trimmed, at most 名字上限 code points. Empty when nothing is left.
  static std::string 收拾名字(std::string_view 名);

  // The confirmed name: tidied, and the default when nothing is left.
  eng::Signal<const std::string&> 已命名;
  eng::Signal<> 已取消;

  eng::LineEdit* 输入框() const { return _输入; }
  eng::Button* 确定钮() const { return _确定钮; }
  eng::Button* 取消钮() const { return _取消钮; }
  eng::Label* 提示() const { return _提示; }
  eng::Panel* 面板() const { return _面板; }

  void draw(eng::Canvas& canvas) override;
  bool input(const eng::InputEvent& e) override;

 protected:
  void on_enter() override;

 private:
  void _铺满();
  void _确认();
  void _取消();

  std::string _默认名;
  bool _在关 = false;
  bool _登记了返回 = false;
  eng::Panel* _面板 = nullptr;
  eng::LineEdit* _输入 = nullptr;
  eng::Button* _确定钮 = nullptr;
  eng::Button* _取消钮 = nullptr;
  eng::Label* _提示 = nullptr;
  std::weak_ptr<eng::Tween> _淡入;
};
