// Sheep run: the sheep runs on the spot while red blocks come at it ever
// faster; a tap jumps. It keeps its own 15 s clock and has three lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/basic.h"
#include "游戏代码/解密/小游戏.h"

namespace eng {
class Random;
struct InputEvent;
}  // namespace eng

struct 小羊规则 {
  static constexpr double 羊重力 = 2000;  // px/s²
  static constexpr double 羊跳力 = 700;   // px/s
  static constexpr double 跑总时 = 15;    // s
  static constexpr double 跑初速 = 320;   // px/s
  static constexpr double 跑每秒加 = 14;  // px/s per second
  static constexpr float 羊尺寸 = 72;
  static constexpr float 地高 = 96;  // the ground strip under the line
  static constexpr int 命数 = 3;

  enum class 结果 { 跑着, 撞了, 输了, 赢了 };

  eng::Vec2 区;
  double 剩余 = 跑总时;
  double 跑时 = 0;
  double 速 = 跑初速;
  double 障钟 = 0.6;
  double 高 = 0;  // above the ground line
  double 竖速 = 0;
  int 命 = 命数;
  int 跳数 = 0;  // jumps taken
  std::vector<eng::Rect2> 障;

  explicit 小羊规则(eng::Vec2 区大小 = {496, 384}) : 区(区大小) {}
  float 地线() const { return 区.y - 地高; }
  eng::Rect2 羊框() const;
  eng::Rect2 判定框() const;
  // Jumps when on the ground; false in the air.
  bool 跳();
  结果 走(double dt, eng::Random& r);
};

class 小羊游戏 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  const char* type_name() const override { return "小羊"; }
  void 开局() override;
  void 每帧(double dt) override;
  std::string 倒计时文字() const override;
  bool 要区输入() const override { return true; }
  void 区输入(const eng::InputEvent& e) override;

  const 小羊规则& 规则() const { return _规则; }

 private:
  void _摆();
  小羊规则 _规则;
  eng::Weak<eng::TextureRect> _羊;
  std::vector<eng::Weak<eng::ColorRect>> _障;
};
