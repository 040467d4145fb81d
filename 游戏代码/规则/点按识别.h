// Tells a tap from a slide or a scroll. Every tappable thing owns one and
// feeds it its pointer events.
#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

class 点按识别 {
 public:
  // How far the pointer may stray from where it went down and still tap.
  static constexpr float 容差 = 16.0f;

  // True exactly when the event completes a tap: a release of the pointer that
  // pressed, which never moved more than `容差` from the press.
  bool 处理(const eng::InputEvent& 事件);

 private:
  bool _按下 = false;
  bool _滑开 = false;
  eng::Vec2 _按下位置;
  int _指针 = -1;  // touch index of the press, -1 for the mouse
};
