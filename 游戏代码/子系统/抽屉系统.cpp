/*
 * Slides the menu between an open and a hidden height with a damped spring, driven by its handle,
 * and scrolls the card column by mouse drag. 量好了 measures both heights before any movement can use
 * them. _开合 picks the target, emits the event and switches on process, which moves the menu and
 * switches itself off at rest. While the handle is held, process only measures speed, and _结束拖动
 * turns that speed or the position into open or closed.
 */
#include "游戏代码/子系统/抽屉系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/control.h"
#include "engine/core/tree.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/界面/返回层.h"
#include "游戏代码/规则/点按识别.h"

抽屉系统::抽屉系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("抽屉系统");
  部件.菜单 =
      找<eng::Control>("游戏菜单", "没找到「游戏菜单」，抽屉停用（检查场景里节点的名字和层级）");
  部件.菜单背景 = 找<eng::Control>("游戏菜单/菜单背景");
  部件.菜单按钮 = 找<eng::Control>("游戏菜单/菜单按钮");
  部件.滚动 = 找<eng::ScrollContainer>("游戏菜单/菜单背景/滚动");
  // Hidden until it is measured.
  if (部件.菜单) 部件.菜单->hide();
}

void 抽屉系统::启动() {
  if (eng::SceneTree* t = tree())
    t->add_back_layer(
        this, 返回层::抽屉, [this] { return _open; }, [this] { 收起(); });
  // Mouse drag-scrolling of the card column (a touchscreen scrolls it by
  // itself); the handle catches its own input.
  if (部件.滚动)
    部件.滚动->gui_input_signal.connect(this,
                                        [this](const eng::InputEvent& e) { _on_滚动鼠标(e); });
  if (eng::Control* 把手 = 部件.菜单按钮) {
    把手->set_mouse_filter(eng::MouseFilter::stop);
    // Children that took the mouse would keep the press from the handle's own handler.
    for (eng::Node* c : 把手->children())
      if (auto* ctl = dynamic_cast<eng::Control*>(c))
        ctl->set_mouse_filter(eng::MouseFilter::ignore);
    把手->gui_input_signal.connect(this, [this](const eng::InputEvent& e) { _on_把手输入(e); });
  }
  set_process(false);
  if (部件.菜单) 部件.菜单->hide();
}

void 抽屉系统::量好了() {
  eng::Control* 菜单 = 部件.菜单;
  if (!菜单 || !部件.菜单背景) return;
  // The way from the background's top to the screen's bottom: a top at 800 on a height of 1920
  // gives 1120, which puts the hidden background just below the edge.
  double 行程 = 屏._屏幕大小().y - 部件.菜单背景->global_rect().pos.y;
  // The menu must stand at its open place now, since its current y becomes the rest height.
  _rest_y = 菜单->position().y;
  _hidden_y = _rest_y + 行程;
  菜单->set_position({菜单->position().x, static_cast<float>(_hidden_y)});
  _target = _hidden_y;
  _velocity = 0;
  _open = false;
  菜单->show();
}

void 抽屉系统::_开合(bool 开) {
  _open = 开;
  _target = _open ? _rest_y : _hidden_y;
  屏.事件.抽屉开合.emit(_open);
  set_process(true);
}

void 抽屉系统::toggle_menu() {
  if (!部件.菜单) return;
  _开合(!_open);
}

void 抽屉系统::_on_滚动鼠标(const eng::InputEvent& e) {
  eng::ScrollContainer* 滚 = 部件.滚动;
  if (!滚 || e.emulated || (tree() && tree()->has_touchscreen())) return;
  if (e.type == eng::InputType::mouse_button && e.button == eng::MouseButton::left) {
    _鼠标拖滚 = e.pressed;
    _拖滚起点y = e.global_position.y;
    _拖滚起始 = 滚->scroll();
  } else if (e.type == eng::InputType::mouse_motion && _鼠标拖滚) {
    // Moving the mouse up by 40 px raises the scroll by 40, counted from where the press began.
    滚->set_scroll(static_cast<int>(_拖滚起始 - (e.global_position.y - _拖滚起点y)));
  }
}

void 抽屉系统::_on_把手输入(const eng::InputEvent& e) {
  eng::Control* 菜单 = 部件.菜单;
  if (!菜单 || e.emulated) return;
  bool 按下 =
      e.type == eng::InputType::touch_press ||
      (e.type == eng::InputType::mouse_button && e.pressed && e.button == eng::MouseButton::left);
  bool 松开 =
      e.type == eng::InputType::touch_release ||
      (e.type == eng::InputType::mouse_button && !e.pressed && e.button == eng::MouseButton::left);
  if (按下) {
    _dragging = true;
    _drag_distance = 0;
    _last_frame_y = 菜单->position().y;
    _指针上次y = e.global_position.y;
    // The frames have to run during the drag, or no release speed would be measured.
    set_process(true);
  } else if (e.is_drag() && _dragging) {
    double dy = e.global_position.y - _指针上次y;
    _指针上次y = e.global_position.y;
    double y = std::clamp(菜单->position().y + dy, std::min(_rest_y, _hidden_y),
                          std::max(_rest_y, _hidden_y));
    菜单->set_position({菜单->position().x, static_cast<float>(y)});
    // This sums the path, not the offset: 30 px down and 30 px back count as 60.
    _drag_distance += std::abs(dy);
  } else if (松开) {
    _结束拖动();
  }
  if (部件.菜单按钮) 部件.菜单按钮->accept_event();
}

void 抽屉系统::_结束拖动() {
  if (!_dragging) return;
  _dragging = false;
  if (_drag_distance < 点按识别::容差) {
    toggle_menu();
    return;
  }
  double y = 部件.菜单->position().y;
  // A fast release follows its direction, negative being up and so open; a slow one goes to the
  // nearer end. With ends at 200 and 1200, a slow release at 600 opens, being above the middle at
  // 700.
  bool 开 = std::abs(_velocity) > FLING_SPEED ? _velocity < 0 : y < (_rest_y + _hidden_y) * 0.5;
  _开合(开);
}

void 抽屉系统::process(double dt) {
  eng::Control* 菜单 = 部件.菜单;
  if (!菜单) {
    set_process(false);
    return;
  }
  double y = 菜单->position().y;
  if (_dragging) {
    // Half the old speed and half the new smooths jitter: from rest, 10 px in 0.02 s is 500 px/s
    // and gives 250. The lower bound on dt prevents a division by zero.
    _velocity = 0.5 * _velocity + 0.5 * (y - _last_frame_y) / std::max(dt, 0.0001);
    _last_frame_y = y;
    return;
  }
  // Both must be small, or a menu swinging fast through its target would be stopped there.
  if (std::abs(y - _target) < REST_EPSILON && std::abs(_velocity) < REST_EPSILON) {
    菜单->set_position({菜单->position().x, static_cast<float>(_target)});
    _velocity = 0;
    set_process(false);
    return;
  }
  // A long frame counts as at most 1/30 s, since a large step could make the spring overshoot.
  double d = std::min(dt, 1.0 / 30);
  const auto& 调 = 屏.调校();
  _velocity += (-调.抽屉弹性 * (y - _target) - 调.抽屉阻尼 * _velocity) * d;
  y += _velocity * d;
  菜单->set_position({菜单->position().x, static_cast<float>(y)});
}
