/*
 * Drops stars and bombs from above the play area and catches them with a basin that follows the
 * pointer. Each frame the rules step first and return what was caught; the game then moves the
 * basin, matches its list of pictures to the list of pieces, and shows floating texts. The win is
 * checked last, after the display is up to date.
 */
#include "游戏代码/解密/接星星.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/ui/basic.h"

namespace {
constexpr const char* 星图 = "游戏图片/交互宝藏/坠落星星.png";
constexpr const char* 盆图 = "游戏图片/交互宝藏/铁盆.png";
constexpr eng::Color 炸弹色{1.8f, 0.5f, 0.45f, 1};
constexpr eng::Color 减色{1.0f, 0.42f, 0.36f, 1}, 加色{0.45f, 1.0f, 0.5f, 1};
}  // namespace

接星星规则::接星星规则(eng::Vec2 区大小) : 区(区大小) {
  // One factor for both axes keeps the proportions: a 248 × 384 area gives k = 0.5, so pieces are
  // 28 px and the basin 85 px wide.
  const float k = std::min({1.f, 区.x / 496, 区.y / 384});
  物 *= k;
  盆宽 *= k;
  盆高 *= k;
  盆距底 *= k;
  盆x *= k;
}

std::vector<接星星规则::接到> 接星星规则::走(double dt, float 指针x, eng::Random& r) {
  std::vector<接到> 接;
  // The basin is centred on the pointer and held inside the area. The inner max keeps the upper
  // bound from falling below 0, which std::clamp requires.
  盆x = std::clamp(指针x - 盆宽 / 2, 0.f, std::max(区.x - 盆宽, 0.f));
  钟 += dt;
  if (钟 >= 出一个) {
    // The excess time is dropped, so a long frame still brings at most one new piece.
    钟 = 0;
    落物 p;
    p.炸弹 = r.unit() < 炸弹率;
    p.位置 = {static_cast<float>(r.real(0, 区.x - 物)), -60};
    p.速 = r.real(最慢, 最快);
    落.push_back(p);
  }
  // i moves on only when the piece stays, since an erase shifts the next piece into slot i.
  for (size_t i = 0; i < 落.size();) {
    落物& p = 落[i];
    p.位置.y += static_cast<float>(p.速 * dt);
    const float 中x = p.位置.x + 物 / 2;
    if (p.位置.y + 物 >= 接线() && 中x >= 盆x && 中x <= 盆x + 盆宽) {
      // p refers into 落, so its position and kind must be read before the erase below.
      接.push_back({p.位置 + eng::Vec2{物 / 2, 物 / 2}, p.炸弹});
      接住 = p.炸弹 ? std::max(接住 - 1, 0) : 接住 + 1;
      落.erase(落.begin() + static_cast<std::ptrdiff_t>(i));
      if (赢了()) break;
      continue;
    }
    if (p.位置.y > 区.y) {
      落.erase(落.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  return 接;
}

void 接星星游戏::开局() {
  _规则 = 接星星规则(场.区大小());
  // Pieces come in from above the area: only the area shows them.
  场.区().set_clip_contents(true);
  auto 盆 = std::make_unique<eng::TextureRect>();
  盆->set_name("铁盆");
  盆->set_texture_path(盆图);
  盆->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  盆->set_rect({_规则.盆x, _规则.接线(), _规则.盆宽, _规则.盆高});
  盆->set_mouse_filter(eng::MouseFilter::ignore);
  _盆 = 场.区().add(std::move(盆));
}

void 接星星游戏::每帧(double dt) {
  const auto 接 = _规则.走(dt, 场.指针().x, 场.随机());
  if (auto* 盆 = _盆.get()) 盆->set_position({_规则.盆x, _规则.接线()});
  // The pictures follow the pieces by index: as many as there are pieces.
  while (_图.size() > _规则.落.size()) {
    if (auto* 图 = _图.back().get()) 图->queue_free();
    _图.pop_back();
  }
  while (_图.size() < _规则.落.size()) {
    auto 图 = std::make_unique<eng::TextureRect>();
    图->set_name("落物");
    图->set_texture_path(星图);
    图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    图->set_size({_规则.物, _规则.物});
    图->set_mouse_filter(eng::MouseFilter::ignore);
    _图.emplace_back(场.区().add(std::move(图)));
  }
  for (size_t i = 0; i < _图.size(); ++i)
    if (auto* 图 = _图[i].get()) {
      // Position and tint are set again each frame because a picture is not tied to one piece:
      // once piece 0 is gone, picture 0 shows what was piece 1.
      图->set_position(_规则.落[i].位置);
      图->set_modulate(_规则.落[i].炸弹 ? 炸弹色 : eng::Color{1, 1, 1, 1});
    }
  for (const auto& j : 接) 场.飘字小(j.位置, j.炸弹 ? "-1" : "+1", j.炸弹 ? 减色 : 加色);
  if (!接.empty()) 场.刷倒计时();
  if (_规则.赢了()) 场.成功();
}

std::string 接星星游戏::倒计时文字() const {
  char 行[64];
  const double 剩 = 场.剩余() > 0 ? 场.剩余() : 0.0;
  std::snprintf(行, sizeof 行, "%.1f 秒 · 接住 %d / %d", 剩, _规则.接住, 接星星规则::目标);
  return 行;
}
