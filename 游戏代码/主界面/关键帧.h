// A show as a table of keyframes walked by one helper, instead of a page of
// tween calls. Each row animates one property of the node; its value is an
// offset from one of the show's base values (or absolute with base 0).
#pragma once

#include <span>

#include "engine/core/tween.h"

struct 关键帧 {
  bool 同时;  // beside the row before instead of after it
  eng::Prop 属性;
  eng::Vec2 值;  // scale uses both; the rest x (rotation in degrees)
  double 时长;
  eng::Trans 过渡 = eng::Trans::linear;
  eng::Ease 缓动 = eng::Ease::in_out;
  double 延迟 = 0;
  int 基准 = 0;  // index into the base values; 0 is always 0
};

// Adds the rows to the tween, in order.
void 播放关键帧(eng::Tween& t, eng::Node* 节点, std::span<const 关键帧> 表,
                std::span<const double> 基准);
