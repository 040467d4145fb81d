/*
 * Plays a chest through one of two lives on the field. In the first, 落到矿场 throws it, _落地 squashes
 * it, and it lies there until 捡起 reports its place and lets it fly off. In the second, 摆出来开箱 leads
 * through 开箱, _爆开 and _冒蛋, linked by tween callbacks, up to _离场, which also waits for 该收场了. _没了
 * shuts out pick-ups once either is under way. The chest's own tweens are listed in _动画们, while
 * the ring and the prize run theirs on their own nodes.
 */
#include "游戏代码/场上/木头宝箱.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_player.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/basic.h"
#include "游戏代码/场上/杂物.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color 光晕亮{2.2f, 2.0f, 1.6f, 1};
constexpr Color 爆光晕{2.0f, 1.85f, 1.5f, 1};
constexpr Color 爆图标{1.9f, 1.8f, 1.6f, 1};
constexpr float 蛋边 = 84;
}  // namespace

木头宝箱::木头宝箱() = default;
木头宝箱::~木头宝箱() = default;

void 木头宝箱::on_ready() { _找部件(); }

// Runs from on_ready or from the first _设图, whichever comes first. Once the picture is found the
// early return matters: a second pass would set the filter back to stop after an opening had
// turned it off, and could take a moved picture's place for _图标原位.
void 木头宝箱::_找部件() {
  if (_图标) return;
  _光晕 = get<eng::Control>("光晕");
  _影子 = get<eng::TextureRect>("影子");
  _图标 = get<eng::TextureRect>("图标");
  if (!_图标) eng::log::warn("木头宝箱: 布局里没有「图标」，箱子看不见");
  for (eng::Node* k : children()) eng::ignore_pointer_deep(k);
  set_mouse_filter(eng::MouseFilter::stop);
  if (_图标) _图标原位 = _图标->position();
  if (_光晕) _光晕->set_pivot(_光晕->size() * 0.5f);
}

// The list holds weak pointers, so it does not keep finished tweens alive; expired entries are
// swept out whenever a new one is made.
std::shared_ptr<eng::Tween> 木头宝箱::_新动画() {
  auto t = create_tween();
  std::erase_if(_动画们, [](const std::weak_ptr<eng::Tween>& w) { return w.expired(); });
  _动画们.push_back(t);
  return t;
}

void 木头宝箱::_停掉动画() {
  for (auto& w : _动画们)
    if (auto t = w.lock()) t->kill();
  _动画们.clear();
}

void 木头宝箱::_设图(const std::string& 贴图) {
  _找部件();
  if (_图标 && !贴图.empty()) _图标->set_texture_path(贴图);
  _贴影子();
}

// Measures from the rest position and not the current one, so a picture in mid-jump does not drag
// the shadow along. A drawn area of 100 by 80 gets a shadow 94 wide and 28.2 high, 3 in from its
// left edge and 64.6 below its top (80 * 0.845 - 3).
void 木头宝箱::_贴影子() {
  if (!_图标 || !_影子) return;
  eng::Rect2 画 = _图标->drawn_rect();
  Vec2 左上 = _图标原位 + 画.pos;
  float 宽 = 画.size.x * 影子宽比;
  float 高 = 宽 * 影子扁比;
  _影子->set_size({宽, 高});
  _影子->set_position({左上.x + (画.size.x - 宽) * 0.5f, 左上.y + 画.size.y * 影子沿比 - 影子陷入});
  _影子->set_pivot(_影子->size() * 0.5f);
  _影子->set_modulate(_影子->modulate().with_alpha(影子浓度));
}

// ---------------------------------------------------------------- the throw

void 木头宝箱::落到矿场(Vec2 起点, Vec2 落点, const std::string& 贴图) {
  _设图(贴图);
  set_position(起点);
  if (_影子) _影子->set_modulate(_影子->modulate().with_alpha(0));
  if (_图标) _图标->set_pivot(_图标->size() * 0.5f);
  auto t = _新动画();
  杂物::抛出(*t, this, _图标, 起点, 落点, 抛出弧高, 抛出时长);
  // 抛出 leaves the tween in parallel mode; without chain() the landing would run alongside the
  // flight.
  t->chain().tween_callback([this] { _落地(); });
}

void 木头宝箱::_落地() {
  auto t = _新动画();
  杂物::落地压扁(*t, this, _图标, 落地压扁);
  if (_影子) {
    // The squash puts 0.09 and 0.34 seconds on this same tween, so the shadow begins to fade in
    // 0.49 seconds after the landing.
    t->tween_interval(0.06);
    t->tween_property(_影子, Prop::modulate_a, static_cast<double>(影子浓度), 0.22);
  }
}

// ---------------------------------------------------------------- pick-up

void 木头宝箱::gui_input(const eng::InputEvent& e) {
  if (!e.is_pointer()) return;
  accept_event();
  if (_没了) return;
  if (_点按.处理(e)) 捡起();
}

bool 木头宝箱::捡起() {
  if (_没了) return false;
  // Set before the signal goes out, so a listener that calls 捡起 again gets false.
  _没了 = true;
  _停掉动画();
  set_mouse_filter(eng::MouseFilter::ignore);
  if (_图标) {
    _图标->set_pivot(_图标->size() * 0.5f);
    // Made after _停掉动画, which would otherwise kill it along with the throw.
    auto 按 = _新动画();
    按->tween_property(_图标, Prop::scale, 按扁, 0.08).set_trans(Trans::quad).set_ease(Ease::out);
    按->tween_property(_图标, Prop::scale, Vec2{1, 1}, 按压时长)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
  }
  Vec2 屏幕中心 = to_global(size() * 0.5f);
  // A listener may delete the chest during the signal; the weak pointer shows it, and no member is
  // touched after that.
  auto 自己 = weak<木头宝箱>();
  被捡起.emit(屏幕中心);
  if (!自己) return true;
  // 飞走 also queues the chest for deletion when the flight ends.
  杂物::飞走(*_新动画(), this, _图标, _光晕, _影子, 捡起飞高);
  return true;
}

// ---------------------------------------------------------------- the opening

void 木头宝箱::摆出来开箱(Vec2 中心, const std::string& 箱贴图, const std::string& 宝贝贴图) {
  _设图(箱贴图);
  _没了 = true;  // it belongs to the opening: no pick-up
  set_mouse_filter(eng::MouseFilter::ignore);
  set_position(中心 - size() * 0.5f);
  set_pivot(size() * 0.5f);
  set_scale({0.55f, 0.2f});
  set_modulate(modulate().with_alpha(0));
  if (_影子) _影子->set_modulate(_影子->modulate().with_alpha(0));
  auto t = _新动画();
  t->set_parallel(true);
  t->tween_property(this, Prop::scale, Vec2{1, 1}, 0.5).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.2);
  if (_影子)
    t->tween_property(_影子, Prop::modulate_a, static_cast<double>(影子浓度), 0.3).set_delay(0.12);
  // Runs beside the 0.5 second entrance, so charging begins 0.2 seconds in, while the chest is
  // still growing.
  auto 等 = _新动画();
  等->tween_interval(开箱前停);
  // The path is captured by value, as the caller's string may be gone when the pause ends.
  等->tween_callback([this, 宝贝贴图] { 开箱(宝贝贴图); });
}

// Charges up on one sequential tween: rise, squash, halo shrink, halo brighten and shake take 蓄力时长
// each, 5 * 0.45 = 2.25 seconds in all. A missing picture or halo is replaced by a pause of two
// steps, so the burst keeps its moment. A second call does nothing.
void 木头宝箱::开箱(const std::string& 宝贝贴图) {
  if (_开了) return;
  _开了 = true;
  _没了 = true;
  _宝贝贴图 = 宝贝贴图;
  set_mouse_filter(eng::MouseFilter::ignore);
  auto t = _新动画();
  if (_图标) {
    // Squashed from its feet.
    _图标->set_pivot({_图标->size().x * 0.5f, _图标->size().y});
    t->tween_property(_图标, Prop::position_y, static_cast<double>(_图标原位.y - 蓄力高度),
                      蓄力时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(_图标, Prop::scale, Vec2{1.1f, 0.94f}, 蓄力时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
  } else {
    t->tween_interval(蓄力时长 * 2);
  }
  if (_光晕) {
    t->tween_property(_光晕, Prop::scale, Vec2{蓄力收光, 蓄力收光}, 蓄力时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
    t->tween_property(_光晕, Prop::modulate, 光晕亮.with_alpha(_光晕->modulate().a), 蓄力时长);
  } else {
    t->tween_interval(蓄力时长 * 2);
  }
  const Vec2 底 = _图标原位 - Vec2{0, 蓄力高度};
  // q runs from 0 to 1. The sine makes 26 swings while its reach shrinks from 2.6 to 1.69 (2.6 *
  // 0.65); the picture lifts by a quarter of the sideways offset, and the shadow darkens slightly
  // with it.
  t->tween_method(
      [this, 底](double q) {
        float k = static_cast<float>(q);
        float x =
            std::sin(k * 蓄力频率 * 2 * std::numbers::pi_v<float>) * 蓄力抖动 * (1 - 0.35f * k);
        if (_图标) _图标->set_position(底 + Vec2{x, -0.25f * std::abs(x)});
        if (_影子)
          _影子->set_modulate(_影子->modulate().with_alpha(影子浓度 + 0.004f * std::abs(x)));
      },
      0.0, 1.0, 蓄力时长);
  t->tween_callback([this] { _爆开(); });
}

// The stops stay transparent up to 0.72 and peak at 0.88, which leaves a hollow middle and a
// bright band near the rim.
eng::TextureRef 木头宝箱::光环贴图() {
  static eng::TextureRef 图 = [] {
    const eng::GradientStop 段[] = {{0.0f, {1.0f, 0.86f, 0.42f, 0}},
                                    {0.72f, {1.0f, 0.86f, 0.42f, 0}},
                                    {0.88f, {1.0f, 0.95f, 0.72f, 0.95f}},
                                    {0.97f, {1.0f, 0.8f, 0.4f, 0.4f}},
                                    {1.0f, {1.0f, 0.72f, 0.28f, 0}}};
    return eng::make_radial_gradient(256, 段);
  }();
  return 图;
}

void 木头宝箱::_爆开() {
  // Reached from a tween callback, when the chest may already be on its way out; it should not
  // gain new children and tweens then.
  if (!is_inside_tree() || is_queued_for_deletion()) return;
  if (auto* 声 = get<eng::AudioPlayer>("开箱音效")) 声->play();
  if (_图标) _图标->set_position(_图标原位 - Vec2{0, 蓄力高度});
  if (_影子) _影子->set_modulate(_影子->modulate().with_alpha(影子浓度));
  // The ring, behind the chest.
  auto 环 = std::make_unique<eng::TextureRect>();
  环->set_name("光环");
  环->set_texture(光环贴图());
  环->set_stretch_mode(eng::StretchMode::scale);
  环->set_mouse_filter(eng::MouseFilter::ignore);
  环->set_size({光环终径, 光环终径});
  环->set_position(Vec2{size().x * 0.5f, size().y * 0.45f} - Vec2{光环终径, 光环终径} * 0.5f);
  环->set_pivot(环->size() * 0.5f);
  环->set_scale({0.2f, 0.2f});
  环->set_modulate(环->modulate().with_alpha(0));
  eng::TextureRect* 环点 = add(std::move(环));
  move_child(环点, 0);
  // Made on the ring and kept out of _动画们, so _停掉动画 cannot stop it and leave the ring on screen.
  auto r = 环点->create_tween();
  r->set_parallel(true);
  r->tween_property(环点, Prop::scale, Vec2{1, 1}, 光环时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  r->tween_property(环点, Prop::modulate_a, 1.0, 0.07);
  // Fades from 0.3025 to 0.55 seconds, ending together with the growth.
  r->tween_property(环点, Prop::modulate_a, 0.0, 光环时长 * 0.45).set_delay(光环时长 * 0.55);
  r->chain().tween_callback([w = 环点->weak()] {
    if (w) w->queue_free();
  });
  // The flash.
  auto t = _新动画();
  t->set_parallel(true);
  if (_光晕) {
    t->tween_property(_光晕, Prop::modulate, 爆光晕.with_alpha(_光晕->modulate().a), 0.08);
    t->tween_property(_光晕, Prop::scale, Vec2{1.5f, 1.5f}, 0.4)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
  }
  if (_图标) t->tween_property(_图标, Prop::modulate, 爆图标, 0.08);
  auto 等 = _新动画();
  等->tween_interval(0.14);
  等->tween_callback([this] { _冒蛋(); });
}

// The prize's tweens are made on the prize and not on the chest, because 蛋收场 may move it out to
// the field. The rocking lasts 3 * 0.7 + 0.175 = 2.275 seconds and does not hold up the signal.
void 木头宝箱::_冒蛋() {
  auto 蛋 = std::make_unique<eng::TextureRect>();
  蛋->set_name("宝贝");
  if (!_宝贝贴图.empty()) 蛋->set_texture_path(_宝贝贴图);
  蛋->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  蛋->set_mouse_filter(eng::MouseFilter::ignore);
  蛋->set_size({蛋边, 蛋边});
  蛋->set_position(Vec2{size().x * 0.5f, size().y * 0.4f} - Vec2{蛋边, 蛋边} * 0.5f);
  蛋->set_pivot(蛋->size() * 0.5f);
  蛋->set_scale({0.2f, 0.2f});
  蛋->set_modulate(蛋->modulate().with_alpha(0));
  _宝贝 = add(std::move(蛋));
  auto t = _宝贝->create_tween();
  t->set_parallel(true);
  t->tween_property(_宝贝, Prop::position_y, static_cast<double>(-蛋冒高), 0.46)
      .as_relative()
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(_宝贝, Prop::scale, Vec2{1, 1}, 0.4).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(_宝贝, Prop::modulate_a, 1.0, 0.14);
  auto 摇 = _宝贝->create_tween();
  摇->set_trans(Trans::sine).set_ease(Ease::in_out);
  for (int i = 0; i < 3; ++i) {
    摇->tween_property(_宝贝, Prop::rotation, static_cast<double>(eng::deg_to_rad_f(8)),
                       蛋停时长 * 0.5);
    摇->tween_property(_宝贝, Prop::rotation, static_cast<double>(eng::deg_to_rad_f(-8)),
                       蛋停时长 * 0.5);
  }
  摇->tween_property(_宝贝, Prop::rotation, 0.0, 蛋停时长 * 0.25);
  // Set before the signal, so a listener that answers with 该收场了 makes the chest leave at once;
  // _收场了 then turns the call below into a no-op.
  _蛋出了 = true;
  auto 自己 = weak<木头宝箱>();
  蛋冒出来了.emit();
  if (自己 && _要收场) _离场();
}

void 木头宝箱::该收场了() {
  _要收场 = true;
  // Told before the prize is out: it leaves once it is.
  if (_蛋出了) _离场();
}

// Clears _宝贝 first, so a second call does nothing. The prize's place on the field is the sum of
// the two positions, which ignores the chest's scale; _离场 calls this before its bounce and shrink
// begin. If the parent is no Control, the prize fades inside the chest.
void 木头宝箱::蛋收场() {
  if (!_宝贝) return;
  eng::TextureRect* 蛋 = _宝贝;
  _宝贝 = nullptr;
  // Handed to the field where it is, so it outlives the chest by a moment.
  if (auto* 场 = dynamic_cast<eng::Control*>(parent())) {
    Vec2 在 = 蛋->position() + position();
    auto 拿 = remove_child(蛋);
    if (拿) {
      拿->set_position(在);
      蛋 = static_cast<eng::TextureRect*>(场->add(std::move(拿)));
    }
  }
  if (!蛋) return;
  auto t = 蛋->create_tween();
  t->set_parallel(true);
  t->tween_property(蛋, Prop::scale, Vec2{1.5f, 1.5f}, 0.3)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(蛋, Prop::modulate_a, 0.0, 0.3).set_trans(Trans::quad).set_ease(Ease::out);
  t->chain().tween_callback([w = 蛋->weak()] {
    if (w) w->queue_free();
  });
}

// Both 该收场了 and _冒蛋 can lead here; _收场了 lets the first one through.
void 木头宝箱::_离场() {
  if (_收场了) return;
  _收场了 = true;
  蛋收场();
  auto t = _新动画();
  for (int i = 0; i < 弹跳次数; ++i) {
    // Heights fall by thirds: 26, about 17.3, about 8.7. Each relative rise is undone by an equal
    // fall, so the chest ends at the y it started from.
    double 高 = 弹跳高度 * (1 - static_cast<double>(i) / 弹跳次数);
    t->tween_property(this, Prop::position_y, -高, 0.16)
        .as_relative()
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(this, Prop::position_y, 高, 0.16)
        .as_relative()
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
  }
  t->tween_property(this, Prop::scale, Vec2{0.3f, 0.3f}, 0.3)
      .set_trans(Trans::back)
      .set_ease(Ease::in);
  // parallel() joins the fade to the shrink, so the chest is gone from sight when it is freed.
  t->parallel().tween_property(this, Prop::modulate_a, 0.0, 0.3);
  t->tween_callback([this] { queue_free(); });
}
