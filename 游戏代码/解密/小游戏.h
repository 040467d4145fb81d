// The decryption window's games. Each game is one unit of its own: a pure
// rules struct (its state, a step over the inputs, tested without a tree), a
// 小游戏 that builds its pieces in the play area and drives those rules, and
// its countdown text. The window knows games only through this header and
// the table in 小游戏表.cpp, so a new game adds its own file pair and one
// line to the table, and touches nothing else.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace eng {
class Button;
class Control;
struct InputEvent;
class Random;
}  // namespace eng

// What a game may ask of the window it plays in.
class 解密场地 {
 public:
  virtual ~解密场地() = default;
  // Where the game builds its pieces; coordinates are relative to it, y down.
  virtual eng::Control& 区() = 0;
  // The play area's real size (496 × 384 at full size, smaller on a small
  // screen): games size and place their pieces from it.
  virtual eng::Vec2 区大小() const = 0;
  virtual bool 进行中() const = 0;
  // The shared countdown of the timed games (see 小游戏::限时).
  virtual double 剩余() const = 0;
  // The endings: not playing from here on, the play area emptied and the
  // game itself dropped at the end of the frame, so a game does nothing
  // after calling either but return.
  virtual void 成功() = 0;
  virtual void 失败(std::string 原因 = "") = 0;
  virtual void 刷倒计时() = 0;
  // A small text that rises and fades over the play area.
  virtual void 飘字小(eng::Vec2 位置, std::string 字, eng::Color 色) = 0;
  // The window's green button look (font size given).
  virtual void 铺钮(eng::Button& 钮, int 字号 = 22) = 0;
  // Shows the description line again with this text (pouring shows its goal).
  virtual void 设说明(std::string 字) = 0;
  // The pointer's last position in the play area's coordinates.
  virtual eng::Vec2 指针() const = 0;
  virtual eng::Random& 随机() = 0;
};

// One game, built for one attempt. It is a node in the window: its own
// timers and tweens die with it, so nothing it had pending outlives the
// window or the attempt.
class 小游戏 : public eng::Node {
 public:
  explicit 小游戏(解密场地& 场) : 场(场) {}
  // Builds the pieces and starts playing.
  virtual void 开局() = 0;
  // The game's own frame step, run before the shared countdown.
  virtual void 每帧(double dt) {}
  // Seconds of the shared countdown; 0 for a game without it (it keeps its
  // own clock, or none).
  virtual double 限时() const { return 0; }
  // The countdown line while playing.
  virtual std::string 倒计时文字() const = 0;
  // Whether the play area itself catches pointer input for this game (the
  // toy gun, the sheep). The window hands it every pointer event but the
  // copies the platform makes of the other kind of pointer, so one physical
  // tap arrives once. The event's position is in the play area's
  // coordinates (as the GUI hands it to the area), global_position on screen.
  virtual bool 要区输入() const { return false; }
  virtual void 区输入(const eng::InputEvent&) {}

 protected:
  解密场地& 场;
};

using 小游戏工厂 = std::function<std::unique_ptr<小游戏>(解密场地&)>;

// The game a treasure's 玩法 names; an empty or unknown name plays "连点".
std::unique_ptr<小游戏> 造小游戏(std::string_view 玩法, 解密场地& 场);
// Whether the table knows this name (tests, and the fallback's warning).
bool 有小游戏(std::string_view 玩法);
