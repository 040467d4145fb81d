/*
 * Keeps a sprite peeking out of hiding: it waits, slides out, can be tapped for a short while,
 * slides back and waits again. The cycle is a chain of timers and tween callbacks that carry the
 * value _演出号 had when they were set up; raising that number makes them stale, which is how a hit,
 * 禁用 and 重来 break in. A hit puts its own chain in place of the round, with a hop, the signal and a
 * retreat, and then starts the peeking again. The slide and the hop share one tween slot, _动画.
 */
#include "游戏代码/场上/彩蛋恐龙.h"

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "engine/core/tween.h"
#include "engine/ui/animated_sprite.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr const char* kAnim偷懒 = "偷懒";
constexpr const char* kAnim被击打 = "被击打";
constexpr Vec2 kHop{2, -7};
constexpr double kHop起 = 0.07, kHop落 = 0.14;
}  // namespace

void 彩蛋恐龙::on_ready() {
  // Seeded from the clock: a replay under the virtual clock peeks the same way.
  _随机.seed_with(static_cast<uint64_t>(eng::clock::unix_seconds() * 1000) ^ 0x6361766531ull);
  {
    eng::TunableReader 调(tunables(), "彩蛋恐龙");
    调.read("躲藏位置", 躲藏位置);
    调.read("露出位置", 露出位置);
    调.read("探出间隔", 探出间隔);
    调.read("露头时长", 露头时长);
    调.read("探头时长", 探头时长);
    调.read("挨打后躲多久", 挨打后躲多久);
    调.read("掉币延迟", 掉币延迟);
    调.read("躲藏时隐身", 躲藏时隐身);
  }
  _恐龙 = get<eng::AnimatedSprite>("恐龙");
  _挨打音效 = get<eng::AudioPlayer>("挨打音效");
  if (!_恐龙) {
    eng::log::warn("彩蛋恐龙: 布局里没有「恐龙」动画，洞口里不会有人探头");
    _启用 = false;
    set_mouse_filter(eng::MouseFilter::ignore);
    return;
  }
  // Placed after the tunables are read, since the layout may have changed 躲藏位置.
  _恐龙->set_position(躲藏位置);
  _藏好();
  _恐龙->play(kAnim偷懒);
  // Off already if 禁用 ran before the node was ready.
  if (_启用) _开始探头();
}

void 彩蛋恐龙::_藏好() {
  _露着 = false;
  _可点 = false;
  if (_恐龙 && 躲藏时隐身) _恐龙->hide();
}

std::shared_ptr<eng::Tween> 彩蛋恐龙::_换动画() {
  if (_动画) _动画->kill();
  _动画 = create_tween();
  return _动画;
}

void 彩蛋恐龙::_滑到(Vec2 点, std::function<void()> 到了) {
  if (!_恐龙) return;
  auto t = _换动画();
  t->tween_property(_恐龙, Prop::position, 点, 探头时长).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_callback(std::move(到了));
}

// ------------------------------------------------------------------ peeking

void 彩蛋恐龙::_开始探头() { _探一轮(++_演出号); }

// Each start takes a new number; a round that sees another number is stale.
void 彩蛋恐龙::_探一轮(uint64_t 号) {
  eng::SceneTree* t = tree();
  if (!t || !_恐龙) return;
  // With the default 7.0 the wait is 4.2 to 9.8 seconds; the stay outside (default 5.0) varies
  // between 3.5 and 6.5.
  t->after(this, _随机.real(探出间隔 * 0.6, 探出间隔 * 1.4), [this, 号] {
    if (号 != _演出号) return;
    _露着 = true;
    _恐龙->show();
    _恐龙->play(kAnim偷懒);
    _滑到(露出位置, [this, 号] {
      if (号 != _演出号) return;
      // Tappable from the end of the slide out until the slide back begins.
      _可点 = true;
      tree()->after(this, _随机.real(露头时长 * 0.7, 露头时长 * 1.3), [this, 号] {
        if (号 != _演出号) return;
        _可点 = false;
        _滑到(躲藏位置, [this, 号] {
          if (号 != _演出号) return;
          _藏好();
          _探一轮(号);
        });
      });
    });
  });
}

// -------------------------------------------------------------------- a hit

void 彩蛋恐龙::gui_input(const eng::InputEvent& e) {
  if (!_点按.处理(e)) return;
  if (!_启用 || !_可点 || _挨打中 || !_恐龙) return;
  // With the sprite at the default 露出位置 {146, 144} the box spans 110 to 182 across and 99 to 171
  // down.
  Vec2 框 = _恐龙->position() + 点框偏;
  if (e.position.x < 框.x || e.position.y < 框.y || e.position.x > 框.x + 点框边 ||
      e.position.y > 框.y + 点框边)
    return;
  accept_event();
  挨一下();
}

void 彩蛋恐龙::挨一下() {
  if (_挨打中 || !_恐龙) return;
  _挨打中 = true;
  // Makes the timers of the current peek stale, so they cannot send the sprite home in the middle
  // of the hit.
  uint64_t 号 = ++_演出号;
  _可点 = false;
  _恐龙->set_animation(kAnim被击打);
  _恐龙->restart();
  if (_挨打音效) {
    _挨打音效->set_pitch_scale(static_cast<float>(_随机.real(0.95, 1.12)));
    _挨打音效->play();
  }
  // The hop returns to wherever the sprite stood, as a direct call can catch it in mid-slide.
  Vec2 原 = _恐龙->position();
  auto hop = _换动画();
  hop->tween_property(_恐龙, Prop::position, 原 + kHop, kHop起)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  hop->tween_property(_恐龙, Prop::position, 原, kHop落).set_trans(Trans::back).set_ease(Ease::in);
  eng::SceneTree* t = tree();
  if (!t) return;
  t->after(this, 掉币延迟, [this, 号] {
    // If 重来 or 禁用 comes within the delay, the number no longer matches and the hit pays nothing.
    if (号 == _演出号 && _恐龙) 被敲中.emit(_恐龙->global_position());
  });
  t->after(this, _恐龙->animation_length(), [this, 号] {
    if (号 != _演出号) return;
    _恐龙->play(kAnim偷懒);
    _滑到(躲藏位置, [this, 号] {
      if (号 != _演出号) return;
      _藏好();
      _挨打中 = false;
      tree()->after(this, 挨打后躲多久, [this, 号] {
        if (号 == _演出号 && _启用) _开始探头();
      });
    });
  });
}

// --------------------------------------------------------- on and off

void 彩蛋恐龙::禁用() {
  ++_演出号;
  _启用 = false;
  _挨打中 = false;
  if (_动画) _动画->kill();
  if (_恐龙) _恐龙->set_position(躲藏位置);
  _藏好();
  // _藏好 hides it only when 躲藏时隐身 is set; switched off, it has to vanish either way.
  if (_恐龙) _恐龙->hide();
  set_mouse_filter(eng::MouseFilter::ignore);
}

void 彩蛋恐龙::重来() {
  if (!_恐龙) return;
  ++_演出号;
  _挨打中 = false;
  if (_动画) _动画->kill();
  _恐龙->set_position(躲藏位置);
  _恐龙->play(kAnim偷懒);
  _藏好();
  if (_启用 && is_inside_tree()) _开始探头();
}

void 彩蛋恐龙::启用() {
  if (!_恐龙) return;
  bool 已开 = _启用 && is_inside_tree();
  _启用 = true;
  set_mouse_filter(eng::MouseFilter::pass);
  // Called again while on (a reload of the background): the round in progress goes on.
  if (!已开) _开始探头();
}
