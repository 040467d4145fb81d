#include "游戏代码/解密/连点.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/tween.h"
#include "engine/ui/button.h"

std::string 连点规则::文字(double 剩余) const {
  char 字[64];
  std::snprintf(字, sizeof 字, "%.1f 秒 · %d / %d 下", std::max(剩余, 0.0), 下数, 目标);
  return 字;
}

void 连点::开局() {
  _规则 = {};
  const eng::Vec2 区 = 场.区大小();
  // 276 × 300 at (110, 12) in a full-size area: centred, and smaller when
  // the area is.
  const float 宽 = std::min(276.0f, 区.x), 高 = std::clamp(区.y - 24, 40.0f, 300.0f);
  auto b = std::make_unique<eng::TextureButton>();
  b->set_name("肉");
  b->set_texture_path(图);
  b->set_rect({{(区.x - 宽) * 0.5f, 12}, {宽, 高}});
  b->set_pivot({宽 * 0.5f, 高 * 0.5f});
  // On the press, not the release: a race is won by fast fingers.
  b->button_down.connect(this, [this] { 按一下(); });
  _肉 = 场.区().add(std::move(b));
}

void 连点::按一下() {
  if (!场.进行中() || !_肉) return;
  const bool 赢 = _规则.按();
  场.刷倒计时();
  if (_弹) _弹->kill();
  _弹 = _肉->create_tween();
  _弹->tween_property(_肉, eng::Prop::scale, eng::Vec2{0.93f, 0.93f}, 0.05);
  _弹->tween_property(_肉, eng::Prop::scale, eng::Vec2{1, 1}, 0.09);
  if (赢) 场.成功();
}
