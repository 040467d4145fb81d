// Calibration: a cursor sweeps a bar; a press must stop it inside the green
// zone in the middle, three times, the zone narrowing after each pass.
#pragma once

#include <string>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class ColorRect;
}

struct 校准规则 {
  enum class 结果 { 不算, 偏, 过, 成 };
  int 过数 = 0;
  double 半宽 = 0.18;  // share of the bar, either side of the middle
  double 光标 = 0;     // 0..1 along the bar
  int 向 = 1;

  void 走(double dt);
  // The cursor block's centre as a share of a bar this wide (the block is 10 px).
  double 中心(double 条宽) const { return (光标 * (条宽 - 10) + 5) / 条宽; }
  // A press with the cursor's centre there; on the zone's edge it passes.
  结果 按(double 中心);
  std::string 倒计时文字() const;
};

class 校准 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _校准开局(); }
  void 每帧(double dt) override { _跑校准(dt); }
  std::string 倒计时文字() const override { return _规则.倒计时文字(); }
  const 校准规则& 规则() const { return _规则; }
  校准规则& 改规则() { return _规则; }  // tests put the cursor where they need it

 private:
  void _校准开局();
  void _跑校准(double dt);
  void _按校准();
  void _摆区();

  校准规则 _规则;
  eng::Weak<eng::ColorRect> _区, _标;
};
