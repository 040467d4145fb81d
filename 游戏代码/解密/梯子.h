// Pole bridge: a pole grows on the near platform; stop it so that, laid
// flat, its tip lands on the far platform, and the dinosaur walks across.
#pragma once

#include <string>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class ColorRect;
class TextureRect;
}  // namespace eng

struct 梯子规则 {
  static constexpr double 脚x = 90, 台宽 = 70, 最长 = 380, 长速 = 135;
  double 长 = 0;
  double 远x = 300;  // the far platform's left edge
  bool 停了 = false;

  enum class 长果 { 长着, 太长 };
  // Grows the pole; past the longest it is lost.
  长果 走(double dt);
  double 杆头() const { return 脚x + 长; }
  bool 搭上() const { return 杆头() >= 远x && 杆头() <= 远x + 台宽; }
  // Stops the pole; false when it was already stopped.
  bool 停();
  // Why the walker fell, for a pole that missed.
  std::string 输因() const;
  std::string 倒计时文字() const;
};

class 梯子 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _梯子开局(); }
  void 每帧(double dt) override { _跑梯子(dt); }
  std::string 倒计时文字() const override { return _规则.倒计时文字(); }
  const 梯子规则& 规则() const { return _规则; }
  // Moves the far platform (tests and pictures want it in a known place).
  void 摆远台(double x);

 private:
  void _梯子开局();
  void _跑梯子(double dt);
  void _按停杆();
  void _恐龙出发();
  void _画杆();

  梯子规则 _规则;
  eng::Weak<eng::ColorRect> _杆, _远台;
  eng::Weak<eng::TextureRect> _恐龙;
  eng::Weak<eng::Control> _台;
};
