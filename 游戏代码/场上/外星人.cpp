/*
 * Flies a ship in, lets it shoot at rocks and sends it off again. 设置 starts the entry flight, and
 * from its end on each step schedules the next: _打第 picks a rock and fires, _等 waits out the beam
 * and the gap, and _飞走 closes the run when the shots are used up or no target turns up. Beam,
 * flash and ring are separate nodes on the field that free themselves, while _落下 deals the damage
 * on its own timer. _还在场上 guards the delayed steps, so a ship taken off the field stops shooting.
 */
#include "游戏代码/场上/外星人.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "游戏代码/场上/石头.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color 紫{0.62f, 0.28f, 1.0f, 1};
constexpr Color 深紫{0.42f, 0.1f, 0.85f, 1};
constexpr Color 淡紫{0.86f, 0.72f, 1.0f, 1};
constexpr Color 白{1, 1, 1, 1};
// Over-bright, mostly in blue: what lies above 1 is added on top, so the
// light glows on a dark floor while the violet keeps its hue on a bright one.
constexpr Color 亮光{1.2f, 1.15f, 1.6f, 1};

// White at the heart, violet around, fading to nothing at the rim.
const eng::TextureRef& 闪光贴图() {
  // Built on the first call and shared by later flashes, so a shot doesn't generate a new
  // gradient.
  static const eng::TextureRef 图 = [] {
    const eng::GradientStop 段[] = {{0.0f, {1, 1, 1, 1}},
                                    {0.22f, {0.96f, 0.88f, 1, 0.95f}},
                                    {0.55f, {0.7f, 0.36f, 1, 0.55f}},
                                    {1.0f, {0.6f, 0.25f, 1, 0}}};
    return eng::make_radial_gradient(96, 段);
  }();
  return 图;
}

const eng::TextureRef& 引擎光贴图() {
  static const eng::TextureRef 图 = [] {
    const eng::GradientStop 段[] = {{0.0f, {0.95f, 0.82f, 1, 0.95f}},
                                    {0.45f, {0.68f, 0.32f, 1, 0.6f}},
                                    {1.0f, {0.55f, 0.2f, 0.95f, 0}}};
    return eng::make_radial_gradient(64, 段);
  }();
  return 图;
}

// The beam along +x, `宽` across: a deep violet rim that holds on a bright
// floor, lavender light inside and a white core.
void 画光束(eng::Canvas& cv, float 长, float 宽) {
  // Seven stops bound six bands, and 分 and 色 must stay the same length. Each band is two triangles
  // with a colour per corner, so neighbouring bands meet in the same colour; at width 100 the
  // white core lies at y = 50.
  const float 分[] = {0, 0.12f, 0.32f, 0.5f, 0.68f, 0.88f, 1};
  const Color 色[] = {深紫.with_alpha(0.15f), 深紫, 淡紫, 白, 淡紫, 深紫, 深紫.with_alpha(0.15f)};
  constexpr int 段数 = 6;
  std::array<Vec2, 段数 * 6> 点;
  std::array<Color, 段数 * 6> 颜色;
  for (int i = 0; i < 段数; ++i) {
    float y0 = 分[i] * 宽, y1 = 分[i + 1] * 宽;
    const Vec2 四[] = {{0, y0}, {长, y0}, {长, y1}, {0, y1}};
    const Color 四色[] = {色[i], 色[i], 色[i + 1], 色[i + 1]};
    const int 序[] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
      点[i * 6 + k] = 四[序[k]];
      颜色[i * 6 + k] = 四色[序[k]];
    }
  }
  cv.draw_triangles(点, 颜色);
}

// The strike radius: a faint disc inside a violet rim with a white line.
void 画光圈(eng::Canvas& cv, Vec2 中, float 半径) {
  constexpr float 圈 = 2 * static_cast<float>(eng::kPi);
  cv.draw_circle(中, 半径, 紫.with_alpha(0.16f));
  cv.draw_arc(中, 半径 - 4, 0, 圈, 96, 深紫.with_alpha(0.9f), 7);
  cv.draw_arc(中, 半径 - 4, 0, 圈, 96, 白.with_alpha(0.95f), 2.5f);
}

// Call this last on a tween: the callback is chained behind the steps already added. The weak
// handle covers a node that was freed sooner, for instance along with the field.
void 用完就走(const std::shared_ptr<eng::Tween>& t, eng::Node* n) {
  t->chain().tween_callback([w = n->weak()] {
    if (w) w->queue_free();
  });
}
}  // namespace

Vec2 外星人::节点大小(const eng::Node* 元素) {
  if (auto* c = dynamic_cast<const eng::Control*>(元素)) return c->size();
  return {};
}

void 外星人::on_ready() {
  add_to_group("外星人");
  // A size from the layout wins. This has to come before the pivot is taken from the size below.
  if (size() == Vec2{}) set_size(机体尺寸);
  eng::ignore_pointer_deep(this);
  _机体 = get<eng::TextureRect>("机体");
  _引擎光 = get<eng::TextureRect>("引擎光");
  if (!_机体) eng::log::warn("外星人: 布局里没有「机体」图");
  if (_引擎光) {
    // A texture set in the layout is kept; the gradient is only the fallback. The centred pivot
    // lets the glow swell evenly while the ship bobs.
    if (!_引擎光->texture()) _引擎光->set_texture(引擎光贴图());
    _引擎光->set_pivot(_引擎光->size() * 0.5f);
  }
  // It materialises: a quick fade and a small pop.
  set_pivot(size() * 0.5f);
  set_modulate(modulate().with_alpha(0));
  set_scale({0.86f, 0.86f});
  // Touches only alpha and scale, so it can run alongside the entry flight from 设置, which moves
  // position and rotation.
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.18);
  t->tween_property(this, Prop::scale, Vec2{1, 1}, 0.3).set_trans(Trans::back).set_ease(Ease::out);
}

// Works once, and only with a parent: a call before the ship is added returns without marking it
// as set, so it can be repeated. Strength is raised to at least 1 and radius to at least 10.
void 外星人::设置(Vec2 入场, Vec2 悬停, Vec2 出场, int64_t 力度, double 半径) {
  if (_设好了 || !parent()) return;
  _设好了 = true;
  _入场 = 入场;
  _悬停 = 悬停;
  _出场 = 出场;
  _力度 = std::max<int64_t>(力度, 1);
  _半径 = std::max(半径, 10.0);
  _场 = parent()->weak();
  set_position(入场);

  // Fly in, leaning into the way it goes and settling back level.
  float 歪 = eng::deg_to_rad_f(悬停.x >= 入场.x ? 飞入歪斜 : -飞入歪斜);
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(this, Prop::position, 悬停, 飞入时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(this, Prop::rotation, 歪, 飞入时长 * 0.4)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  // The two rotation tweens share one parallel group; the delay makes this one start as the lean
  // ends, and both finish with the flight (40% + 60%).
  t->tween_property(this, Prop::rotation, 0.0, 飞入时长 * 0.6)
      .set_delay(飞入时长 * 0.4)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  t->chain().tween_callback([this] {
    if (!_还在场上()) return;
    _浮起来();
    _打第(1);
  });
}

// Being in some tree is not enough: the parent must still be the field remembered in 设置, so a ship
// moved elsewhere counts as gone.
bool 外星人::_还在场上() const {
  return is_inside_tree() && !is_queued_for_deletion() && _场 && parent() == _场.get();
}

void 外星人::_等(double 秒, std::function<void()> 接着) {
  eng::SceneTree* t = tree();
  if (!t) return;
  // The check is repeated when the time is up, since the ship may have left meanwhile. In that
  // case 接着 is dropped and nothing further is scheduled.
  t->after(this, 秒, [this, 接着 = std::move(接着)] {
    if (_还在场上()) 接着();
  });
}

void 外星人::_浮起来() {
  // A slow bob; the engine swells as the ship rises.
  _浮动 = create_tween();
  _浮动->set_loops(0);
  double 半周 = 浮周期 / 2;
  // Both half-waves aim at fixed heights derived from _悬停, so the bob can't drift however long it
  // runs.
  _浮动->tween_property(this, Prop::position_y, _悬停.y - 浮幅, 半周)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  if (_引擎光)
    _浮动->parallel()
        .tween_property(_引擎光, Prop::scale, Vec2{1.14f, 1.14f}, 半周)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
  _浮动->tween_property(this, Prop::position_y, _悬停.y, 半周)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  if (_引擎光)
    _浮动->parallel()
        .tween_property(_引擎光, Prop::scale, Vec2{1, 1}, 半周)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
}

// 道 counts tries, not hits: if the first finds no rock, the second is already number 2, and an
// empty second try ends the run. The gap starts only after the beam time has passed.
void 外星人::_打第(int 道) {
  if (!_还在场上()) return;
  石头* 目标 = _挑目标();
  if (!目标) {
    // Nothing to shoot: a first try looks once more, a later one ends the run.
    if (道 > 1) return _飞走();
    return _等(激光间隔, [this, 道] { _打第(道 + 1); });
  }
  _开火(目标);
  _等(激光时长, [this, 道] {
    if (道 >= 激光道数) return _飞走();
    _等(激光间隔, [this, 道] { _打第(道 + 1); });
  });
}

// Looks at the direct children of the field; rocks that are broken, leaving or out of the group
// are left out.
std::vector<石头*> 外星人::_场上石头() const {
  std::vector<石头*> 出;
  eng::Node* 场 = _场.get();
  if (!场) return 出;
  for (eng::Node* c : 场->children())
    if (auto* s = dynamic_cast<石头*>(c);
        s && s->is_in_group("石头") && !s->is_queued_for_deletion() && !s->已碎())
      出.push_back(s);
  return 出;
}

// Picks at random among the rocks not aimed at before, from the hard ones if there are any. With
// hard rocks A and B and a soft C, the first two shots take A and B in either order and the third
// takes C. The choice is remembered at once, so a rock that survives isn't aimed at twice.
石头* 外星人::_挑目标() {
  std::vector<石头*> 全, 硬;
  for (石头* s : _场上石头()) {
    bool 打过 = std::any_of(_打过.begin(), _打过.end(),
                            [s](const eng::Weak<石头>& w) { return w.get() == s; });
    if (打过) continue;
    全.push_back(s);
    if (s->基础硬度 >= 硬石门槛) 硬.push_back(s);
  }
  const std::vector<石头*>& 池 = 硬.empty() ? 全 : 硬;
  if (池.empty()) return nullptr;
  石头* 选 = 池[eng::rng().index(池.size())];
  _打过.push_back(选->weak<石头>());
  return 选;
}

void 外星人::_开火(石头* 目标) {
  eng::Node* 场 = _场.get();
  if (!场 || !目标) return;
  ++_打了;
  开火.emit(目标);
  // Handlers of 开火 may have taken the ship off the field; then no light is drawn and no damage
  // follows.
  if (!_还在场上()) return;
  // Drawn on the field, not on the ship: the light stays where it struck
  // while the ship bobs and flies off. Under the ship, over the rocks.
  Vec2 起 = 场->to_local(to_global({size().x * 0.5f, size().y * 0.62f}));
  // A target outside the tree leaves start and end equal, and the minimum of 8 below still gives
  // the beam a length.
  Vec2 终 = 目标 && 目标->is_inside_tree() ? 场->to_local(目标->中心点()) : 起;
  Vec2 向 = 终 - 起;
  float 长 = std::max(向.length(), 8.0f);
  float 宽 = static_cast<float>(激光宽度);

  auto 束 = std::make_unique<eng::CustomDraw>();
  束->set_name("激光");
  束->set_draw([长, 宽](eng::Canvas& cv) { 画光束(cv, 长, 宽); });
  束->set_size({长, 宽});
  // The pivot is the middle of the beam's near end, and the position is shifted up by the same
  // half width. The pivot thus sits exactly on 起, and the rotation swings the beam around the
  // muzzle.
  束->set_pivot({0, 宽 / 2});
  束->set_position(起 - Vec2{0, 宽 / 2});
  束->set_rotation(std::atan2(向.y, 向.x));
  束->set_self_modulate(亮光);
  束->set_modulate(束->modulate().with_alpha(0));
  束->set_z_index(-1);
  束->set_mouse_filter(eng::MouseFilter::ignore);
  eng::Node* 束n = 场->add(std::move(束));

  float 闪 = static_cast<float>(命中闪径);
  auto 光 = std::make_unique<eng::TextureRect>();
  光->set_name("命中闪光");
  光->set_texture(闪光贴图());
  光->set_size({闪, 闪});
  光->set_pivot({闪 / 2, 闪 / 2});
  光->set_position(终 - Vec2{闪 / 2, 闪 / 2});
  光->set_scale({0.6f, 0.6f});
  光->set_self_modulate(亮光);
  光->set_modulate(光->modulate().with_alpha(0));
  光->set_z_index(-1);
  光->set_mouse_filter(eng::MouseFilter::ignore);
  eng::Node* 光n = 场->add(std::move(光));

  float 径 = static_cast<float>(_半径);
  auto 圈 = std::make_unique<eng::CustomDraw>();
  圈->set_name("光圈");
  // 径 is captured by value because the drawing happens after this function has returned.
  圈->set_draw([径](eng::Canvas& cv) { 画光圈(cv, {径, 径}, 径); });
  圈->set_size({径 * 2, 径 * 2});
  圈->set_pivot({径, 径});
  圈->set_position(终 - Vec2{径, 径});
  // Grows from a quarter to full scale, where its radius equals the one _落下 measures with.
  圈->set_scale({0.25f, 0.25f});
  圈->set_self_modulate(亮光);
  圈->set_modulate(圈->modulate().with_alpha(0));
  圈->set_z_index(-1);
  圈->set_mouse_filter(eng::MouseFilter::ignore);
  eng::Node* 圈n = 场->add(std::move(圈));

  if (束n) {
    auto t = 束n->create_tween();
    t->tween_property(束n, Prop::modulate_a, 1.0, 0.04);
    // Fade-in, hold and fade-out add up to 激光时长: for a beam of 1 s, 0.04 + 0.38 + 0.58. The floor
    // of 0 matters only for very short beams.
    t->tween_interval(std::max(激光时长 * 0.42 - 0.04, 0.0));
    t->tween_property(束n, Prop::modulate_a, 0.0, 激光时长 * 0.58);
    用完就走(t, 束n);
  }
  if (光n) {
    auto t = 光n->create_tween();
    t->set_parallel(true);
    t->tween_property(光n, Prop::modulate_a, 1.0, 0.04);
    t->tween_property(光n, Prop::scale, Vec2{1.35f, 1.35f}, 0.22)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    // Starts after the slower of the two steps above, at 0.22 s, so the flash is gone at 0.38 s.
    t->chain().tween_property(光n, Prop::modulate_a, 0.0, 0.16);
    用完就走(t, 光n);
  }
  if (圈n) {
    auto t = 圈n->create_tween();
    t->set_parallel(true);
    t->tween_property(圈n, Prop::scale, Vec2{1, 1}, 0.26)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(圈n, Prop::modulate_a, 0.9, 0.05);
    t->chain().tween_property(圈n, Prop::modulate_a, 0.0, 0.16);
    用完就走(t, 圈n);
  }

  // The end point is passed by value: the damage lands where the beam was drawn, even if the
  // target has broken or vanished by then.
  _等(激光时长 * 落点时刻, [this, 终] { _落下(终); });
}

void 外星人::_落下(Vec2 场上点) {
  eng::Node* 场 = _场.get();
  if (!场) return;
  // Who is in range is settled first: a strike may break a rock and set off
  // others (special ores) before the next one is struck.
  std::vector<eng::Weak<石头>> 中;
  for (石头* s : _场上石头())
    if (场->to_local(s->中心点()).distance_to(场上点) <= _半径) 中.push_back(s->weak<石头>());
  // Each handle is tested again just before its strike, because an earlier strike in this loop may
  // have broken or freed that rock.
  for (auto& w : 中)
    if (w && w->is_in_group("石头") && !w->已碎() && !w->is_queued_for_deletion())
      w->敲一下(_力度, true);
}

void 外星人::_飞走() {
  if (_飞走中) return;
  _飞走中 = true;
  // The endless bob would otherwise keep writing y against the exit flight.
  if (_浮动) _浮动->kill();
  float 角 = eng::deg_to_rad_f(eng::rng().real(-飞出歪斜, 飞出歪斜));
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(this, Prop::position, _出场, 飞出时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(this, Prop::modulate_a, 0.0, 飞出时长)
      .set_trans(Trans::sine)
      .set_ease(Ease::in);
  t->tween_property(this, Prop::rotation, 角, 飞出时长)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  // Waits for all three parallel tweens, so the ship is fully faded and at _出场 before it is freed.
  t->chain().tween_callback([this] {
    if (!is_queued_for_deletion()) queue_free();
  });
}
