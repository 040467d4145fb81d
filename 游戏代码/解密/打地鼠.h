// Whack-a-crystal: crystals light up one at a time in a 3 × 3 grid; a press on
// the lit one scores, a red fake takes a point back.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "游戏代码/解密/小游戏.h"

namespace eng {
class Random;
class Tween;
}  // namespace eng

struct 打地鼠规则 {
  static constexpr int 目标 = 15;
  static constexpr double 限时 = 20.0;
  static constexpr int 格数 = 9;
  static constexpr double 假率 = 0.35;
  // How long a crystal stays lit: uniform in [最短, 最长).
  static constexpr double 最短 = 0.42, 最长 = 0.75;

  int 分 = 0;
  int 亮 = -1;  // the lit cell, -1 before the first
  bool 假 = false;

  // Lights the next cell (it may be the same one again).
  void 点亮(eng::Random& r);
  static double 等待(eng::Random& r);
  // A press on a cell; false when it does not count (not the lit one).
  bool 按(int 格);
  bool 赢了() const { return 分 >= 目标; }
};

// The red tint of a fake crystal.
inline constexpr eng::Color 假水晶色{1.7f, 0.55f, 0.5f, 1};
inline constexpr const char* 水晶图 = "游戏图片/交互宝藏/奇妙水晶.png";

class 打地鼠游戏 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  const char* type_name() const override { return "打地鼠"; }
  void 开局() override;
  double 限时() const override { return 打地鼠规则::限时; }
  std::string 倒计时文字() const override;

  const 打地鼠规则& 规则() const { return _规则; }
  // The cell's button (tests press it).
  eng::BaseButton* 格(int i) const;

 private:
  void _点亮();
  void _按(int 格);

  打地鼠规则 _规则;
  eng::Weak<eng::BaseButton> _格[打地鼠规则::格数];
  eng::Weak<eng::TextureRect> _图[打地鼠规则::格数];
  std::shared_ptr<eng::Tween> _弹;
};
