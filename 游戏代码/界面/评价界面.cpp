#include "游戏代码/界面/评价界面.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/界面/返回层.h"

void 评价界面::on_ready() {
  _前往 = get<eng::Button>("面板背景/前往评价");
  _取消 = get<eng::Label>("面板背景/取消");
  if (!_前往 || !_取消) eng::log::warn("[评价] 评价界面缺「前往评价」或「取消」，少的那个按不了");
  if (_前往) _前往->pressed.connect(this, [this] { _答(去评价); });
  if (_取消) {
    _取消->set_mouse_filter(eng::MouseFilter::stop);
    _取消->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (e.type == eng::InputType::mouse_button && e.pressed && e.button == eng::MouseButton::left)
        _答(以后再说);
    });
  }
  // The back key puts it off, as "以后再说" does.
  if (eng::SceneTree* t = tree())
    t->add_back_layer(
        this, 返回层::评价, [this] { return !_答过; }, [this] { _答(以后再说); });
}

void 评价界面::_答(eng::Signal<>& 答) {
  // One answer: a second press in the frame it goes answers nothing.
  if (_答过) return;
  _答过 = true;
  答.emit();
  queue_free();
}
