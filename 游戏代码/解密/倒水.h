// Pouring: cups of 8, 5 and 3 litres start full, empty, empty; pour between
// them until one holds exactly 4. There is no way to lose, only to give up.
#pragma once

#include <array>
#include <string>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class Button;
class ColorRect;
class Label;
}  // namespace eng

struct 倒水规则 {
  static constexpr std::array<int, 3> 容{8, 5, 3};
  std::array<int, 3> 水{8, 0, 0};
  int 选 = -1;  // the selected cup, -1 for none

  struct 一按 {
    int 倒了 = 0;   // litres poured by this press
    int 倒进 = -1;  // the cup poured into, when a pour was tried
  };
  // Selects, deselects, or pours from the selected cup into cup i.
  一按 按(int i);
  bool 赢() const;
  std::string 倒计时文字() const;
};

class 倒水 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _倒水开局(); }
  std::string 倒计时文字() const override { return _规则.倒计时文字(); }
  const 倒水规则& 规则() const { return _规则; }

 private:
  void _倒水开局();
  void _按杯(int i);
  void _刷杯();

  struct 杯件 {
    eng::Weak<eng::Button> 杯;
    eng::Weak<eng::ColorRect> 水;
    eng::Weak<eng::Label> 签;
  };
  倒水规则 _规则;
  std::array<杯件, 3> _杯{};
  eng::Weak<eng::Control> _台;
};
