/*
 * Sweeps a cursor back and forth along a bar and judges each press by how far the cursor is from
 * the middle. The rules hold the cursor as a share from 0 to 1, and the game turns that into
 * pixels each frame. A pass narrows the green zone and redraws it, a miss fails the round, and the
 * third pass wins it.
 */
#include "游戏代码/解密/校准.h"

#include <cmath>
#include <cstdio>

#include "游戏代码/解密/小游戏件.h"

namespace {
constexpr float 条宽 = 小游戏件::设计大小.x;
// A centre computed from the cursor lands on the edge only up to rounding.
constexpr double 边差 = 1e-9;
}  // namespace

void 校准规则::走(double dt) {
  光标 += 向 * dt * 1.1;
  // Overshoot is cut off at the end of the bar before turning, so 光标 stays within 0 to 1.
  if (光标 >= 1) {
    光标 = 1;
    向 = -1;
  } else if (光标 <= 0) {
    光标 = 0;
    向 = 1;
  }
}

校准规则::结果 校准规则::按(double 中心) {
  if (过数 >= 3) return 结果::不算;
  // With 半宽 at 0.18, centres from 0.32 to 0.68 pass.
  if (std::abs(中心 - 0.5) > 半宽 + 边差) return 结果::偏;
  ++过数;
  if (过数 >= 3) return 结果::成;
  半宽 = 过数 == 1 ? 0.11 : 0.06;
  return 结果::过;
}

std::string 校准规则::倒计时文字() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "完美校准 %d / 3 次", 过数);
  return buf;
}

void 校准::_校准开局() {
  using namespace 小游戏件;
  _规则 = {};
  auto& 台 = 搭台(场);
  块(台, {0, 60, 条宽, 70}, {0.72f, 0.66f, 0.55f, 0.9f});
  _区 = 块(台, {0, 60, 0, 70}, {0.35f, 0.78f, 0.4f, 0.9f});
  _区->set_name("绿区");
  _标 = 块(台, {0, 50, 10, 90}, {0.98f, 0.86f, 0.36f, 1});
  _标->set_name("光标");
  _摆区();
  auto* 钮 = 绿钮(场, 台, "校 准", {(条宽 - 220) / 2, 180, 220, 64});
  钮->button_down.connect(this, [this] { _按校准(); });
  场.刷倒计时();
}

void 校准::_摆区() {
  if (!_区) return;
  const float w = 条宽 * static_cast<float>(_规则.半宽) * 2;
  _区->set_rect({(条宽 - w) / 2, 60, w, 70});
}

void 校准::_跑校准(double dt) {
  if (!场.进行中()) return;
  _规则.走(dt);
  // The block is 10 px wide, so it travels 条宽 - 10 and stays on the bar; 中心 uses the same figures
  // and must change with them.
  if (_标) _标->set_position({static_cast<float>(_规则.光标) * (条宽 - 10), 50});
}

void 校准::_按校准() {
  if (!场.进行中()) return;
  switch (_规则.按(_规则.中心(条宽))) {
    case 校准规则::结果::不算:
      return;
    case 校准规则::结果::偏:
      场.失败("校准偏了");
      return;
    case 校准规则::结果::成:
      场.成功();
      return;
    case 校准规则::结果::过:
      场.刷倒计时();
      _摆区();
      return;
  }
}
