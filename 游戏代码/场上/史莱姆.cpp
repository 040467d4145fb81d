/*
 * Drives a slime from its entry to its melting. Each frame process counts down the pauses, checks
 * that the target is still alive, then walks toward it or plays the bite animation, whose midpoint
 * lands the bite through _咬中. _目标 and _盯助手 have to be set together, because the flag decides which
 * class the target pointer is cast to. Presses and 挨咬 both lower 血 and end in _化掉, after which 死了
 * stops movement, bites and further damage.
 */
#include "游戏代码/场上/史莱姆.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/animated_sprite.h"
#include "engine/ui/basic.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/场上/石头.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kHP满{0.45f, 0.84f, 0.42f, 1};
constexpr Color kHP空{0.92f, 0.32f, 0.24f, 1};
constexpr double kBitten受击 = 0.3;
constexpr double kPush时长 = 0.1;
constexpr double kGrow时长 = 0.28, kFade入 = 0.2;
constexpr float kGrow起 = 0.4f;
constexpr double kMelt等 = 0.25, kMelt淡 = 0.45;

// Scale counts in: a giant of size 80 at scale 2 has its centre 80, not 40, from its top-left.
Vec2 中心点(const eng::Control* c) { return c->position() + c->size() * c->scale() * 0.5f; }

// A rock cleared away by a floor change leaves the live rocks while it fades.
bool 活石头(const 石头* s) {
  return s && s->is_inside_tree() && !s->is_queued_for_deletion() && !s->已碎() &&
         s->is_in_group("石头");
}
bool 活助手(const 助手* a) { return a && a->is_inside_tree() && !a->is_queued_for_deletion(); }
}  // namespace

Vec2 史莱姆::中心() const { return 中心点(this); }

Vec2 史莱姆::_场大小() const {
  if (auto* 场 = dynamic_cast<const eng::Control*>(parent())) return 场->size();
  return size();
}

// ------------------------------------------------------------------ entering

void 史莱姆::on_ready() {
  _精灵 = get<eng::AnimatedSprite>("精灵");
  _影子 = get<eng::TextureRect>("影子");
  _血条 = get<eng::Panel>("血条");
  _填充 = get<eng::Panel>("血条/填充");
  if (!_精灵) eng::log::warn("史莱姆: 布局里没有「精灵」动画，这只史莱姆看不见");
  set_mouse_filter(eng::MouseFilter::stop);
  add_to_group("史莱姆");
  _刷血条();
  if (_精灵) {
    Vec2 满 = _精灵->scale();
    // The pop scales the sprite, not the slime itself, so it can't overwrite the doubled scale
    // from 设巨型.
    _精灵->set_scale(满 * kGrow起);
    _精灵->set_modulate(_精灵->modulate().with_alpha(0));
    auto t = create_tween();
    t->set_parallel(true);
    t->tween_property(_精灵, Prop::scale, 满, kGrow时长).set_trans(Trans::back).set_ease(Ease::out);
    t->tween_property(_精灵, Prop::modulate_a, 1.0, kFade入);
  }
  _播("待机下");
  _选目标();
  set_process(true);
}

// ---------------------------------------------------------------- operations

void 史莱姆::设置悬赏(int64_t 血量, int64_t 金币) {
  // Both values are held to at least 1. The bar refresh does nothing until on_ready has found the
  // nodes.
  血上限 = 血 = std::max<int64_t>(血量, 1);
  掉钱 = std::max<int64_t>(金币, 1);
  _刷血条();
}

void 史莱姆::出生在(Vec2 左上) {
  set_position(左上);
  // Draw order follows y: 300 gives -1700, so a slime lower on the field covers a higher one. From
  // y = 1990 on they all share -10.
  set_z_index(std::clamp(-2000 + static_cast<int>(std::trunc(左上.y)), -2000, -10));
}

void 史莱姆::变友军() {
  if (友军) return;
  友军 = true;
  // The old target may be an assistant, which a friend must not chase. Outside the tree the new
  // choice waits for on_ready.
  _目标 = {};
  _盯助手 = false;
  if (is_inside_tree()) _选目标();
}

void 史莱姆::设巨型() {
  巨型 = true;
  set_scale({2, 2});
}

void 史莱姆::挨咬(int64_t 伤害) {
  if (死了) return;
  血 -= std::max<int64_t>(伤害, 1);
  _刷血条();
  _播受击();
  // Sets the stun back to 0.3 s rather than adding to it; unlike a press, a bite gives no push.
  _挨打剩 = kBitten受击;
  if (血 <= 0) _化掉();
}

// ----------------------------------------------------------------- each frame

void 史莱姆::process(double dt) {
  set_z_index(std::clamp(-2000 + static_cast<int>(std::trunc(position().y)), -2000, -10));
  if (死了) return;
  // Stun and breather both return early, so the bite cooldown stands still while either lasts.
  if (_挨打剩 > 0) {
    _挨打剩 -= dt;
    return;
  }
  if (_喘气剩 > 0) {
    _喘气剩 -= dt;
    _播待机();
    return;
  }
  _冷却 = std::max(0.0, _冷却 - dt);

  eng::Control* 它 = _目标.get();
  bool 没了 = !它 || (_盯助手 ? !活助手(static_cast<助手*>(它)) : !活石头(static_cast<石头*>(它)));
  if (没了) {
    _选目标();
    它 = _目标.get();
    if (!它) {
      _播待机();
      return;
    }
  }
  // The chase ends at 285, well beyond the 190 at which it starts, so an assistant hovering near
  // the edge doesn't flip the target back and forth.
  if (_盯助手 && 中心().distance_to(中心点(它)) > 追丢距离) {
    _选目标();
    它 = _目标.get();
    if (!它) {
      _播待机();
      return;
    }
  }

  Vec2 差 = 中心点(它) - 中心();
  float 够得着 = _盯助手 ? 贴身距离 : 啃距离;
  if (差.length() <= 够得着) {
    _啃();
    return;
  }
  // The longer axis decides: a difference of (30, -50) faces up, and a tie goes to the vertical. A
  // biting slime returned above, so it keeps its last facing.
  if (std::abs(差.x) > std::abs(差.y))
    面朝 = 差.x > 0 ? 朝向::右 : 朝向::左;
  else
    面朝 = 差.y > 0 ? 朝向::下 : 朝向::上;
  static constexpr const char* 走[] = {"走下", "走上", "走左", "走右"};
  _播(走[static_cast<int>(面朝)]);
  set_position(position() + 差.normalized() * static_cast<float>(速度 * dt));
  _夹在场内();
}

void 史莱姆::_夹在场内() {
  Vec2 场 = _场大小();
  float s = size().x * scale().x;
  Vec2 p = position();
  // A quarter of the drawn width may hang over each edge: at width 80 in a field 1000 wide, x runs
  // from -20 to 940. The floor of 1 keeps the upper bound above the lower one on a tiny field, as
  // std::clamp requires.
  p.x = std::clamp(p.x, -0.25f * s, std::max(场.x - 0.75f * s, 1.0f));
  p.y = std::clamp(p.y, -0.25f * s, std::max(场.y - 0.75f * s, 1.0f));
  set_position(p);
}

void 史莱姆::_选目标() {
  _目标 = {};
  _盯助手 = false;
  eng::SceneTree* t = tree();
  if (!t) return;
  Vec2 我 = position();
  eng::Control* 最近 = nullptr;
  float 最近距 = std::numeric_limits<float>::max();
  for (eng::Node* n : t->group("石头")) {
    auto* s = dynamic_cast<石头*>(n);
    // Only siblings count, since the positions compared are relative to the parent. Full shields
    // are passed over for friendly slimes too.
    if (!活石头(s) || s->parent() != parent() || s->护盾满()) continue;
    float d = 我.distance_to(s->position());
    if (d < 最近距) {
      最近距 = d;
      最近 = s;
    }
  }
  bool 是助手 = false;
  if (!友军)
    for (eng::Node* n : t->group("助手")) {
      auto* a = dynamic_cast<助手*>(n);
      if (!活助手(a) || a->parent() != parent()) continue;
      float d = 我.distance_to(a->position());
      // An assistant must also be strictly nearer than the best rock: with a rock at 120, one at
      // 150 is ignored and one at 100 is chased.
      if (d <= 扑龙距离 && d < 最近距) {
        最近距 = d;
        最近 = a;
        是助手 = true;
      }
    }
  if (!最近) return;
  _目标 = 最近->weak<eng::Control>();
  _盯助手 = 是助手;
}

void 史莱姆::_啃() {
  static constexpr const char* 咬[] = {"攻击下", "攻击上", "攻击左", "攻击右"};
  _播(咬[static_cast<int>(面朝)]);
  if (!_精灵) return;
  int 帧 = _精灵->frame(), 数 = _精灵->frame_count();
  int 半 = 数 / 2;
  // True once per pass through the middle: with 6 frames, when the frame goes from 2 or less to 3
  // or more. A crossing during the cooldown is lost and the bite waits for the next pass.
  bool 过半 = 数 >= 2 && 帧 >= 半 && _上次帧 < 半;
  _上次帧 = 帧;
  if (过半 && _冷却 <= 0) _咬中();
}

void 史莱姆::_咬中() {
  _冷却 = 啃间隔;
  eng::Control* 它 = _目标.get();
  if (!它) return;
  if (_盯助手) {
    static_cast<助手*>(它)->被打中(减速时长);
    return;
  }
  auto* 矿 = static_cast<石头*>(它);
  if (友军) {
    矿->敲一下(啃伤害, /*非玩家*/ true);  // nothing of this slime is touched after it
    return;
  }
  // The shield may have filled since the rock was chosen. The cooldown is spent all the same.
  if (矿->护盾满()) {
    _选目标();
    return;
  }
  矿->裹粘液(粘液量);
  if (eng::rng().unit() < 喘气概率) _喘气剩 = 喘气时长;
}

// -------------------------------------------------------------- being popped

void 史莱姆::gui_input(const eng::InputEvent& e) {
  // One physical press arrives as a touch and as a mouse press: take the real one.
  if (e.emulated || !e.is_press()) return;
  if (e.type == eng::InputType::mouse_button && e.button != eng::MouseButton::left) return;
  accept_event();
  _被点();
}

void 史莱姆::_被点() {
  if (死了) return;
  血 -= 1;  // whatever the pickaxe
  _刷血条();
  _播受击();
  _挨打剩 = _受击时长();
  if (血 <= 0) {
    _化掉();
    return;
  }
  if (eng::Control* 它 = _目标.get()) {
    // Slides 14 units straight away from the target. While the stun lasts, process doesn't walk
    // against this tween.
    Vec2 离 = (position() - 它->position()).normalized();
    auto t = create_tween();
    t->tween_property(this, Prop::position, position() + 离 * 挨打退, kPush时长);
  }
}

void 史莱姆::_化掉() {
  if (死了) return;
  // Set before the signal goes out, so a handler that hits the slime again can't make it pay
  // twice.
  死了 = true;
  remove_from_group("史莱姆");
  set_mouse_filter(eng::MouseFilter::ignore);
  if (_血条) _血条->hide();
  _播("死亡", true);
  // A handler of 掉了 may free the slime; this handle shows it before another member is touched.
  auto 自己 = weak<史莱姆>();
  Vec2 屏中 = global_transform().apply(size() * 0.5f);
  掉了.emit(屏中, 掉钱);
  if (!自己) return;
  auto t = create_tween();
  t->set_parallel(true);
  if (_精灵) t->tween_property(_精灵, Prop::modulate_a, 0.0, kMelt淡).set_delay(kMelt等);
  if (_影子) t->tween_property(_影子, Prop::modulate_a, 0.0, kMelt淡);
  t->chain().tween_callback([w = weak()] {
    if (w) w->queue_free();
  });
}

// ------------------------------------------------------------------ looks

void 史莱姆::_刷血条() {
  if (!_血条) return;
  // 3 of 5 gives 0.6: the fill takes 60% of the width inside a 2-unit border and its colour moves
  // 40% toward kHP空.
  double 比 = std::clamp(static_cast<double>(血) / std::max<int64_t>(血上限, 1), 0.0, 1.0);
  _血条->set_visible(比 < 0.999 && !死了);
  if (!_填充) return;
  Vec2 大 = _血条->size();
  _填充->set_position({2, 2});
  _填充->set_size({static_cast<float>(std::max(大.x - 4, 0.0f) * 比), std::max(大.y - 4, 0.0f)});
  _填充->style().fill = kHP满.lerp(kHP空, static_cast<float>(1 - 比));
  _填充->queue_redraw();
}

void 史莱姆::_播(const char* 动画, bool 重来) {
  if (!_精灵) return;
  if (重来) {
    _精灵->set_animation(动画);
    _精灵->restart();
  } else {
    _精灵->play(动画);
  }
}

void 史莱姆::_播待机() { _播(面朝 == 朝向::上 ? "待机上" : "待机下"); }

void 史莱姆::_播受击() {
  static constexpr const char* 受击[] = {"受击下", "受击上", "受击右", "受击右"};
  _播(受击[static_cast<int>(面朝)], true);
}

// 4 frames at 8 fps make 0.5 s; the floor of 1 prevents a division by zero.
double 史莱姆::_受击时长() const {
  if (!_精灵) return 0;
  return _精灵->frame_count() / std::max(_精灵->fps(), 1.0);
}
