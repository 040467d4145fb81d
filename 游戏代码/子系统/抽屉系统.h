// The drawer: its handle (tap to toggle, drag with a spring and a fling), the
// mouse drag-scrolling of its card column, and where it rests open.
#pragma once

#include "engine/core/input.h"
#include "游戏代码/主界面/子系统.h"

namespace eng {
class Control;
class ScrollContainer;
}  // namespace eng

class 抽屉系统 : public 子系统 {
 public:
  explicit 抽屉系统(游戏主界面& 屏);
  static constexpr double REST_EPSILON = 0.5;
  static constexpr double FLING_SPEED = 400.0;

  void toggle_menu();
  void 收起() {
    if (_open) toggle_menu();
  }
  bool 开着() const { return _open; }
  double 开时顶() const { return _rest_y; }  // the drawer's y when open

  void 启动() override;
  void 量好了() override;
  void process(double dt) override;

  struct 部件 {
    eng::Control* 菜单 = nullptr;
    eng::Control* 菜单背景 = nullptr;
    eng::Control* 菜单按钮 = nullptr;
    eng::ScrollContainer* 滚动 = nullptr;
  } 部件;

 private:
  void _on_把手输入(const eng::InputEvent& e);
  void _on_滚动鼠标(const eng::InputEvent& e);
  void _结束拖动();
  void _开合(bool 开);

  bool _open = false;
  double _rest_y = 0, _hidden_y = 0, _target = 0, _velocity = 0;
  bool _dragging = false;
  double _drag_distance = 0, _last_frame_y = 0, _指针上次y = 0;
  bool _鼠标拖滚 = false;
  double _拖滚起点y = 0;
  int _拖滚起始 = 0;
};
