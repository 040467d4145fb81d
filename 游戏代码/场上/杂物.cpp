/*
 * Drives an item on the field from its throw to its removal. 设置 starts three things together: the
 * flight with its landing squash, an endless bob, and a countdown that leads to blinking and then
 * 收摊. 捡起 is the other way out; both go through _收场, which sets _没了 and kills the running tweens,
 * so whichever comes first wins. on_ready has to run before 设置, as it finds the parts and measures
 * the rest values the animations use. 抛出, 落地压扁 and 飞走 are handed their tween and nodes, so 木头宝箱
 * can use them too.
 */
#include "游戏代码/场上/杂物.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "engine/ui/basic.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
// Takes its bounds in degrees and returns radians; each call draws from the shared eng::rng().
float 随机度(double 从, double 到) { return eng::deg_to_rad_f(eng::rng().real(从, 到)); }

}  // namespace

杂物::杂物() = default;
杂物::~杂物() = default;

void 杂物::on_ready() {
  {
    eng::TunableReader 调(tunables(), "杂物");
    调.read("存活时长", _调校.存活时长);
    调.read("预警时长", _调校.预警时长);
    调.read("抛出弧高", _调校.抛出弧高);
    调.read("抛出时长", _调校.抛出时长);
    调.read("落地压扁", _调校.落地压扁);
    调.read("浮幅", _调校.浮幅);
    调.read("浮周期", _调校.浮周期);
    调.read("捡起飞高", _调校.捡起飞高);
  }
  _光晕 = get<eng::Control>("光晕");
  _外圈 = get<eng::Panel>("光晕/外圈");
  _内圈 = get<eng::Panel>("光晕/内圈");
  _影子 = get<eng::TextureRect>("影子");
  _图标 = get<eng::TextureRect>("图标");
  _条 = get<eng::Panel>("倒计时条");
  _芯 = get<eng::Panel>("倒计时条/芯");
  if (!_图标) eng::log::warn("杂物: 布局里没有「图标」，地上的东西看不见");
  // Only the node itself takes the pointer: a tap on it never reaches the field.
  for (eng::Node* k : children()) eng::ignore_pointer_deep(k);
  set_mouse_filter(eng::MouseFilter::stop);
  if (_图标) {
    // Rest height of the picture, which _浮动 leaves and comes back to.
    _图标原y = _图标->position().y;
    _图标->set_pivot(_图标->size() * 0.5f);
  }
  if (_光晕) {
    _光晕->set_pivot(_光晕->size() * 0.5f);
    _光晕原透明 = _光晕->modulate().a;
  }
  if (_影子) {
    _影子->set_pivot(_影子->size() * 0.5f);
    _影子原透明 = _影子->modulate().a;
  }
  if (_芯) {
    _芯原宽 = _芯->size().x;
    _芯->set_pivot({0, 0});
  }
}

std::shared_ptr<eng::Tween> 杂物::_新动画() {
  auto t = create_tween();
  std::erase_if(_动画们, [](const std::weak_ptr<eng::Tween>& w) { return w.expired(); });
  _动画们.push_back(t);
  return t;
}

namespace {
// Moves the pivot without a visible jump. A scaled node is drawn around its pivot, so the position
// makes up the difference: at scale 0.5, taking the pivot from y 50 to y 100 shifts the position
// by (50 - 100) * 0.5 = -25. At scale 1 nothing shifts. Rotation is not taken into account.
void 换支点(eng::Node& 谁, Vec2 支点) {
  Vec2 旧 = 谁.pivot(), s = 谁.scale();
  Vec2 差 = 旧 - 支点;
  谁.set_pivot(支点);
  谁.set_position(谁.position() + Vec2{差.x * (1 - s.x), 差.y * (1 - s.y)});
}
}  // namespace

void 杂物::_换支点(Vec2 支点) { 换支点(*this, 支点); }

// Edits a copy of each panel's style, so whatever else the layout set there stays.
void 杂物::_染光圈(float 外填, float 外边, float 内填, float 内边) {
  if (_外圈) {
    eng::StyleBox st = _外圈->style();
    st.fill = _颜色.with_alpha(外填);
    st.border_color = _颜色.with_alpha(外边);
    _外圈->set_style(st);
  }
  if (_内圈) {
    eng::StyleBox st = _内圈->style();
    st.fill = _颜色.with_alpha(内填);
    st.border_color = _颜色.with_alpha(内边);
    _内圈->set_style(st);
  }
}

void 杂物::设置(const 地上物行& 行, Color 颜色, Vec2 起点, Vec2 落点) {
  _名字 = 行.名字;
  _颜色 = 颜色;
  if (_图标 && !行.贴图.empty()) _图标->set_texture_path(行.贴图);
  _染光圈(0.15f, 0, 0.06f, 0.72f);
  // A lifetime of 0 or less means the item stays until it is picked up: no bar, and _倒计时 starts
  // nothing.
  if (_条) _条->set_visible(_调校.存活时长 > 0);
  set_position(起点);
  _起飞(起点, 落点);
  _浮动();
  // Counts from the throw, so the flight is part of the lifetime.
  _倒计时();
}

void 杂物::_起飞(Vec2 起点, Vec2 落点) {
  auto t = _新动画();
  抛出(*t, this, _图标, 起点, 落点, static_cast<float>(_调校.抛出弧高),
       std::max(_调校.抛出时长, 0.01));
  t->chain().tween_callback([this] { _落地(); });
}

// Throws along a quadratic curve whose control point lies 弧高 off the midpoint. The path gets half
// that far: with -150 it passes 75 above the midpoint at u = 0.5. The tween is left in parallel
// mode, so callers need chain() for what follows. It holds 谁 as a plain pointer and must not run
// on once that node is gone.
void 杂物::抛出(eng::Tween& t, eng::Control* 谁, eng::Node* 图标, Vec2 起点, Vec2 落点, float 弧高,
                double 时长) {
  谁->set_pivot(谁->size() * 0.5f);
  谁->set_scale({0.55f, 0.55f});
  谁->set_modulate(谁->modulate().with_alpha(0));
  if (图标) 图标->set_rotation(随机度(-150, 150));
  Vec2 控制 = (起点 + 落点) * 0.5f + Vec2{static_cast<float>(eng::rng().real(-26, 26)), 弧高};
  t.set_parallel(true);
  t.tween_method(
       [谁, 起点, 控制, 落点](double u) {
         float k = static_cast<float>(u), j = 1 - k;
         谁->set_position(起点 * (j * j) + 控制 * (2 * j * k) + 落点 * (k * k));
       },
       0.0, 1.0, 时长)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  t.tween_property(谁, Prop::scale, Vec2{1, 1}, 时长 * 0.55)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t.tween_property(谁, Prop::modulate_a, 1.0, 0.14);
  if (图标)
    t.tween_property(图标, Prop::rotation, 0.0, 时长 * 0.85)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
}

void 杂物::_落地() {
  auto t = _新动画();
  落地压扁(*t, this, _图标, _调校.落地压扁);
}

// Needs a sequential tween; in parallel mode the squash and the rebound would fight over the same
// scale.
void 杂物::落地压扁(eng::Tween& t, eng::Control* 谁, eng::Control* 图标, Vec2 压扁) {
  // Squashed from its feet, so it sits on the ground.
  换支点(*谁, {谁->size().x * 0.5f, 图标 ? 图标->position().y + 图标->size().y : 谁->size().y});
  t.tween_property(谁, Prop::scale, 压扁, 0.09).set_trans(Trans::quad).set_ease(Ease::out);
  t.tween_property(谁, Prop::scale, Vec2{1, 1}, 0.34).set_trans(Trans::elastic).set_ease(Ease::out);
}

// One loop is two halves split by chain(): away from rest, then back. The halo is put at 0.7 first
// because the second half ends there, so the loops join without a jump. The lower limit keeps a
// zero period from making an endless loop of no length.
void 杂物::_浮动() {
  double 半 = std::max(_调校.浮周期 * 0.5, 0.01);
  if (_光晕) _光晕->set_modulate(_光晕->modulate().with_alpha(0.7f));
  auto t = _新动画();
  t->set_loops(0);
  t->set_parallel(true);
  t->set_trans(Trans::sine).set_ease(Ease::in_out);
  float 高 = static_cast<float>(_调校.浮幅);
  if (_图标) t->tween_property(_图标, Prop::position_y, static_cast<double>(_图标原y - 高), 半);
  if (_光晕) {
    t->tween_property(_光晕, Prop::scale, Vec2{1.12f, 1.12f}, 半);
    t->tween_property(_光晕, Prop::modulate_a, 1.0, 半);
  }
  if (_影子) t->tween_property(_影子, Prop::scale, Vec2{0.86f, 0.9f}, 半);
  t->chain();  // back down: the next tweener opens the second half
  if (_图标) t->tween_property(_图标, Prop::position_y, static_cast<double>(_图标原y), 半);
  if (_光晕) {
    t->tween_property(_光晕, Prop::scale, Vec2{1, 1}, 半);
    t->tween_property(_光晕, Prop::modulate_a, 0.7, 半);
  }
  if (_影子) t->tween_property(_影子, Prop::scale, Vec2{1, 1}, 半);
}

// With a lifetime of 10 and a warning of 3, _预警 comes at 7 seconds and 收摊 at 10, just as the bar
// runs out.
void 杂物::_倒计时() {
  double 寿 = _调校.存活时长;
  if (寿 <= 0) return;
  auto t = _新动画();
  if (_芯) t->tween_property(_芯, Prop::size_x, 0.0, 寿).from(static_cast<double>(_芯原宽));
  auto 警 = _新动画();
  警->tween_interval(std::max(寿 - _调校.预警时长, 0.0));
  警->tween_callback([this] { _预警(); });
  警->tween_interval(std::max(_调校.预警时长, 0.05));
  警->tween_callback([this] { 收摊(); });
}

void 杂物::_预警() {
  if (_没了) return;
  _预警中 = true;
  if (_芯) {
    eng::StyleBox st = _芯->style();
    st.fill = 预警红;
    _芯->set_style(st);
  }
  auto t = _新动画();
  // Blinks every 0.44 seconds until _收场 kills it.
  t->set_loops(0);
  t->tween_property(this, Prop::modulate_a, 0.34, 0.22);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.22);
}

// Common start of both exits. The pivot goes back to the centre because a landing leaves it at the
// feet, while the exits shrink the item about its middle. They make their own tweens after this
// call, or those would be killed here too.
void 杂物::_收场() {
  _没了 = true;
  for (auto& w : _动画们)
    if (auto t = w.lock()) t->kill();
  _动画们.clear();
  if (_按压动画) _按压动画->kill();
  if (_条) _条->hide();
  set_mouse_filter(eng::MouseFilter::ignore);
  _换支点(size() * 0.5f);
}

// Running out of time emits nothing; 被捡起 is left to 捡起.
void 杂物::收摊() {
  if (_没了) return;
  _收场();
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(this, Prop::scale, Vec2{0.35f, 0.35f}, 0.26)
      .set_trans(Trans::back)
      .set_ease(Ease::in);
  t->tween_property(this, Prop::modulate_a, 0.0, 0.22).set_delay(0.06);
  if (_图标) t->tween_property(_图标, Prop::rotation, static_cast<double>(随机度(-32, 32)), 0.26);
  if (_影子) t->tween_property(_影子, Prop::modulate_a, 0.0, 0.18);
  t->chain().tween_callback([this] { queue_free(); });
}

bool 杂物::捡起() {
  if (_没了) return false;
  _收场();
  Vec2 屏幕中心 = to_global(size() * 0.5f);
  auto 自己 = weak<杂物>();
  // The real name wins if 摆成神秘 gave one, so the listener learns what the item was.
  被捡起.emit(_真名.empty() ? _名字 : _真名, 屏幕中心);
  if (!自己) return true;
  飞走(*create_tween(), this, _图标, _光晕, _影子, _调校.捡起飞高);
  return true;
}

// All parts run in parallel; the last to end is the shrink, at 0.06 + 0.4 = 0.46 seconds. After
// that 谁 is queued for deletion, so the caller need not do it.
void 杂物::飞走(eng::Tween& t, eng::Node* 谁, eng::Node* 图标, eng::Node* 光晕, eng::Node* 影子,
                float 飞高) {
  t.set_parallel(true);
  t.tween_property(谁, Prop::position_y, static_cast<double>(谁->position().y - 飞高), 0.42)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t.tween_property(谁, Prop::scale, Vec2{0.3f, 0.3f}, 0.4)
      .set_delay(0.06)
      .set_trans(Trans::back)
      .set_ease(Ease::in);
  t.tween_property(谁, Prop::modulate_a, 0.0, 0.28).set_delay(0.14);
  if (图标) t.tween_property(图标, Prop::rotation, static_cast<double>(随机度(18, 32)), 0.42);
  if (光晕) t.tween_property(光晕, Prop::scale, Vec2{2.2f, 2.2f}, 0.36);
  if (影子) {
    t.tween_property(影子, Prop::modulate_a, 0.0, 0.16);
    t.tween_property(影子, Prop::scale, 影子->scale() * 0.5f, 0.2);
  }
  t.chain().tween_callback([w = 谁->weak()] {
    if (w) w->queue_free();
  });
}

// Press and release share one tween, the newer replacing the older, so they do not pull at the
// scale together. It is not listed in _动画们, which is why _收场 kills it separately.
void 杂物::_按压(bool 按下) {
  if (!_图标) return;
  if (_按压动画) _按压动画->kill();
  float k = 按下 ? 0.88f : 1.0f;
  _按压动画 = create_tween();
  _按压动画->tween_property(_图标, Prop::scale, Vec2{k, k}, 0.1)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
}

void 杂物::gui_input(const eng::InputEvent& e) {
  if (!e.is_pointer()) return;
  accept_event();
  if (_没了) return;
  // Emulated events skip the squeeze but still reach the tap check below.
  if (!e.emulated && (e.is_press() || e.is_release())) _按压(e.is_press());
  if (_点按.处理(e)) 捡起();
}

// Call it after 设置, which would put its own colour back on the rings. The name is kept even when
// no silhouette is wanted, and a repeated call adds no second one.
void 杂物::摆成神秘(const std::string& 真名, bool 剪影) {
  _真名 = 真名;
  if (!剪影 || !_图标) return;
  _颜色 = 剪影描边色;
  _染光圈(0.18f, 0, 0.06f, 0.8f);
  if (_剪影) return;
  // The picture keeps its place and motion; only its drawing is swapped.
  _图标->set_self_modulate(_图标->self_modulate().with_alpha(0));
  // Looks up the texture while drawing, so a later change of picture shows as well.
  auto 影 = std::make_unique<eng::CustomDraw>([图 = _图标](eng::Canvas& cv) {
    if (图->texture())
      cv.draw_silhouette(图->texture(), 图->drawn_rect(), 剪影填充, 剪影描边色, 剪影描边);
  });
  影->set_name("剪影");
  影->set_rect({{0, 0}, _图标->size()});
  影->set_mouse_filter(eng::MouseFilter::ignore);
  _剪影 = _图标->add(std::move(影));
}
