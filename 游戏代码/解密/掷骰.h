// Dice: three throws of one die; a total of 14 to 16 decrypts. The
// treasure's text speaks of fifteen, and the band around it is kept.
#pragma once

#include <string>
#include <vector>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class Label;
class TextureButton;
}  // namespace eng

struct 掷骰规则 {
  static constexpr int 颗数 = 3;
  std::vector<int> 点;

  bool 掷完() const { return static_cast<int>(点.size()) >= 颗数; }
  // Adds one die; false (and nothing changes) once three are thrown.
  bool 掷(int 点数);
  int 总() const;
  bool 赢() const { return 总() >= 14 && 总() <= 16; }
  // "—" before the first, the numbers joined by " + ", and the total at the end.
  std::string 面() const;
  std::string 输因() const;
  std::string 倒计时文字() const;
};

class 掷骰 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  void 开局() override { _掷骰开局(); }
  std::string 倒计时文字() const override { return _规则.倒计时文字(); }
  const 掷骰规则& 规则() const { return _规则; }

 private:
  void _掷骰开局();
  void _掷一次();
  void _揭晓();

  掷骰规则 _规则;
  eng::Weak<eng::Label> _面;
  eng::Weak<eng::TextureButton> _骰;
  bool _揭晓中 = false;
};
