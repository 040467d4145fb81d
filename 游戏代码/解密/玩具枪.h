// Toy gun: bubbles rise and fade as in the bubble game; the player aims a
// crosshair and fires on release, hitting a bubble within a forgiving margin.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/control.h"
#include "engine/core/weak.h"
#include "游戏代码/解密/小游戏.h"
#include "游戏代码/解密/泡泡.h"

namespace eng {
class Control;
struct InputEvent;
}  // namespace eng

struct 玩具枪规则 {
  static constexpr int 目标 = 30;
  static constexpr double 限时 = 20.0;
  // A shot hits a bubble whose rect, grown by this much on every side,
  // holds the point: a thumb covers what it aims at.
  static constexpr float 枪判定半径 = 46;

  enum class 动作 { 无, 瞄, 开枪 };
  // What a pointer event does: a touch press or drag, a left press or any
  // mouse motion aims; a touch or left release fires; the rest is ignored.
  static 动作 看输入(const eng::InputEvent& e);
  // The first bubble (in order) the shot at p hits, or -1.
  static int 命中(std::span<const eng::Rect2> 泡, eng::Vec2 p);

  泡泡钟 钟{0.2};
  int 打中 = 0;
  bool 赢了() const { return 打中 >= 目标; }
};

class 玩具枪游戏 : public 小游戏 {
 public:
  using 小游戏::小游戏;
  const char* type_name() const override { return "玩具枪"; }
  void 开局() override;
  void 每帧(double dt) override;
  double 限时() const override { return 玩具枪规则::限时; }
  std::string 倒计时文字() const override;
  bool 要区输入() const override { return true; }
  void 区输入(const eng::InputEvent& e) override;

  const 玩具枪规则& 规则() const { return _规则; }
  const eng::Control* 准星() const { return _准星.get(); }
  // Bubbles on screen, oldest first.
  size_t 泡数();

 private:
  void _开枪(eng::Vec2 p);
  void _清走没了的();

  玩具枪规则 _规则;
  eng::Weak<eng::Control> _准星;
  std::vector<eng::Weak<eng::Control>> _泡;
};
