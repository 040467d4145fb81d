// 金币粒子: every coin flying on one layer, simulated and drawn by one node
// as one batch, instead of a node and a tween per coin. Each coin follows a
// quadratic Bézier with a sine in-out ease, spins (its width follows the
// cosine of the turn), shrinks, and runs its arrival when it lands.
#pragma once

#include <cstdint>
#include <deque>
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
  size_t 在飞() const { return _在飞; }
  // Every coin still flying is gone at once, its arrival with it.
  void 全收走();

  void process(double dt) override;
  void draw(eng::Canvas& canvas) override;

 private:
  struct 币 {
    飞行 f;
    eng::Vec2 控制;
    double 终时 = 0;  // 延迟 + 时长: it lands once its batch's clock reaches this
    bool 落了 = false;
  };
  // Coins launched between two steps share their clock to the bit (they all
  // start at zero and add the same steps), so a step adds it once a batch,
  // and only the coins due look at it: the batch keeps them in landing order.
  struct 批 {
    double 过了 = 0;
    std::vector<币> 币们;        // in launch order
    std::vector<uint32_t> 落序;  // indices by landing time, ties in launch order
    size_t 下一个 = 0;           // into 落序: the first still flying
  };
  static void 姿态(const 币& c, double 过了, eng::Vec2& 中心, float& 横缩, float& 竖缩, float& 转);

  eng::TextureRef _图;
  std::deque<批> _批;           // oldest first; the last one still takes coins while _收着
  std::vector<批> _空批;        // landed batches, kept for the room their lists have
  std::vector<uint32_t> _这次;  // a step's landings in one batch
  std::vector<std::function<void()>> _到了;  // a step's arrivals, kept for its room
  bool _收着 = false;
  size_t _在飞 = 0;
};
