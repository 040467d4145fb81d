/*
 * Lights one cell of a nine-cell grid at a time and scores presses on it. The start of a round
 * builds the buttons and their pictures, then _点亮 keeps itself going: it dims the old cell, has
 * the rules draw the next, and sets a timer that calls it again. Presses go through the rules, and
 * one that counts refreshes the countdown text and may win the round.
 */
#include "游戏代码/解密/打地鼠.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "游戏代码/解密/解密窗.h"

namespace {
constexpr float 暗 = 0.12f;
// The grid as drawn in a 496 × 384 area; a smaller area shrinks it.
constexpr float 格宽 = 150, 格高 = 96, 列距 = 162, 行距 = 104, 格顶 = 78;
}  // namespace

void 打地鼠规则::点亮(eng::Random& r) {
  亮 = static_cast<int>(r.index(格数));
  假 = r.unit() < 假率;
}

double 打地鼠规则::等待(eng::Random& r) { return r.real(最短, 最长); }

bool 打地鼠规则::按(int 格) {
  // 亮 is -1 until the first lighting, and the second test keeps a press with 格 = -1 from matching
  // it.
  if (格 != 亮 || 亮 < 0) return false;
  // The score stops at zero: a fake pressed at 0 leaves 0, yet the press still counts and returns
  // true.
  分 = std::max(分 + (假 ? -1 : 1), 0);
  return true;
}

void 打地鼠游戏::开局() {
  _规则 = {};
  eng::Control& 区 = 场.区();
  const eng::Vec2 大 = 场.区大小();
  解密窗::_搭水晶图例(区, 0);
  // Each axis shrinks on its own and never grows: a 248 × 384 area gives sx = 0.5, so columns sit
  // 81 px apart while rows keep their 104.
  const float sx = std::min(1.f, 大.x / 496), sy = std::min(1.f, 大.y / 384);
  for (int i = 0; i < 打地鼠规则::格数; ++i) {
    auto 钮 = std::make_unique<eng::BaseButton>();
    钮->set_name("格" + std::to_string(i));
    钮->set_focus_mode(eng::FocusMode::none);
    钮->set_rect({static_cast<float>(i % 3) * 列距 * sx,
                  (格顶 + static_cast<float>(i / 3) * 行距) * sy, 格宽 * sx, 格高 * sy});
    auto 图 = std::make_unique<eng::TextureRect>();
    图->set_texture_path(水晶图);
    图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    图->set_size(钮->size());
    图->set_pivot(钮->size() * 0.5f);
    图->set_mouse_filter(eng::MouseFilter::ignore);
    图->set_modulate({1, 1, 1, 暗});
    _图[i] = 钮->add(std::move(图));
    钮->button_down.connect(this, [this, i] { _按(i); });
    _格[i] = 区.add(std::move(钮));
  }
  _点亮();
}

eng::BaseButton* 打地鼠游戏::格(int i) const {
  return i >= 0 && i < 打地鼠规则::格数 ? _格[i].get() : nullptr;
}

void 打地鼠游戏::_点亮() {
  if (!场.进行中()) return;
  if (_规则.亮 >= 0)
    if (auto* 旧 = _图[_规则.亮].get()) {
      旧->set_modulate({1, 1, 1, 暗});
      旧->set_scale({1, 1});
    }
  _规则.点亮(场.随机());
  if (auto* 图 = _图[_规则.亮].get()) {
    图->set_modulate(_规则.假 ? 假水晶色 : eng::Color{1, 1, 1, 1});
    if (_弹) _弹->kill();
    _弹 = create_tween();
    _弹->tween_property(图, eng::Prop::scale, eng::Vec2{1, 1}, 0.15)
        .from(eng::Vec2{0.55f, 0.55f})
        .set_trans(eng::Trans::back)
        .set_ease(eng::Ease::out);
  }
  // The chain ends by itself, because a call that comes after the round is over returns before
  // setting another timer.
  if (auto* t = tree()) t->after(this, 打地鼠规则::等待(场.随机()), [this] { _点亮(); });
}

void 打地鼠游戏::_按(int 格) {
  if (!场.进行中() || !_规则.按(格)) return;
  场.刷倒计时();
  if (_规则.赢了()) 场.成功();
}

std::string 打地鼠游戏::倒计时文字() const {
  char 行[64];
  const double 剩 = 场.剩余() > 0 ? 场.剩余() : 0.0;
  std::snprintf(行, sizeof 行, "%.1f 秒 · %d / %d 个", 剩, _规则.分, 打地鼠规则::目标);
  return 行;
}
