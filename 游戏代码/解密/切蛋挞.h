// Egg tart: a red line sweeps the plate; each of four cuts keeps the smaller
// side of what is left, and something must be left at the end. Shares are of
// the whole tart; a cut's place is measured within the remaining piece.
#pragma once

#include <string>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class ColorRect;
class Control;
class TextureRect;
}  // namespace eng

struct 蛋挞规则 {
  static constexpr int 刀数 = 4;
  double 剩 = 1.0;  // width of the remaining piece
  double 起 = 0.0;  // its left edge
  int 刀 = 0;
  double 位 = 0.5;  // the line, 0..1 across the plate
  int 向 = 1;
  bool 动画中 = false;

  struct 一刀 {
    enum class 种 { 不算, 盘上, 切了 } 果 = 种::不算;
    double 相对 = 0;            // where the cut fell within the piece
    double 飞起 = 0, 飞宽 = 0;  // the part that was cut off
  };
  // The line moves, unless a cut is being shown.
  void 走(double dt);
  一刀 切();
  bool 切完() const { return 刀 >= 刀数; }
  std::string 倒计时文字() const;
};

class 切蛋挞 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _切蛋挞开局(); }
  void 每帧(double dt) override { _跑切蛋挞(dt); }
  std::string 倒计时文字() const override { return _规则.倒计时文字(); }
  const 蛋挞规则& 规则() const { return _规则; }
  蛋挞规则& 改规则() { return _规则; }  // tests put the line where they need it

 private:
  void _切蛋挞开局();
  void _跑切蛋挞(double dt);
  void _按切();
  void _飞走(double 起, double 宽);
  void _收尾();

  蛋挞规则 _规则;
  eng::Weak<eng::Control> _台, _框;
  eng::Weak<eng::TextureRect> _挞;
  eng::Weak<eng::ColorRect> _线;
};
