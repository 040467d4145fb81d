/*
 * Spawns bubbles on a clock and counts the ones popped. The helpers in the namespace size, place
 * and animate a bubble without knowing the game's rules, so they also serve bubbles that cannot be
 * pressed. A bubble removes itself when its tween ends, unless a press has removed it first.
 */
#include "游戏代码/解密/泡泡.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"

namespace 泡泡 {

float 边长(eng::Vec2 区) { return 76 * std::min({1.f, 区.x / 496, 区.y / 384}); }

eng::Vec2 位置(eng::Vec2 区, eng::Random& r) {
  const float 边 = 边长(区);
  const double x = r.real(0, std::max(区.x - 边, 1.f));
  // At full size 96 px are kept free below the top-left corner, 20 more than the bubble's side.
  // The max keeps the range from being empty or reversed in a tiny area.
  const double y = r.real(0, std::max(区.y - 96 * (边 / 76), 1.f));
  return {static_cast<float>(x), static_cast<float>(y)};
}

eng::Control& 冒一个(eng::Node& 主, eng::Control& 区, eng::Vec2 位置, float 边, bool 可按) {
  std::unique_ptr<eng::Control> 泡;
  if (可按) {
    auto 钮 = std::make_unique<eng::TextureButton>();
    钮->set_texture_path(图);
    钮->set_focus_mode(eng::FocusMode::none);
    泡 = std::move(钮);
  } else {
    auto 画 = std::make_unique<eng::TextureRect>();
    画->set_texture_path(图);
    画->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    画->set_mouse_filter(eng::MouseFilter::ignore);
    泡 = std::move(画);
  }
  泡->set_name("泡泡");
  泡->set_rect({位置, {边, 边}});
  auto* p = 区.add(std::move(泡));
  auto tw = 主.create_tween();
  tw->set_parallel();
  tw->tween_property(p, eng::Prop::position_y, static_cast<double>(位置.y - 升高), 寿命);
  tw->tween_property(p, eng::Prop::modulate_a, 0.0, 寿命);
  // A press may free the bubble before the tween ends, hence the weak handle instead of p.
  tw->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
  return *p;
}

}  // namespace 泡泡

void 泡泡游戏::开局() {
  _规则 = {};
  // Bubbles near the top rise past it: only the area shows them.
  场.区().set_clip_contents(true);
}

void 泡泡游戏::每帧(double dt) {
  // The clock advances before the round is checked, so a bubble that falls due outside a round is
  // skipped, not saved up.
  if (!_规则.钟.走(dt) || !场.进行中()) return;
  const eng::Vec2 区 = 场.区大小();
  auto& 泡 = 泡泡::冒一个(*this, 场.区(), 泡泡::位置(区, 场.随机()), 泡泡::边长(区), true);
  // The cast holds because passing true for 可按 makes 冒一个 build a TextureButton.
  auto* 钮 = static_cast<eng::TextureButton*>(&泡);
  钮->button_down.connect(this, [this, w = 泡.weak<eng::Control>()] {
    if (auto* p = w.get()) _戳(*p);
  });
}

void 泡泡游戏::_戳(eng::Control& 泡) {
  // A popped bubble can linger until its deletion is carried out; this test keeps a second press
  // on it from scoring again.
  if (!场.进行中() || 泡.is_queued_for_deletion()) return;
  _规则.戳();
  场.刷倒计时();
  场.飘字小(泡.position() + 泡.size() * 0.5f, "+1", 泡泡::加色);
  泡.hide();
  泡.queue_free();
  if (_规则.赢了()) 场.成功();
}

std::string 泡泡游戏::倒计时文字() const {
  char 行[64];
  const double 剩 = 场.剩余() > 0 ? 场.剩余() : 0.0;
  std::snprintf(行, sizeof 行, "%.1f 秒 · %d / %d 个", 剩, _规则.戳破, 泡泡规则::目标);
  return 行;
}
