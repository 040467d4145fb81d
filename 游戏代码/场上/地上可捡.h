// 地上可捡: what lies on the rock field for an assistant to fetch — chests,
// treasures, junk, cherries, keys. Whoever throws a thing there puts it in the
// group (入组) with its place in the pickup order (主界面/顺位.h); the
// assistants' pickup runs walk the group, so a new kind of ground thing joins
// them by being in it, and nobody reaches into another subsystem's list.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace eng {
class Node;
class SceneTree;
}  // namespace eng

class 地上可捡 {
 public:
  static inline const std::string 组 = "地上可捡";
  virtual ~地上可捡() = default;

  // Neither picked up nor on its way off the field.
  virtual bool 可捡() const = 0;
  // As if tapped; false when it was gone already.
  virtual bool 捡起() = 0;
  virtual eng::Vec2 中心() const = 0;  // on the field

  int 捡顺位() const { return _捡顺位; }
  bool 路过就捡() const { return _路过就捡; }

  // The one run: the first thing of the kind that comes first, the one that
  // landed first within a kind. Null: nothing to fetch.
  static 地上可捡* 先捡(eng::SceneTree& 树);
  // The other: the first thing an assistant passing within 距离 of 心 takes.
  static 地上可捡* 路过捡(eng::SceneTree& 树, eng::Vec2 心, float 距离);

 protected:
  // Joins the group; 路过就捡: also taken by an assistant walking close by.
  void 入组(eng::Node& 自己, int 顺位, bool 路过就捡);

 private:
  int _捡顺位 = 0;
  bool _路过就捡 = false;
};
