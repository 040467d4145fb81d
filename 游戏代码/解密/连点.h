// The tap race: press the treasure fifty times within ten seconds. It is
// also the game of a treasure whose game the table does not know.
#pragma once

#include <memory>
#include <string>

#include "游戏代码/解密/小游戏.h"

namespace eng {
class TextureButton;
class Tween;
}  // namespace eng

// The rules without a tree: the time is the window's shared countdown.
struct 连点规则 {
  static constexpr int 目标 = 50;
  static constexpr double 限时 = 10.0;
  int 下数 = 0;
  // One press; true when it reaches the target.
  bool 按() { return ++下数 >= 目标; }
  // The countdown line for this much time left.
  std::string 文字(double 剩余) const;
};

class 连点 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  static constexpr const char* 图 = "游戏图片/交互宝藏/远古巨肉.png";
  const char* type_name() const override { return "连点"; }

  void 开局() override;
  double 限时() const override { return 连点规则::限时; }
  std::string 倒计时文字() const override { return _规则.文字(场.剩余()); }

  const 连点规则& 规则() const { return _规则; }
  eng::TextureButton* 肉() const { return _肉; }
  void 按一下();

 private:
  连点规则 _规则;
  eng::TextureButton* _肉 = nullptr;
  std::shared_ptr<eng::Tween> _弹;
};
