/*
 * Drops a bomb, burns its fuse and blows it up, each stage starting the next. 设置 tweens the node
 * down, the chained callback runs _落地, and a tree timer ends the fuse in _炸开, which emits 爆炸 and
 * sets a second timer to free the node. 设置 relies on the size taken in on_ready. Without the body
 * picture its animations are skipped, but fuse, fireball and signal still run.
 */
#include "游戏代码/场上/炸弹.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color 亮色{1.0f, 1.0f, 0.94f, 1};
constexpr Color 红热{1.0f, 0.6f, 0.4f, 1};

// Pale yellow at the heart, orange further out, red-orange gone at the rim.
const eng::TextureRef& 火球贴图() {
  // Built on first use and shared by every bomb; _放火球 stretches it to the blast's width.
  static const eng::TextureRef 图 = [] {
    const eng::GradientStop 段[] = {{0.0f, {1.0f, 0.98f, 0.84f, 0.95f}},
                                    {0.42f, {1.0f, 0.72f, 0.24f, 0.72f}},
                                    {1.0f, {1.0f, 0.34f, 0.06f, 0}}};
    return eng::make_radial_gradient(128, 段);
  }();
  return 图;
}
}  // namespace

void 炸弹::on_ready() {
  eng::ignore_pointer_deep(this);
  _弹体 = get<eng::TextureRect>("弹体");
  if (!_弹体) {
    eng::log::warn("炸弹: 布局里没有「弹体」图");
    return;
  }
  // The node takes the body's size, so size() * 0.5 is the body's middle for both 设置 and _放火球.
  set_size(_弹体->size());
  _弹体->set_position({0, 0});
  _弹体->set_pivot(_弹体->size() * 0.5f);
}

void 炸弹::设置(Vec2 中心, double 半径, int64_t 力度, double 引信) {
  // A call without a parent leaves _设好了 unset, so a later one can still start the bomb.
  if (_设好了 || !parent()) return;
  _设好了 = true;
  _中心 = 中心;
  _半径 = std::max(半径, 1.0);
  _力度 = std::max<int64_t>(力度, 1);
  _引信 = 引信;
  _场 = parent()->weak();

  Vec2 半 = size() * 0.5f;
  // With a 60 by 60 body and 中心 (200, 300) it falls from (170, 200) to (170, 270).
  set_position(中心 - 半 - Vec2{0, static_cast<float>(落下高度)});
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(this, Prop::position, 中心 - 半, 落下时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  if (_弹体) {
    _弹体->set_rotation(eng::deg_to_rad_f(落下歪斜));
    t->tween_property(_弹体, Prop::rotation, 0.0, 落下时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
  }
  t->chain().tween_callback([this] {
    if (_还在场上()) _落地();
  });
}

bool 炸弹::_还在场上() const {
  return is_inside_tree() && !is_queued_for_deletion() && _场 && parent() == _场.get();
}

void 炸弹::_落地() {
  if (_弹体) {
    auto t = _弹体->create_tween();
    t->tween_property(_弹体, Prop::scale, Vec2{1.22f, 0.78f}, 0.06)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(_弹体, Prop::scale, Vec2{1, 1}, 0.28)
        .set_trans(Trans::elastic)
        .set_ease(Ease::out);
  }
  // The fuse burns from the landing: by default the blast comes 0.26 + 0.8 = 1.06 s after 设置.
  _点引信(std::max(_引信, 最短引信));
}

void 炸弹::_点引信(double 秒) {
  if (_弹体) {
    _闪 = _弹体->create_tween();
    _闪->set_loops(0);
    _闪->tween_property(_弹体, Prop::modulate, 亮色, 闪时长);
    _闪->tween_property(_弹体, Prop::modulate, 红热, 闪时长);
    _抖 = _弹体->create_tween();
    _抖->set_loops(0);
    _抖->tween_property(_弹体, Prop::rotation, eng::deg_to_rad_f(抖角), 抖时长);
    _抖->tween_property(_弹体, Prop::rotation, eng::deg_to_rad_f(-抖角), 抖时长);
  }
  if (eng::SceneTree* t = tree())
    t->after(this, 秒, [this] {
      // Stopped before _炸开, whose fade and brightening use the same modulate as the flicker.
      if (_闪) _闪->kill();
      if (_抖) _抖->kill();
      if (_还在场上()) _炸开();
    });
}

void 炸弹::_炸开() {
  if (_炸了) return;
  _炸了 = true;
  if (_弹体) {
    _弹体->set_modulate(亮色);
    auto t = _弹体->create_tween();
    t->set_parallel(true);
    t->tween_property(_弹体, Prop::scale, Vec2{1.7f, 1.7f}, 0.18)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(_弹体, Prop::modulate_a, 0.0, 0.18)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
  }
  _放火球();
  // A listener may free the bomb, so the weak handle is checked before any member is used again.
  auto 自己 = weak();
  爆炸.emit(_中心, _半径, _力度);
  if (!自己 || !tree()) return;
  // The wait of 0.5 s outlasts the 0.42 s fireball, a child that would vanish with the node.
  tree()->after(this, 炸后停留, [this] {
    if (!is_queued_for_deletion()) queue_free();
  });
}

void 炸弹::_放火球() {
  float 径 = static_cast<float>(_半径) * 2;
  auto 球 = std::make_unique<eng::TextureRect>();
  球->set_name("火球");
  球->set_texture(火球贴图());
  球->set_stretch_mode(eng::StretchMode::scale);
  球->set_mouse_filter(eng::MouseFilter::ignore);
  球->set_size({径, 径});
  球->set_pivot({径 / 2, 径 / 2});
  // Centred on the body: radius 90 on a 60 wide node gives 30 - 90 = -60.
  球->set_position(size() * 0.5f - Vec2{径 / 2, 径 / 2});
  球->set_scale({0.16f, 0.16f});
  eng::Node* 球n = add(std::move(球));
  if (!球n) return;
  auto t = 球n->create_tween();
  t->set_parallel(true);
  t->tween_property(球n, Prop::scale, Vec2{1, 1}, 火球时长)
      .set_trans(Trans::quart)
      .set_ease(Ease::out);
  t->tween_property(球n, Prop::modulate_a, 0.0, 火球时长).set_trans(Trans::quad).set_ease(Ease::in);
  t->chain().tween_callback([w = 球n->weak()] {
    if (w) w->queue_free();
  });
}
