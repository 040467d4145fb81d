#include "游戏代码/规则/点按识别.h"

namespace {

constexpr int 鼠标 = -1;

// Only touches and the primary button count; which touch, when several are down.
bool 是主指针(const eng::InputEvent& 事件, int& 指针) {
  if (事件.is_touch()) {
    指针 = 事件.index;
    return true;
  }
  if (事件.type == eng::InputType::mouse_button) {
    指针 = 鼠标;
    return 事件.button == eng::MouseButton::left;
  }
  if (事件.type == eng::InputType::mouse_motion) {
    指针 = 鼠标;
    return true;
  }
  return false;
}

}  // namespace

bool 点按识别::处理(const eng::InputEvent& 事件) {
  // The platform sends each touch once more as a mouse event (and back);
  // counting both would tap twice.
  if (事件.emulated) return false;
  int 指针 = 鼠标;
  if (!是主指针(事件, 指针)) return false;
  // Screen position: a card that scrolls along under the finger must still
  // count as slid away.
  const eng::Vec2 位置 = 事件.global_position;

  if (事件.is_press()) {
    _按下 = true;
    _滑开 = false;
    _按下位置 = 位置;
    _指针 = 指针;
    return false;
  }
  if (!_按下 || 指针 != _指针) return false;
  if (事件.is_release()) {
    const bool 是点按 = !_滑开;
    _按下 = false;
    _滑开 = false;
    return 是点按;
  }
  if (事件.is_drag()) {
    const double dx = 位置.x - _按下位置.x;
    const double dy = 位置.y - _按下位置.y;
    if (dx * dx + dy * dy > double{容差} * 容差) _滑开 = true;
  }
  return false;
}
