/*
 * Throws a die on each press, up to three, and judges the total. A press records the number in the
 * rules, redraws the sum and plays a wobble; after the third throw the end of that wobble calls
 * _揭晓, which ends the round.
 */
#include "游戏代码/解密/掷骰.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/解密/小游戏件.h"

bool 掷骰规则::掷(int 点数) {
  if (掷完()) return false;
  点.push_back(点数);
  return true;
}

int 掷骰规则::总() const {
  int s = 0;
  for (int p : 点) s += p;
  return s;
}

std::string 掷骰规则::面() const {
  if (点.empty()) return "—";
  std::string s;
  for (size_t i = 0; i < 点.size(); ++i) {
    if (i) s += " + ";
    s += std::to_string(点[i]);
  }
  // The total joins only at the end: 4 and 5 read "4 + 5", and a final 6 makes it "4 + 5 + 6 =
  // 15".
  if (掷完()) s += " = " + std::to_string(总());
  return s;
}

std::string 掷骰规则::输因() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "三颗一共 %d 点，差 %d", 总(), 15 - 总());
  return buf;
}

std::string 掷骰规则::倒计时文字() const {
  char buf[64];
  // This is the number of the coming throw, held at 3 so the text does not read 4 once all are
  // thrown.
  const int 第 = std::min(static_cast<int>(点.size()) + 1, 颗数);
  std::snprintf(buf, sizeof buf, "掷出 15 点 · 第 %d / 3 颗", 第);
  return buf;
}

void 掷骰::_掷骰开局() {
  using namespace 小游戏件;
  auto& 台 = 搭台(场);
  auto* 面 = 字(台, _规则.面(), {0, 6, 496, 86}, 44, {1.0f, 0.96f, 0.82f, 1});
  面->set_shadow({2, 3}, {0, 0, 0, 0.75f});
  面->set_outline(2, {0.16f, 0.1f, 0.04f, 1});
  _面 = 面;
  auto* 骰 = 图钮(台, "游戏图片/交互宝藏/筛子.png", {178, 128, 140, 170});
  骰->set_name("骰子");
  骰->button_down.connect(this, [this] { _掷一次(); });
  _骰 = 骰;
  场.刷倒计时();
}

void 掷骰::_掷一次() {
  if (!场.进行中() || _规则.掷完() || !_面 || !_骰) return;
  _规则.掷(static_cast<int>(场.随机().integer(1, 6)));
  _面->set_text(_规则.面());
  // The wobble is the game's own: it dies with the game, and the third
  // die's outcome waits for it so the last number is seen to land.
  auto tw = create_tween();
  tw->tween_property(_骰.get(), eng::Prop::rotation, 0.22, 0.06);
  tw->tween_property(_骰.get(), eng::Prop::rotation, -0.16, 0.09);
  tw->tween_property(_骰.get(), eng::Prop::rotation, 0.0, 0.06);
  场.刷倒计时();
  // Added after the three turns, the callback runs once they finish, about 0.21 s after the throw.
  if (_规则.掷完()) tw->tween_callback([this] { _揭晓(); });
}

void 掷骰::_揭晓() {
  // The round may have ended some other way during the wobble.
  if (!场.进行中()) return;
  if (_规则.赢())
    场.成功();
  else
    场.失败(_规则.输因());
}
