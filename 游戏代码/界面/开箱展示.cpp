/*
 * Builds a fixed set of child nodes once and replays them as a timed show for each prize. 播 fills
 * in the texts and picture, puts every child back to its hidden start and runs one tween chain;
 * the chain's last step opens the show to taps and starts the hint pulsing. A tap then goes
 * through gui_input to 关闭, which fades the whole control out, hides it and emits 播完了. The three
 * tween handles are kept so that a replay or a close can kill what still runs, and _开着 and _可点
 * decide whether a tap counts.
 */
#include "游戏代码/界面/开箱展示.h"

#include <cmath>
#include <numbers>

#include "engine/core/canvas.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color 幕色{0.04f, 0.03f, 0.06f, 0.82f};
constexpr Color 闪色{1.0f, 0.96f, 0.86f, 1};
constexpr Color 金{1.0f, 0.82f, 0.42f, 1};
constexpr Color 奶白{1.0f, 0.94f, 0.82f, 1};
constexpr Color 淡{0.86f, 0.79f, 0.66f, 1};
constexpr Color 描边色{0.06f, 0.04f, 0.02f, 0.95f};
constexpr int 描边 = 6;

constexpr Color 盘色{1.0f, 0.82f, 0.42f, 0.07f};
constexpr Color 光条色{1.0f, 0.88f, 0.52f, 0.13f};
constexpr Color 圈色{1.0f, 0.92f, 0.68f, 0.22f};

// Fractions of 光轮直径: with 640 the halo is 422.4 px across and the front wheel 460.8 px.
constexpr float 光晕比 = 0.66f, 前轮比 = 0.72f;

struct 行样 {
  const char* 名;
  int 字号;
  Color 色;
  float 上升;  // px the line rises while it fades in
  double 秒;
};
// Indexed by the enum 行, so the order here must match it. The hint's rise and seconds are 0
// because the intro loop stops before that row.
constexpr 行样 行样们[] = {
    {"顶行", 26, 金, 14, 0.06}, {"名字", 46, 奶白, 18, 0.1}, {"说明", 24, 淡, 12, 0.08},
    {"作用", 26, 金, 12, 0.08}, {"提示", 21, 淡, 0, 0},
};

constexpr float 度 = std::numbers::pi_v<float> / 180.0f;

// Shared by every show while one holds it: building it is the only slow part
// of opening a show, and it never changes.
eng::TextureRef 光晕图() {
  // A weak pointer, so the picture goes away with the last show that holds it and is built again
  // by the next one.
  static std::weak_ptr<eng::Texture> 留着;
  if (auto t = 留着.lock()) return t;
  const eng::GradientStop 色标[] = {
      {0.0f, {1.0f, 0.82f, 0.42f, 0.0f}},   {0.62f, {1.0f, 0.86f, 0.5f, 0.18f}},
      {0.86f, {1.0f, 0.92f, 0.68f, 0.34f}}, {0.97f, {1.0f, 0.8f, 0.45f, 0.0f}},
      {1.0f, {1.0f, 0.62f, 0.2f, 0.0f}},
  };
  auto t = eng::make_radial_gradient(256, 色标);
  留着 = t;
  return t;
}

}  // namespace

// ---------------------------------------------------------------- 光轮

光轮::光轮(int 条数, float 每帧度数, float 亮度)
    : _条数(std::max(条数, 1)), _每帧度数(每帧度数), _亮度(亮度) {
  // At least one ray is enforced above, because draw divides 360 by the count.
  set_mouse_filter(eng::MouseFilter::ignore);
  _点.resize(static_cast<size_t>(_条数) * 3);
  // All corners share one colour, so it is computed once here with the brightness already in it;
  // draw rewrites only the points.
  _色.assign(_点.size(), 光条色.with_alpha(光条色.a * _亮度));
}

void 光轮::process(double) {
  // fmod keeps the sign of its input, so a wheel turning backwards needs the added turn: from 0, a
  // step of -0.34 gives -0.34 and then 359.66.
  _角度 = std::fmod(_角度 + _每帧度数, 360.0f);
  if (_角度 < 0) _角度 += 360.0f;
  queue_redraw();
}

void 光轮::draw(eng::Canvas& canvas) {
  const float R = size().x * 0.5f;
  const Vec2 心{R, size().y * 0.5f};
  canvas.draw_circle(心, R * 0.96f, 盘色.with_alpha(盘色.a * _亮度));
  const float 每条 = 360.0f / static_cast<float>(_条数);
  for (int i = 0; i < _条数; ++i) {
    const float a0 = (_角度 + static_cast<float>(i) * 每条) * 度;
    // A ray fills 46% of its share of the circle: with 9 rays each share is 40 degrees, of which
    // 18.4 are lit and the rest is gap.
    const float a1 = a0 + 0.46f * 每条 * 度;
    Vec2* p = &_点[static_cast<size_t>(i) * 3];
    p[0] = 心;
    p[1] = {心.x + R * std::cos(a0), 心.y + R * std::sin(a0)};
    p[2] = {心.x + R * std::cos(a1), 心.y + R * std::sin(a1)};
  }
  canvas.draw_triangles(_点, _色);
  canvas.draw_arc(心, R * 0.58f, 0, 2 * std::numbers::pi_v<float>, 96,
                  圈色.with_alpha(圈色.a * _亮度), 3, true);
}

// ---------------------------------------------------------------- 开箱展示

开箱展示::开箱展示() {
  set_name("开箱展示");
  // Above toasts and coins that land on the same layer while it plays, and
  // just below the decryption window (90): a chest's show that comes while
  // the window is open waits beneath it, so the game there keeps its taps and
  // the prize is still there to see once the window closes.
  set_z_index(89);
  set_mouse_filter(eng::MouseFilter::stop);
  hide();

  auto 铺 = [](Color c, const char* 名) {
    auto r = std::make_unique<eng::ColorRect>(c);
    r->set_name(名);
    r->set_mouse_filter(eng::MouseFilter::ignore);
    r->set_anchors_preset_full_rect();
    return r;
  };
  _幕 = add(铺(幕色, "幕"));
  _闪 = add(铺(闪色, "闪"));

  // The two wheels get steps of opposite sign and so turn against each other; at 60 frames a
  // second that is 9.6 and -20.4 degrees per second.
  auto 后 = std::make_unique<光轮>(9, 0.16f, 0.5f);
  后->set_name("后光轮");
  _后轮 = add(std::move(后));

  auto 晕 = std::make_unique<eng::TextureRect>();
  晕->set_name("光晕");
  晕->set_mouse_filter(eng::MouseFilter::ignore);
  晕->set_stretch_mode(eng::StretchMode::scale);
  晕->set_texture(光晕图());
  _光晕 = add(std::move(晕));

  auto 前 = std::make_unique<光轮>(6, -0.34f, 0.42f);
  前->set_name("前光轮");
  _前轮 = add(std::move(前));

  auto 图 = std::make_unique<eng::TextureRect>();
  图->set_name("图");
  图->set_mouse_filter(eng::MouseFilter::ignore);
  图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  _图 = add(std::move(图));

  for (int i = 0; i < 行数; ++i) {
    const 行样& 样 = 行样们[i];
    auto l = std::make_unique<eng::Label>();
    l->set_name(样.名);
    l->set_font_size(样.字号);
    l->set_font_color(样.色);
    l->set_outline(描边, 描边色);
    l->set_h_align(eng::HAlign::center);
    l->set_v_align(eng::VAlign::center);
    _行[i] = add(std::move(l));
  }
  _行[顶行]->set_text("开 箱");
  _行[提示行]->set_text("点击任意处继续");
}

void 开箱展示::on_enter() {
  eng::Control::on_enter();
  _铺满();
  // The window may be resized while the show waits for its tap.
  tree()->root()->resized_signal.connect_unique(this, &开箱展示::_铺满);
}

void 开箱展示::_铺满() {
  if (eng::SceneTree* t = tree()) set_rect({{0, 0}, t->screen_size()});
}

void 开箱展示::resized() { _排版(); }

void 开箱展示::_排版() {
  const Vec2 屏 = size();
  set_pivot(屏 * 0.5f);
  const float cx = 屏.x * 0.5f;
  // Places a square box centred across the screen and on 中心高, with its pivot in the middle so that
  // the scale tweens grow it from its centre.
  auto 居中 = [cx](eng::Control* c, float 边) {
    c->set_rect({{cx - 边 * 0.5f, 中心高 - 边 * 0.5f}, {边, 边}});
    c->set_pivot({边 * 0.5f, 边 * 0.5f});
  };
  居中(_后轮, 光轮直径);
  居中(_光晕, 光轮直径 * 光晕比);
  居中(_前轮, 光轮直径 * 前轮比);
  居中(_图, 图边);
  // The remaining sink is added in, so a resize during the intro doesn't snap a rising line to its
  // end. The name line starts at 660 - 31 + 18 = 647 and comes to rest at 629.
  for (int i = 0; i < 行数; ++i)
    _行[i]->set_rect({{0, 行中[i] - 行高[i] * 0.5f + _下沉[i]}, {屏.x, 行高[i]}});
}

void 开箱展示::_转(bool 转) {
  _后轮->set_process(转);
  _前轮->set_process(转);
}

void 开箱展示::播(const 展示内容& 内容) {
  // All three must stop first: the end callback of an old closing tween would otherwise hide the
  // show that starts here.
  for (auto* t : {&_开场, &_呼吸, &_收场})
    if (*t) (*t)->kill();
  _行[名字行]->set_text(内容.名字);
  _行[说明行]->set_text(内容.说明);
  _行[作用行]->set_text(内容.作用);
  eng::TextureRef 图;
  if (!内容.贴图.empty()) {
    图 = eng::TextureCache::instance().try_get(内容.贴图);
    if (!图) eng::log::warn("[开箱] 找不到奖品图片：" + 内容.贴图);
  }
  _图->set_texture(std::move(图));

  // Set before _排版, which reads these offsets to place the lines at the bottom of their rise.
  for (int i = 0; i < 行数; ++i) _下沉[i] = 行样们[i].上升;
  _排版();
  // A close that was killed halfway leaves the control enlarged and partly transparent, so both
  // are reset here.
  set_scale({1, 1});
  set_modulate({1, 1, 1, 1});
  for (eng::Node* n : {static_cast<eng::Node*>(_幕), static_cast<eng::Node*>(_闪),
                       static_cast<eng::Node*>(_后轮), static_cast<eng::Node*>(_前轮),
                       static_cast<eng::Node*>(_光晕), static_cast<eng::Node*>(_图)})
    n->set_modulate({1, 1, 1, 0});
  for (eng::Label* l : _行) l->set_modulate({1, 1, 1, 0});
  _光晕->set_scale({0.55f, 0.55f});
  _图->set_scale({0.25f, 0.25f});
  // Forgets a press begun before this show, which could otherwise be completed by a release during
  // it.
  _点按 = {};
  show();
  _转(true);
  _开着 = true;
  _可点 = false;

  // One chain, each stage after the one before; the sum is 可点秒.
  auto t = create_tween();
  _开场 = t;
  // A stage lasts as long as its longest parallel part, which gives 0.06 + 0.3 + 0.7 + 0.5 and
  // then 0.06 + 0.1 + 0.08 + 0.08, 1.88 s in all. 可点秒 is written out by hand, so a changed
  // duration here must be changed there too.
  t->tween_property(_闪, Prop::modulate_a, 0.9, 0.06);
  t->chain().tween_property(_闪, Prop::modulate_a, 0.0, 0.22);
  t->parallel().tween_property(_幕, Prop::modulate_a, 1.0, 0.3);
  t->chain().tween_property(_后轮, Prop::modulate_a, 1.0, 0.5);
  t->parallel().tween_property(_前轮, Prop::modulate_a, 1.0, 0.62);
  t->parallel().tween_property(_光晕, Prop::modulate_a, 1.0, 0.55);
  t->parallel()
      .tween_property(_光晕, Prop::scale, Vec2{1, 1}, 0.7)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->chain().tween_property(_图, Prop::modulate_a, 1.0, 0.16);
  t->parallel()
      .tween_property(_图, Prop::scale, Vec2{1, 1}, 0.5)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  for (int i = 顶行; i <= 作用行; ++i) {
    const 行样& 样 = 行样们[i];
    eng::Label* l = _行[i];
    t->chain()
        .tween_property(l, Prop::modulate_a, 1.0, 样.秒)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    // Goes through _下沉 instead of tweening the position directly, so that _排版 knows how far the
    // line has come.
    t->parallel()
        .tween_method(
            [this, i](double 沉) {
              _下沉[i] = static_cast<float>(沉);
              _行[i]->set_position({0, 行中[i] - 行高[i] * 0.5f + _下沉[i]});
            },
            样.上升, 0.0, 样.秒)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
  }
  t->chain().tween_callback([this] {
    _可点 = true;
    _开始呼吸();
  });
}

// The hint is still at alpha 0 here, so the first leg fades it in to 0.35; later rounds swing
// between 1 and 0.35 until 关闭 or 播 kills the tween.
void 开箱展示::_开始呼吸() {
  auto t = create_tween();
  _呼吸 = t;
  t->set_loops(0);
  t->tween_property(_行[提示行], Prop::modulate_a, 0.35, 0.9).set_trans(Trans::sine);
  t->tween_property(_行[提示行], Prop::modulate_a, 1.0, 0.9).set_trans(Trans::sine);
}

void 开箱展示::gui_input(const eng::InputEvent& e) {
  // Every pointer event stops here, counted or not: nothing below may hear
  // a tap meant for the show, and taps during the intro are simply dropped.
  if (!e.is_pointer()) return;
  accept_event();
  // The recogniser is asked before _可点, so it follows presses made during the intro as well.
  if (_点按.处理(e) && _可点) 关闭();
}

void 开箱展示::关闭() {
  // Clearing both flags right after this test makes a second tap during the fade do nothing, so
  // 播完了 goes out once per show.
  if (!_开着 || !_可点) return;
  _开着 = _可点 = false;
  if (_开场) _开场->kill();
  if (_呼吸) _呼吸->kill();
  _开场.reset();
  _呼吸.reset();
  auto t = create_tween();
  _收场 = t;
  t->tween_property(this, Prop::scale, Vec2{1.06f, 1.06f}, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->parallel().tween_property(this, Prop::modulate_a, 0.0, 收场秒);
  // Runs after the longer of the two tweens, the fade of 0.18 s. Hiding comes before the reset of
  // scale and alpha, or the show would flash up again; the signal comes last, when the state is
  // already settled.
  t->chain().tween_callback([this] {
    hide();
    _转(false);
    set_scale({1, 1});
    set_modulate({1, 1, 1, 1});
    播完了.emit();
  });
}
