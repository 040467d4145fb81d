// 碎石粒子: the chips a breaking rock throws, all simulated and drawn by one
// node, instead of a node and a tween per chip. Each chip is a small copy of
// the rock's picture thrown from near its centre: it falls under gravity,
// spins at its own rate and fades over the last 55 % of its flight. The node
// frees itself when the last chip has faded.
#pragma once

#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

class 碎石粒子 : public eng::Node {
 public:
  const char* type_name() const override { return "碎石粒子"; }

  struct 片 {
    eng::Vec2 大小;  // the box the picture is fitted into, aspect kept
    eng::Vec2 起点;  // its centre at the start, in this node's coordinates
    eng::Vec2 速度;
    float 起转 = 0, 转 = 0;  // the turn at the start, and over the whole flight
    double 时长 = 0.6;
  };
  // 色 tints every chip; its alpha is the fade's.
  void 设外观(eng::TextureRef 图, eng::Color 色) {
    _图 = std::move(图);
    _色 = 色;
  }
  void 留位(size_t n) { _片.reserve(n); }
  void 加(const 片& p) { _片.push_back(p); }
  // Starts the flight of the chips added; call it once, inside the tree.
  void 飞(double 重力);
  size_t 在飞() const;

  void draw(eng::Canvas& canvas) override;

 private:
  eng::TextureRef _图;
  eng::Color _色{1, 1, 1, 1};
  std::vector<片> _片;
  double _重力 = 0;
  double _过了 = 0;
};
