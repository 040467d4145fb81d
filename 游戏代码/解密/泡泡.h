// Bubbles: bubbles appear all over the play area, rise and fade; a press
// pops one. The toy gun shoots at the same bubbles (泡泡::冒一个).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "游戏代码/解密/小游戏.h"

namespace eng {
class Control;
class Random;
}  // namespace eng

namespace 泡泡 {
inline constexpr const char* 图 = "游戏图片/交互宝藏/泡泡.png";
inline constexpr double 寿命 = 1.1;  // s to rise and fade out
inline constexpr float 升高 = 40;
inline constexpr eng::Color 加色{0.5f, 0.9f, 1.0f, 1};
// A bubble's side; a play area smaller than 496 × 384 shrinks it.
float 边长(eng::Vec2 区);
// Where the next bubble's top-left goes.
eng::Vec2 位置(eng::Vec2 区, eng::Random& r);
// Adds a bubble to the area that rises and fades out over its life, its
// tween bound to 主 (the game) so it goes with the game. A button when it
// may be pressed, a picture that lets the pointer through otherwise.
eng::Control& 冒一个(eng::Node& 主, eng::Control& 区, eng::Vec2 位置, float 边, bool 可按);
}  // namespace 泡泡

// The spawn clock both bubble games share: true when a bubble is due.
struct 泡泡钟 {
  double 隔;
  double 钟 = 0;
  bool 走(double dt) {
    钟 += dt;
    if (钟 < 隔) return false;
    钟 = 0;
    return true;
  }
};

struct 泡泡规则 {
  static constexpr int 目标 = 30;
  static constexpr double 限时 = 20.0;
  泡泡钟 钟{0.22};
  int 戳破 = 0;
  void 戳() { ++戳破; }
  bool 赢了() const { return 戳破 >= 目标; }
};

class 泡泡游戏 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  const char* type_name() const override { return "泡泡"; }
  void 开局() override;
  void 每帧(double dt) override;
  double 限时() const override { return 泡泡规则::限时; }
  std::string 倒计时文字() const override;

  const 泡泡规则& 规则() const { return _规则; }

 private:
  void _戳(eng::Control& 泡);
  泡泡规则 _规则;
};
