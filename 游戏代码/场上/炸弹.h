// 炸弹: a bomb dropped on the rock field. Once set up it falls onto its spot,
// burns its fuse, explodes with a fireball, reports 爆炸 once and removes
// itself half a second later. What the blast does to the rocks is the
// field's business: the bomb only says where, how far and how hard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/core/weak.h"

namespace eng {
class TextureRect;
}

class 炸弹 : public eng::Control {
 public:
  const char* type_name() const override { return "炸弹"; }

  static constexpr double 落下高度 = 70, 落下时长 = 0.26;
  static constexpr double 默认引信 = 0.8, 最短引信 = 0.05;
  static constexpr double 落下歪斜 = -22;  // degrees, the body as it starts to fall
  static constexpr double 抖角 = 4.5, 抖时长 = 0.07, 闪时长 = 0.09;
  static constexpr double 火球时长 = 0.42, 炸后停留 = 0.5;

  // Starts at once, from its parent (the field): 中心 in the parent's frame.
  void 设置(eng::Vec2 中心, double 半径, int64_t 力度, double 引信 = 默认引信);

  eng::Vec2 中心() const { return _中心; }
  double 半径() const { return _半径; }
  int64_t 力度() const { return _力度; }
  bool 炸了() const { return _炸了; }
  eng::TextureRect* 弹体() const { return _弹体; }

  eng::Signal<eng::Vec2, double, int64_t> 爆炸;  // centre, radius, strength

 protected:
  void on_ready() override;

 private:
  bool _还在场上() const;
  void _落地();
  void _点引信(double 秒);
  void _炸开();
  void _放火球();

  eng::TextureRect* _弹体 = nullptr;
  eng::Weak<eng::Node> _场;
  std::shared_ptr<eng::Tween> _闪, _抖;
  eng::Vec2 _中心;
  double _半径 = 1, _引信 = 默认引信;
  int64_t _力度 = 1;
  bool _设好了 = false;
  bool _炸了 = false;
};
