/*
 * Runs a jumping game in which the sheep stays at one x while blocks slide in from the right,
 * faster as time passes. Each frame steps the rules, refreshes the countdown, then either ends the
 * game or lays the controls out again from the rules' boxes. A press only sets the jump speed; the
 * next step moves the sheep.
 */
#include "游戏代码/解密/小羊.h"

#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/ui/basic.h"

namespace {
constexpr const char* 羊图 = "游戏图片/交互宝藏/白色小羊.png";
constexpr eng::Color 地色{0.16f, 0.34f, 0.2f, 0.9f};
constexpr eng::Color 障色{0.78f, 0.28f, 0.22f, 0.95f};
constexpr eng::Color 撞色{1.0f, 0.5f, 0.45f, 1};
}  // namespace

eng::Rect2 小羊规则::羊框() const {
  return {0.18f * 区.x, 地线() - 羊尺寸 - static_cast<float>(高), 羊尺寸, 羊尺寸};
}

eng::Rect2 小羊规则::判定框() const {
  const eng::Rect2 羊 = 羊框();
  // Smaller than the picture's box and set inside its left and top, so a block can overlap the
  // picture's edge without a hit.
  return {羊.pos.x + 12, 羊.pos.y + 24, 48, 48};
}

bool 小羊规则::跳() {
  if (高 > 0.5) return false;
  竖速 = 羊跳力;
  ++跳数;
  return true;
}

小羊规则::结果 小羊规则::走(double dt, eng::Random& r) {
  跑时 += dt;
  速 = 跑初速 + 跑每秒加 * 跑时;
  剩余 = std::max(跑总时 - 跑时, 0.0);
  // The speed test lets a jump leave the ground, where the height is still 0; landing clears the
  // speed so the sheep rests.
  if (高 > 0 || 竖速 > 0) {
    竖速 -= 羊重力 * dt;
    高 = std::max(高 + 竖速 * dt, 0.0);
    if (高 == 0) 竖速 = 0;
  }
  障钟 -= dt;
  if (障钟 <= 0) {
    // The wait shrinks as the speed grows, so the distance between blocks keeps the same range: at
    // 1.5 times the first speed, 0.85..1.5 s becomes about 0.57..1 s.
    障钟 = r.real(0.85, 1.5) * (跑初速 / 速);
    const auto h = static_cast<float>(r.real(52, 86));
    const auto w = static_cast<float>(r.real(36, 62));
    障.push_back({区.x + 20, 地线() - h, w, h});
  }
  const eng::Rect2 判 = 判定框();
  // Walks backwards so that erasing a block doesn't shift those still to be visited.
  for (size_t i = 障.size(); i-- > 0;) {
    eng::Rect2& b = 障[i];
    b.pos.x -= static_cast<float>(速 * dt);
    if (b.end().x < -80) {
      障.erase(障.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (b.intersects(判)) {
      // A hit clears the whole field and holds the next block back for 0.9 s. It returns before
      // the time check, so a hit in the final frame still costs a life, and the last life loses.
      障.clear();
      高 = 竖速 = 0;
      障钟 = 0.9;
      return --命 <= 0 ? 结果::输了 : 结果::撞了;
    }
  }
  return 跑时 >= 跑总时 ? 结果::赢了 : 结果::跑着;
}

void 小羊游戏::开局() {
  _规则 = 小羊规则(场.区大小());
  eng::Control& 区 = 场.区();
  // The blocks come in from beyond the right edge: only the area shows them.
  区.set_clip_contents(true);
  auto 地 = std::make_unique<eng::ColorRect>(地色);
  地->set_name("地");
  地->set_rect({0, _规则.地线(), _规则.区.x, 小羊规则::地高});
  地->set_mouse_filter(eng::MouseFilter::ignore);
  区.add(std::move(地));
  auto 羊 = std::make_unique<eng::TextureRect>();
  羊->set_name("小羊");
  羊->set_texture_path(羊图);
  羊->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  羊->flip_h = true;  // the picture faces left; it runs to the right
  羊->set_mouse_filter(eng::MouseFilter::ignore);
  // Keeps the sheep above blocks, which are added to the area later.
  羊->set_z_index(1);
  _羊 = 区.add(std::move(羊));
  _摆();
}

void 小羊游戏::区输入(const eng::InputEvent& e) {
  if (!场.进行中()) return;
  const bool 按下 =
      e.type == eng::InputType::touch_press ||
      (e.type == eng::InputType::mouse_button && e.pressed && e.button == eng::MouseButton::left);
  if (按下) _规则.跳();
}

void 小羊游戏::每帧(double dt) {
  const auto 果 = _规则.走(dt, 场.随机());
  场.刷倒计时();
  switch (果) {
    case 小羊规则::结果::输了:
      场.失败("小羊跑不动了");
      return;
    case 小羊规则::结果::赢了:
      _摆();
      场.成功();
      return;
    case 小羊规则::结果::撞了: {
      char 行[64];
      std::snprintf(行, sizeof 行, "撞到了 · 还剩 %d 条命", _规则.命);
      const eng::Vec2 区 = 场.区大小();
      场.飘字小({区.x / 2, 区.y * 0.28f}, 行, 撞色);
      break;
    }
    case 小羊规则::结果::跑着:
      break;
  }
  _摆();
}

void 小羊游戏::_摆() {
  if (auto* 羊 = _羊.get()) 羊->set_rect(_规则.羊框());
  // Controls match blocks by index, not identity. Dropping extras from the back is enough, since
  // the loop below gives every remaining control its block's box again.
  while (_障.size() > _规则.障.size()) {
    if (auto* b = _障.back().get()) b->queue_free();
    _障.pop_back();
  }
  while (_障.size() < _规则.障.size()) {
    auto b = std::make_unique<eng::ColorRect>(障色);
    b->set_mouse_filter(eng::MouseFilter::ignore);
    _障.emplace_back(场.区().add(std::move(b)));
  }
  for (size_t i = 0; i < _障.size(); ++i)
    if (auto* b = _障[i].get()) b->set_rect(_规则.障[i]);
}

std::string 小羊游戏::倒计时文字() const {
  char 行[64];
  std::snprintf(行, sizeof 行, "%.1f 秒 · 剩余 %d 条命", _规则.剩余, _规则.命);
  return 行;
}
