// Mushrooms: three of them, one real; one pick ends the game either way.
#pragma once

#include <string>

#include "游戏代码/解密/小游戏.h"

struct 蘑菇规则 {
  enum class 结果 { 不算, 对, 错 };
  int 真 = 0;  // 0, 1 or 2
  bool 选过 = false;
  // Only the first pick counts.
  结果 选(int i);
};

class 猜蘑菇 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _蘑菇开局(); }
  std::string 倒计时文字() const override { return "只有一朵是真的"; }
  const 蘑菇规则& 规则() const { return _规则; }

 private:
  void _蘑菇开局();
  void _选蘑菇(int i, eng::Node* 菇);

  蘑菇规则 _规则;
};
