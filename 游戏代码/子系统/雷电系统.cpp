/*
 * Strikes random rocks with lightning on a repeating clock that 启动 sets up. A tick checks that
 * lightning is available, picks a main rock and gathers rocks near it; the first is hit at once
 * and the others through delayed calls. A hit draws its bolt and then damages the rock. Damage and
 * reach are read from the talents at the strike, while the period is updated when the techs
 * change.
 */
#include "游戏代码/子系统/雷电系统.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/连击系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"

using eng::Color;
using eng::Prop;
using eng::Vec2;

namespace {
constexpr Color kGLOW{0.55f, 0.75f, 1.0f, 0.35f};
constexpr Color kCORE{0.88f, 0.95f, 1.0f, 0.95f};
constexpr Color kFLASH{0.7f, 0.85f, 1.0f, 0.28f};
constexpr float 光晕宽 = 26, 芯宽 = 9;
constexpr float 起点横晃 = 30, 折线横晃 = 26;
constexpr double 闪电淡出 = 0.16, 闪光淡出 = 0.22;
constexpr int 闪电层序 = 50;

// Still a rock of the field: one cleared away by a floor change is not.
bool 活着(const 石头* s) {
  // A freed rock arrives here as null from its weak handle. One queued for deletion can still be
  // in the tree, so that is tested separately.
  return s && s->is_inside_tree() && !s->is_queued_for_deletion() && !s->已碎() &&
         s->is_in_group("石头");
}
}  // namespace

// Level 3 gives 8.5 s, and from level 8 on the period stays at 6 s.
double 雷电数值::周期(int 快) { return std::max(10 - 0.5 * std::max(快, 0), 6.0); }
int64_t 雷电数值::伤害(int 力) { return 25 + 5 * static_cast<int64_t>(std::max(力, 0)); }
// The integer division adds a rock at every fifth level: levels 0 to 4 reach one rock, level 5
// reaches two.
int 雷电数值::连几块(int 宽) { return 1 + std::max(宽, 0) / 5; }

雷电系统::雷电系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("雷电系统");
  屏.事件.科技变了.connect(this, [this] { _同步雷钟(); });
}

void 雷电系统::启动() { _搭雷钟(); }

void 雷电系统::_搭雷钟() {
  if (_雷钟) return;
  _雷钟 = _计时器("雷钟", 雷电数值::周期(数值::_天赋等级(状态(), "thunder_fast")),
                  [this] { _劈一道雷(); });
  _雷钟->start();
}

void 雷电系统::_同步雷钟() {
  // The running countdown is kept; the next round takes the new period.
  if (_雷钟) _雷钟->set_wait_time(雷电数值::周期(数值::_天赋等级(状态(), "thunder_fast")));
}

std::vector<石头*> 雷电系统::_连到的(石头* 主, const std::vector<石头*>& 活的, int 几块) {
  // The main rock comes first, and _劈一道雷 relies on that to strike it without delay. Distances are
  // measured from it and not from link to link, so a chain cannot wander further than 连锁距离.
  std::vector<石头*> 中{主};
  for (石头* s : 活的) {
    if (static_cast<int>(中.size()) >= 几块) break;
    if (s != 主 && s->position().distance_to(主->position()) <= 连锁距离) 中.push_back(s);
  }
  return 中;
}

void 雷电系统::_劈一道雷() {
  const 游戏状态& s = 状态();
  // The clock runs whether or not lightning is available; a tick that fails these tests does
  // nothing.
  if (!屏._已异化() || !数值::_科(s, "thunder") || !屏.矿场) return;
  std::vector<石头*> 活的 = 屏.矿场->_活石头();
  if (活的.empty()) return;
  石头* 主 = 活的[eng::rng().index(活的.size())];
  int64_t 伤 = 雷电数值::伤害(数值::_天赋等级(s, "thunder_power"));
  auto 中 = _连到的(主, 活的, 雷电数值::连几块(数值::_天赋等级(s, "thunder_wide")));
  if (屏.连击) 屏.连击->_震一下();
  // The damage is fixed when the strike begins. The rock is checked again at its own turn, since
  // it may have broken while the link was waiting.
  auto 劈 = [this, 伤](eng::Weak<石头> w) {
    石头* 石 = w.get();
    if (!活着(石)) return;
    // The bolt is drawn first because it needs the rock's position, and the hit may break the
    // rock.
    _画闪电(石);
    石->敲一下(伤, /*非玩家*/ true);
  };
  for (size_t i = 0; i < 中.size(); ++i) {
    eng::Weak<石头> w = 中[i]->weak<石头>();
    if (i == 0) {
      劈(w);
      continue;
    }
    // The chain's later links end with the life they were struck in.
    _本局等(连锁间隔 * static_cast<double>(i), [劈, w] { 劈(w); });
  }
}

void 雷电系统::_画闪电(石头* 石) {
  eng::Node* 层 = 屏._特效层;
  if (!层 || !石) return;
  auto& r = eng::rng();
  Vec2 原 = 层->global_position();
  Vec2 终 = 石->中心点() - 原;
  // The bolt starts 20 units above the top edge, roughly over the rock; subtracting the layer's
  // origin turns screen points into local ones.
  Vec2 起 =
      Vec2{石->global_position().x + static_cast<float>(r.real(-起点横晃, 起点横晃)), -20} - 原;
  Vec2 沿 = 终 - 起;
  // A unit vector across the bolt. The five inner points, at 1/6 to 5/6 of the way, are shifted
  // along it, while both ends stay exact.
  Vec2 侧 = Vec2{-沿.y, 沿.x}.normalized();
  std::vector<Vec2> 点{起};
  for (int i = 1; i <= 5; ++i)
    点.push_back(起 + 沿 * (i / 6.0f) + 侧 * static_cast<float>(r.real(-折线横晃, 折线横晃)));
  点.push_back(终);

  auto 雷 = std::make_unique<eng::Node>();
  雷->set_name("闪电");
  雷->set_z_index(闪电层序);
  // With the flash switched off the sheet is still added but transparent, so the fade below needs
  // no second case.
  auto 幕 = std::make_unique<eng::ColorRect>(状态().连击._闪电闪光 ? kFLASH : kFLASH.with_alpha(0));
  幕->set_name("闪光");
  幕->set_mouse_filter(eng::MouseFilter::ignore);
  幕->set_rect({Vec2{} - 原, 屏._屏幕大小()});
  eng::ColorRect* 闪 = 雷->add(std::move(幕));
  eng::Line2D* 线[2];
  const std::pair<float, Color> 笔[] = {{光晕宽, kGLOW}, {芯宽, kCORE}};
  for (int i = 0; i < 2; ++i) {
    auto l = std::make_unique<eng::Line2D>();
    l->set_name(i == 0 ? "光晕" : "芯");
    l->points = 点;
    l->width = 笔[i].first;
    l->color = 笔[i].second;
    l->round_joints = true;
    l->antialiased = false;
    线[i] = 雷->add(std::move(l));
  }
  层->move_to_front();
  eng::Node* p = 层->add(std::move(雷));
  auto t = p->create_tween();
  t->set_parallel(true);
  for (eng::Line2D* l : 线) t->tween_property(l, Prop::modulate_a, 0.0, 闪电淡出);
  t->tween_property(闪, Prop::modulate_a, 0.0, 闪光淡出);
  // Runs after the parallel fades, so the flash's 0.22 s decides when the whole bolt is removed.
  t->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}
