// Catch stars: stars and red bombs fall; the basin under the pointer catches
// them, a star for a point, a bomb for one back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/basic.h"
#include "游戏代码/解密/小游戏.h"

namespace eng {
class Random;
}  // namespace eng

struct 接星星规则 {
  static constexpr int 目标 = 20;
  static constexpr double 限时 = 10.0;
  static constexpr double 出一个 = 0.3;  // s between pieces
  static constexpr double 炸弹率 = 0.28;
  static constexpr double 最慢 = 260, 最快 = 380;  // px/s

  struct 落物 {
    eng::Vec2 位置;  // top-left
    double 速 = 0;
    bool 炸弹 = false;
  };
  // What a step caught, for the floating texts.
  struct 接到 {
    eng::Vec2 位置;  // the piece's centre
    bool 炸弹 = false;
  };

  eng::Vec2 区;
  // Piece and basin sizes; a play area smaller than 496 × 384 shrinks them.
  float 物 = 56, 盆宽 = 170, 盆高 = 90, 盆距底 = 96;
  float 盆x = 200;
  double 钟 = 0;
  int 接住 = 0;
  std::vector<落物> 落;

  explicit 接星星规则(eng::Vec2 区大小 = {496, 384});
  float 接线() const { return 区.y - 盆距底; }
  // One frame: the basin follows the pointer, a piece may drop, every piece
  // falls and is caught or missed. Stops at the winning catch.
  std::vector<接到> 走(double dt, float 指针x, eng::Random& r);
  bool 赢了() const { return 接住 >= 目标; }
};

class 接星星游戏 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  const char* type_name() const override { return "接星星"; }
  void 开局() override;
  void 每帧(double dt) override;
  double 限时() const override { return 接星星规则::限时; }
  std::string 倒计时文字() const override;

  const 接星星规则& 规则() const { return _规则; }

 private:
  接星星规则 _规则;
  eng::Weak<eng::TextureRect> _盆;
  // One picture per falling piece, in the rules' order.
  std::vector<eng::Weak<eng::TextureRect>> _图;
};
