/*
 * Runs one assistant on the rock field: it picks a rock, walks there, pecks, waits and sometimes
 * idles, while food, hits and talents change its pace. Setters store base values or deadlines, and
 * _重算 turns the base values into the speed, interval and extra drop in use. Each frame process
 * updates the looks, lets a red one hunt slimes, then serves the first running countdown of
 * flinch, peck and idling before it turns to the rock. Banana, slow and rest are deadlines on the
 * monotonic clock; the other timers count down by dt.
 */
#include "游戏代码/场上/助手.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/ui/animated_sprite.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/场上/史莱姆.h"
#include "游戏代码/规则/玩家天赋.h"
#include "游戏代码/场上/石头.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr const char* kAnim偷懒 = "偷懒";
constexpr const char* kAnim走路 = "走路";
constexpr const char* kAnim啄矿 = "啄矿";
constexpr const char* kAnim被击打 = "被击打";
constexpr const char* kSheet红 = "游戏图片/UI图片/红恐龙.png";
constexpr const char* kSheet黄 = "游戏图片/UI图片/黄恐龙.png";
constexpr const char* kPic樱桃 = "游戏图片/道具图片/樱桃.png";

constexpr Color kTint减速{0.62f, 1.0f, 0.64f, 1};
constexpr Color kGlow樱桃{1.35f, 1.05f, 0.95f, 1};
constexpr Color kGlow香蕉{0.7f, 1.0f, 0.62f, 1};
constexpr Color kPlate字{1.0f, 0.96f, 0.86f, 1};
constexpr Color kPlate描边{0.12f, 0.08f, 0.04f, 0.95f};
constexpr Color kPlate影{0, 0, 0, 0.55f};

// The walking speed at which the walk animation plays at its own rate; _播放 scales from it.
constexpr double kAnim基准速度 = 70;
constexpr double kDefault啄时长 = 0.4;
constexpr double kLazy最短 = 4.0;
constexpr double kMin间隔 = 0.05;
constexpr float kPlate高 = -30;
constexpr int kPlate字号 = 18;
constexpr float kBadge边 = 30;
constexpr float kBadge高 = -34;
constexpr float kBadge间距 = 4;
constexpr float kBadge跳 = 6;  // pixels up and back, one second a round
constexpr float kScreen边 = 2;
constexpr double kRise时长 = 0.5;
constexpr double kRise淡入 = 0.18;
constexpr double kShadow淡入 = 0.3;
constexpr double kBanana入 = 0.2, kBanana出 = 0.3;

double 现在() { return eng::clock::monotonic_seconds(); }

Vec2 中心点(const eng::Control* c) { return c->position() + c->size() * 0.5f; }

// A rock the field cleared away (a floor change) has left the live rocks while
// it fades out: pecking it would break a rock the field no longer counts.
bool 没了(const 石头* s) {
  return !s || !s->is_inside_tree() || s->is_queued_for_deletion() || s->已碎() ||
         !s->is_in_group("石头");
}
}  // namespace

struct 助手::内部 {
  eng::AnimatedSprite* 精灵 = nullptr;
  eng::TextureRect* 影子 = nullptr;
  eng::Label* 名字牌 = nullptr;
  eng::TextureRect* 樱桃标 = nullptr;

  // Values from the talents alone. _重算 starts from these each time, so bonuses never pile up on an
  // already boosted figure.
  double 基础速度 = 70, 基础间隔 = 1.0;
  int64_t 基础多掉 = 0;

  // Weak, because the rock can be destroyed between frames while it is still the target.
  eng::Weak<石头> 目标;
  double 等待 = 0;
  // Seconds left in each state; 0 means not in it.
  double 啄剩 = 0, 挨打剩 = 0, 偷懒剩 = 0;
  double 啄时长 = kDefault啄时长;
  // Set once the current peck has landed, so one peck hits once however many frames its second
  // half takes.
  bool 啄中了 = false;
  bool 朝右 = false;
  double 樱桃相位 = 0;  // seconds into the badge's bob
  double 香蕉起 = -1, 香蕉长 = 0;
  bool 进场了 = false;
};

助手::助手() : _内(std::make_unique<内部>()) {}
// Defined here because the unique_ptr needs the complete 内部 to delete it.
助手::~助手() = default;

double 助手::偷懒剩() const { return _内->偷懒剩; }
double 助手::挨打剩() const { return _内->挨打剩; }
bool 助手::朝右() const { return _内->朝右; }
石头* 助手::盯着的矿() const { return _内->目标.get(); }

Vec2 助手::中心() const { return 中心点(this); }

// ------------------------------------------------------------------ entering

void 助手::on_ready() {
  auto& d = *_内;
  d.精灵 = get<eng::AnimatedSprite>("恐龙");
  d.影子 = get<eng::TextureRect>("影子");
  if (!d.精灵) eng::log::warn("助手: 布局里没有「恐龙」动画，这只恐龙看不见");
  add_to_group("助手");
  if (d.影子) d.影子->filter = eng::Filter::nearest;
  if (d.精灵) {
    d.精灵->filter = eng::Filter::nearest;
    // The peck lasts as long as its animation: 4 frames at 10 fps give 0.4 s. Without that
    // animation the default stays.
    if (const auto& fs = d.精灵->frames())
      if (const eng::SpriteAnimation* a = fs->find(kAnim啄矿); a && !a->frames.empty())
        d.啄时长 = static_cast<double>(a->frames.size()) / std::max(a->fps, 1.0);
  }
  // A random first wait keeps assistants that arrive together from pecking in step.
  d.等待 = eng::rng().real(0, std::max(间隔, 0.0));
  _播放(kAnim偷懒);

  // Name plate and cherry badge ride above the sprite, over its own drawing.
  auto 牌 = std::make_unique<eng::Label>(名字);
  牌->set_name("名字牌");
  牌->set_font_size(kPlate字号);
  牌->set_font_color(kPlate字);
  牌->set_outline(4, kPlate描边);
  牌->set_shadow({0, 2}, kPlate影);
  牌->set_h_align(eng::HAlign::center);
  牌->set_fit_content(true);
  牌->set_mouse_filter(eng::MouseFilter::ignore);
  牌->set_z_index(1);
  牌->set_visible(!名字.empty());
  d.名字牌 = add(std::move(牌));
  auto 标 = std::make_unique<eng::TextureRect>();
  标->set_name("樱桃标");
  标->set_texture_path(kPic樱桃);
  标->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  标->set_size({kBadge边, kBadge边});
  标->set_mouse_filter(eng::MouseFilter::ignore);
  标->set_z_index(1);
  d.樱桃标 = add(std::move(标));
  _刷新樱桃外观();
  _摆名字牌();

  // Rises out of the ground, like the rocks.
  auto t = create_tween();
  t->set_parallel(true);
  if (d.精灵) {
    // The layout's scale is read before the sprite is squashed, since the tween has to return to
    // it.
    Vec2 满 = d.精灵->scale();
    d.精灵->set_scale({满.x, 满.y * 0.15f});
    d.精灵->set_modulate(d.精灵->modulate().with_alpha(0));
    t->tween_property(d.精灵, Prop::scale, 满, kRise时长)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
    t->tween_property(d.精灵, Prop::modulate_a, 1.0, kRise淡入);
  }
  if (d.影子) {
    float 原透明 = d.影子->modulate().a;
    d.影子->set_pivot(d.影子->size() * 0.5f);
    d.影子->set_scale({0.6f, 0.6f});
    d.影子->set_modulate(d.影子->modulate().with_alpha(0));
    t->tween_property(d.影子, Prop::scale, Vec2{1, 1}, kRise时长)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
    t->tween_property(d.影子, Prop::modulate_a, static_cast<double>(原透明), kShadow淡入);
  }
  d.进场了 = true;
  set_process(true);
}

// ---------------------------------------------------------------- operations

void 助手::设置天赋(int 腿脚, int 手速, int 蛮力) {
  _内->基础速度 = 助手天赋::算速度(腿脚);
  _内->基础间隔 = 助手天赋::算间隔(手速);
  _内->基础多掉 = 助手天赋::算多掉(蛮力);
  _重算();
}

// Negative or non-finite bonuses count as 0. 效率 acts at once through _重算; 增益 only lengthens
// cherries fed from now on.
void 助手::设置特殊加成(double 效率, double 增益) {
  效率加成 = std::isfinite(效率) ? std::max(效率, 0.0) : 0.0;
  增益加成 = std::isfinite(增益) ? std::max(增益, 0.0) : 0.0;
  _重算();
}

void 助手::设啄伤害(int64_t 伤害) { 啄伤害 = std::max<int64_t>(伤害, 1); }
void 助手::设置咬伤(int64_t 伤害) { _咬伤 = std::max<int64_t>(伤害, 1); }

void 助手::设置名字(const std::string& 新名字) {
  const char* 空白 = " \t\r\n\f\v";
  size_t a = 新名字.find_first_not_of(空白);
  名字 = a == std::string::npos ? std::string()
                                : 新名字.substr(a, 新名字.find_last_not_of(空白) - a + 1);
  if (auto* 牌 = _内->名字牌) {
    牌->set_text(名字);
    牌->set_visible(!名字.empty());
    _摆名字牌();
  }
}

// Time adds up: 10 s with a 增益加成 of 0.5 adds 15 s to what is left. The negated test also turns NaN
// away.
void 助手::喂樱桃(double 秒) {
  if (!(秒 > 0) || !std::isfinite(秒)) return;
  _樱桃剩 += 秒 * (1 + 增益加成);
  _重算();
  _刷新樱桃外观();
}

// Unlike cherries, a second banana replaces the first one's end instead of extending it. The start
// and length are kept for the glow in _刷新颜色.
void 助手::吃香蕉(double 秒) {
  if (!(秒 > 0) || !std::isfinite(秒)) return;
  double 今 = 现在();
  免减速到 = 今 + 秒;
  _内->香蕉起 = 今;
  _内->香蕉长 = 秒;
}

void 助手::吃苹果() {
  if (_红皮) return;
  _红皮 = true;
  _换皮(kSheet红);
  变红了.emit();
}

void 助手::设黄皮() {
  _黄皮 = true;
  _换皮(kSheet黄);
}

// Replaces the earlier deadline, so 0 ends a rest. Resting slows only the walk in _走向, not the
// pecking.
void 助手::让他休息(double 秒) {
  if (std::isfinite(秒)) 休息到 = 现在() + std::max(秒, 0.0);
}

// A knock that also wakes an idling one; it does not slow it as 被打中 does.
void 助手::挨一下() {
  _内->偷懒剩 = 0;
  _挨打();
}

// During a banana the hit is ignored altogether, flinch included. Idling is not cleared and goes
// on after the flinch.
void 助手::被打中(double 秒) {
  double 今 = 现在();
  if (今 < 免减速到 || !std::isfinite(秒)) return;
  减速到 = 今 + std::max(秒, 0.0);
  _挨打();
}

// ----------------------------------------------------------------- each frame

void 助手::process(double dt) {
  auto& d = *_内;
  double 今 = 现在();
  _摆名字牌(dt);
  _排前后();
  _刷新颜色(今);

  // A hunt returns before the countdowns, so cherry time, flinch, peck and idling stand still
  // meanwhile; the clock deadlines run on.
  if (_红皮 && _猎史莱姆(dt)) return;

  if (_樱桃剩 > 0) {
    _樱桃剩 -= dt;
    if (_樱桃剩 <= 0) {
      _樱桃剩 = 0;
      // The boost is still in 速度, 间隔 and 多掉 until they are worked out again, and this frame's tint
      // was set before the cherry ran out.
      _重算();
      _刷新樱桃外观();
      _刷新颜色(今);
    }
  }

  // Flinching comes before the peck: an interrupted peck keeps its remaining time and goes on
  // afterwards.
  if (d.挨打剩 > 0) {
    d.挨打剩 -= dt;
    if (d.挨打剩 <= 0) {
      d.挨打剩 = 0;
      _播放(kAnim偷懒);
    }
    return;
  }

  if (d.啄剩 > 0) {
    d.啄剩 -= dt;
    // The blow lands halfway through: with a 0.4 s peck, once 0.2 s or less is left.
    if (!d.啄中了 && d.啄剩 <= d.啄时长 * 0.5) {
      d.啄中了 = true;
      auto 自己 = weak<助手>();
      _啄中();  // the rock's break may set off anything, even this one's removal
      if (!自己) return;
    }
    if (d.啄剩 <= 0) {
      d.啄剩 = 0;
      // The interval starts after the animation, so a full round takes 啄时长 plus 间隔.
      d.等待 = 间隔;
    }
    return;
  }

  if (d.偷懒剩 > 0) {
    d.偷懒剩 = std::max(0.0, d.偷懒剩 - dt);
    _播放(kAnim偷懒);
    return;
  }

  if (没了(d.目标.get())) {
    d.目标 = {};
    _选目标();
    if (!d.目标) {
      _播放(kAnim偷懒);
      return;
    }
  }

  石头* 矿 = d.目标.get();
  Vec2 我 = 中心(), 它 = 中心点(矿);
  // Set before _播放, which copies it to the sprite's flip.
  d.朝右 = 它.x > 我.x;
  if (我.distance_to(它) > 啄距离) {
    _播放(kAnim走路);
    _走向(它, dt, 今);
    return;
  }

  _播放(kAnim偷懒);
  // The wait runs only within reach of the rock; walking does not use it up.
  d.等待 -= dt;
  if (d.等待 <= 0) {
    _播放(kAnim啄矿, true);
    d.啄剩 = d.啄时长;
    d.啄中了 = false;
  }
}

// A red one goes after the slimes first; while it does, nothing else runs.
bool 助手::_猎史莱姆(double dt) {
  auto& d = *_内;
  eng::SceneTree* t = tree();
  if (!t) return false;
  史莱姆* 猎物 = nullptr;
  float 近距 = std::numeric_limits<float>::max();
  // Picks the nearest living hostile slime under the same parent, as positions compare only there.
  // Squared distances give the same order without a root.
  for (eng::Node* n : t->group("史莱姆")) {
    auto* s = dynamic_cast<史莱姆*>(n);
    if (!s || s->友军 || s->死了 || s->is_queued_for_deletion() || s->parent() != parent())
      continue;
    Vec2 差 = s->position() - position();
    float 距 = 差.x * 差.x + 差.y * 差.y;
    if (距 < 近距) {
      近距 = 距;
      猎物 = s;
    }
  }
  if (!猎物) return false;
  Vec2 我 = 中心(), 它 = 猎物->中心();
  d.朝右 = 它.x > 我.x;
  if (我.distance_to(它) > 猎黏距离) {
    _播放(kAnim走路);
    Vec2 差 = 它 - 我;
    float 距 = 差.length();
    // The step is capped at the distance left, so it cannot overshoot. Rest and slow do not apply
    // here, unlike in _走向.
    float 步 = std::min(static_cast<float>(速度 * dt), 距);
    set_position(position() + 差 * (步 / 距));
    _排前后();
    if (重排脚底) 重排脚底();
    return true;
  }
  _播放(kAnim啄矿);
  // The same wait the pecking uses, so a switch between rock and slime carries over what is left
  // of it.
  d.等待 -= dt;
  if (d.等待 <= 0) {
    d.等待 = 间隔;
    猎物->挨咬(_咬伤);
  }
  return true;
}

// ------------------------------------------------------------------- helpers

void 助手::_重算() {
  double 快 = 1 + 效率加成;
  if (_樱桃剩 > 0) {
    速度 = _内->基础速度 * 快 * 樱桃速度倍;
    间隔 = std::max(_内->基础间隔 / 樱桃速度倍 / 快, kMin间隔);
    多掉 = _内->基础多掉 + 樱桃多掉;
  } else {
    速度 = _内->基础速度 * 快;
    间隔 = _内->基础间隔 / 快;
    多掉 = _内->基础多掉;
  }
}

void 助手::_播放(const char* 动画, bool 重来) {
  eng::AnimatedSprite* s = _内->精灵;
  if (!s) return;
  // Legs keep up with the ground: speed 105 plays the walk at 1.5 times, if 最快摆腿 allows it. The
  // clamp needs 最快摆腿 to be at least 1.
  s->speed_scale =
      std::string_view(动画) == kAnim走路 ? std::clamp(速度 / kAnim基准速度, 1.0, 最快摆腿) : 1.0;
  if (s->flip_h != _内->朝右) {
    s->flip_h = _内->朝右;
    s->queue_redraw();
  }
  if (重来) {
    s->set_animation(动画);
    s->restart();
  } else {
    s->play(动画);
  }
}

void 助手::_挨打() {
  auto& d = *_内;
  _播放(kAnim被击打, true);
  // Stays 0 without the animation, and process then skips the flinch.
  double 长 = 0;
  if (d.精灵 && d.精灵->frames())
    if (const eng::SpriteAnimation* a = d.精灵->frames()->find(kAnim被击打))
      长 = static_cast<double>(a->frames.size()) / std::max(a->fps, 1.0);
  d.挨打剩 = 长;
}

void 助手::_换皮(const char* 图) {
  eng::AnimatedSprite* s = _内->精灵;
  // The skin may be set before on_ready has stored the sprite, so it is looked up by name.
  if (!s) s = get<eng::AnimatedSprite>("恐龙");
  if (!s || !s->frames()) return;
  // The loaded frames are shared by every sprite of the sheet: recolour a copy.
  s->set_frames(
      std::make_shared<eng::SpriteFrames>(s->frames()->with_texture(eng::load_picture(图))));
}

// Prefers the nearest rock no other assistant is after, and shares the nearest one only when all
// are taken: a taken rock at 50 loses to a free one at 80.
void 助手::_选目标() {
  auto& d = *_内;
  eng::SceneTree* t = tree();
  if (!t) return;
  std::vector<const 石头*> 别人的;
  for (eng::Node* n : t->group("助手")) {
    auto* 别 = dynamic_cast<助手*>(n);
    if (!别 || 别 == this || 别->is_queued_for_deletion()) continue;
    if (const 石头* s = 别->盯着的矿()) 别人的.push_back(s);
  }
  Vec2 我 = 中心();
  石头 *空着的 = nullptr, *最近的 = nullptr;
  float 空距 = std::numeric_limits<float>::max(), 近距 = 空距;
  for (eng::Node* n : t->group("石头")) {
    auto* s = dynamic_cast<石头*>(n);
    // Distances are in the field's coordinates: only rocks on my field count.
    if (没了(s) || s->parent() != parent()) continue;
    Vec2 差 = 中心点(s) - 我;
    float 距 = 差.x * 差.x + 差.y * 差.y;
    if (距 < 近距) {
      近距 = 距;
      最近的 = s;
    }
    bool 有人 = std::find(别人的.begin(), 别人的.end(), s) != 别人的.end();
    if (!有人 && 距 < 空距) {
      空距 = 距;
      空着的 = s;
    }
  }
  石头* 选 = 空着的 ? 空着的 : 最近的;
  if (!选) return;
  d.目标 = 选->weak<石头>();
  // A rock can be chosen again (taken off the field and put back): one slot per rock.
  选->被打碎.connect_unique(this, &助手::_on_矿碎了);
}

void 助手::_on_矿碎了(Vec2, int64_t) {
  // The signal does not say which rock broke, and rocks chosen earlier may still be connected; the
  // target is dropped only if it is itself broken.
  if (石头* s = _内->目标.get(); s && s->已碎()) _内->目标 = {};
}

void 助手::_啄中() {
  石头* 矿 = _内->目标.get();
  if (没了(矿)) return;
  // The blow can remove this assistant or the rock, so both are checked again before use.
  auto 自己 = weak<助手>();
  auto 它 = 矿->weak<石头>();
  矿->敲一下(啄伤害, /*非玩家*/ true, 多掉);
  if (!自己) return;
  // Idling is rolled only when the rock is broken after the blow. It begins once the peck's
  // remaining time has run out.
  if (它 && 它->已碎() && eng::rng().unit() < 偷懒概率)
    _内->偷懒剩 = eng::rng().real(kLazy最短, 偷懒时长);
}

void 助手::_走向(Vec2 点, double dt, double 今) {
  double 倍 = 今 < 休息到 ? 休息速度倍 : 1.0;
  // Rest and slow multiply when both are active.
  if (_减速中(今)) 倍 *= 减速倍;
  Vec2 差 = 点 - 中心();
  float 距 = 差.length();
  // Already there: the division below would be by zero.
  if (距 <= 0) return;
  float 步 = std::min(static_cast<float>(速度 * 倍 * dt), 距);
  set_position(position() + 差 * (步 / 距));
  _排前后();
  if (重排脚底) 重排脚底();
}

// Lower on the field is drawn in front, the same rule the rocks follow.
void 助手::_排前后() {
  // Clamped to stay below other things at -10 and above; y = 400 gives -1600.
  set_z_index(std::clamp(-2000 + static_cast<int>(std::trunc(position().y)), -2000, -10));
}

// A banana suspends a slow rather than ending it: slowed until 10 with immunity until 8, it is
// slow again from 8 to 10.
bool 助手::_减速中(double 今) const { return 今 < 减速到 && 今 >= 免减速到; }

void 助手::_刷新颜色(double 今) {
  eng::AnimatedSprite* s = _内->精灵;
  if (!s) return;
  Color c{1, 1, 1, 1};
  if (_减速中(今)) c = c * kTint减速;
  if (_樱桃剩 > 0) c = c * kGlow樱桃;
  const auto& d = *_内;
  if (d.香蕉起 >= 0) {
    // The glow fades in, holds for the banana's length and fades out: for 5 s it is full from 0.2
    // to 5.2 and gone at 5.5.
    double t = 今 - d.香蕉起, k = 0;
    if (t < kBanana入)
      k = std::max(t, 0.0) / kBanana入;
    else if (t < kBanana入 + d.香蕉长)
      k = 1;
    else if (t < kBanana入 + d.香蕉长 + kBanana出)
      k = 1 - (t - kBanana入 - d.香蕉长) / kBanana出;
    if (k > 0) c = c * Color{1, 1, 1, 1}.lerp(kGlow香蕉, static_cast<float>(k));
  }
  // Uses self_modulate because the entrance tween is fading modulate's alpha.
  s->set_self_modulate(c);
}

void 助手::_刷新樱桃外观() {
  auto& d = *_内;
  if (!d.樱桃标) return;
  bool 有 = _樱桃剩 > 0;
  // The bob restarts only when the badge appears; feeding again while it shows does not make it
  // jump.
  if (有 && !d.樱桃标->visible()) d.樱桃相位 = 0;
  d.樱桃标->set_visible(有);
}

void 助手::_摆名字牌(double dt) {
  auto& d = *_内;
  float 中x = d.精灵 ? d.精灵->position().x : size().x * 0.5f;
  float 牌顶 = kPlate高;
  if (eng::Label* 牌 = d.名字牌; 牌 && 牌->visible()) {
    Vec2 大 = 牌->size();
    float x = 中x - 大.x * 0.5f;
    // Near the screen's edge the plate slides back inside, the dinosaur does not.
    if (eng::SceneTree* t = tree(); t && 大.x > 0) {
      eng::Transform2D g = global_transform();
      float 左 = g.apply({x, 牌顶}).x, 右 = g.apply({x + 大.x, 牌顶}).x;
      // Screen pixels per local unit, to turn the overhang back into local units: at 比 2 and 左 -6,
      // the plate moves (2 + 6) / 2 = 4 right.
      float 比 = (右 - 左) / 大.x;
      float 屏宽 = t->screen_size().x;
      if (比 > 0) {
        if (左 < kScreen边)
          x += (kScreen边 - 左) / 比;
        else if (右 > 屏宽 - kScreen边)
          x -= (右 - (屏宽 - kScreen边)) / 比;
      }
    }
    牌->set_position({x, 牌顶});
  }
  if (eng::TextureRect* 标 = d.樱桃标; 标 && 标->visible()) {
    d.樱桃相位 = std::fmod(d.樱桃相位 + dt, 1.0);
    // Goes from 0 up to -6 at half a second and back, without a jump where the phase wraps.
    float 跳 = -kBadge跳 * 0.5f * static_cast<float>(1 - std::cos(2 * eng::kPi * d.樱桃相位));
    float 中y = kBadge高;
    // With a plate showing, the badge's centre is at -30 - 4 - 15 = -49, which leaves its bottom 4
    // above the plate.
    if (d.名字牌 && d.名字牌->visible()) 中y = 牌顶 - kBadge间距 - kBadge边 * 0.5f;
    标->set_position({中x - kBadge边 * 0.5f, 中y - kBadge边 * 0.5f + 跳});
  }
}
