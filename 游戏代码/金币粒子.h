// 金币粒子: every coin flying on one layer, simulated and drawn by one node
// as one batch, instead of a node and a tween per coin. Each coin follows a
// quadratic Bézier with a sine in-out ease, spins (its width follows the
// cosine of the turn), shrinks, and runs its arrival when it lands.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

class 金币粒子 : public eng::Node {
 public:
  const char* type_name() const override { return "金币粒子"; }
  static constexpr eng::Vec2 大小{54, 54};

  struct 飞行 {
    eng::Vec2 起点, 终点;  // the coin's centre, in this node's coordinates
    double 弧高 = -170;    // the control point's offset from the middle
    double 延迟 = 0;       // waits at the start, already visible
    double 时长 = 0.8;
    double 圈数 = 2.5;
    double 缩放 = 1;
    double 收缩 = 0.5;  // the scale it ends at, relative to 缩放
    std::function<void()> 到达;
  };
  void 设贴图(eng::TextureRef 图) { _图 = std::move(图); }
  void 放飞(飞行 f);
  size_t 在飞() const { return _币.size() - _落下 + _新.size(); }

  void process(double dt) override;
  void draw(eng::Canvas& canvas) override;

 private:
  struct 币 {
    飞行 f;
    eng::Vec2 控制;
    double 过了 = 0;
    bool 落了 = false;  // landed; swept out of the list later
  };
  static void 姿态(const 币& c, eng::Vec2& 中心, float& 横缩, float& 竖缩, float& 转);

  eng::TextureRef _图;
  std::vector<币> _币;
  std::vector<币> _新;  // launched while the others move: they start next frame
  size_t _落下 = 0;     // landed coins still in _币
  bool _走着 = false;
};
