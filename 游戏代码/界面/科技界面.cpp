/*
 * Draws the tech tree as a map that can be panned and zoomed, with a detail card for the selected
 * node. 科技表 supplies the rows, positions and rules; the screen holds pointers to the owned set and
 * talent levels and never changes them, but emits 请求解锁 or 请求升级. A state change goes through _重画,
 * which updates the nodes first, then the connectors, which depend on node visibility, and then an
 * open card. Pointer input goes through _树区输入 to a tap, a pan or a zoom, and each move ends in
 * _设位置, which clamps and culls.
 */
#include "游戏代码/界面/科技界面.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/界面/部件/详情卡.h"
#include "游戏代码/界面/返回层.h"
#include "游戏代码/规则/数字格式.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShort{2.0f, 0.9f, 0.85f, 1};  // over-bright red: can't pay
constexpr Color 金底{0.97f, 0.76f, 0.3f, 1};
constexpr Color 灰底{0.3f, 0.26f, 0.22f, 1};
constexpr Color 浅棕底{0.62f, 0.47f, 0.28f, 1};
constexpr Color 深棕底{0.34f, 0.27f, 0.19f, 1};
constexpr Color 钮边{0.16f, 0.09f, 0.03f, 1};
constexpr Color 锁金{1.0f, 0.87f, 0.46f, 1};
constexpr Color 名色{1, 0.97f, 0.9f, 1};
constexpr Color 锁灰{0.7f, 0.66f, 0.62f, 0.9f};
constexpr Color 环色{1.0f, 0.8f, 0.32f, 1};
constexpr Color 闪色{1.6f, 1.5f, 1.1f, 1};
constexpr Color 描边{0.12f, 0.07f, 0.02f, 0.95f};
constexpr Color 线边{0.2f, 0.12f, 0.05f, 0.9f};
constexpr Color 线亮{1.0f, 0.83f, 0.35f, 1};
constexpr Color 线暗{0.42f, 0.33f, 0.22f, 1};
// Drawn over the 22 px outline, the 12 px line leaves 5 px of border on each side.
constexpr float 线边宽 = 22, 线宽 = 12;

constexpr std::string_view 金币图路径 = "游戏图片/资源图片/金币.png";
constexpr std::string_view 助手图标 = "图标助手";
constexpr std::string_view 石头图标 = "图标石头";
constexpr std::string_view 副标题 = "点一下科技，小窗会告诉你它有什么用 · 解锁后永久生效";

std::string 短(int64_t v) { return 数字格式::短(v); }

// One disc picture for every button face and rim, tinted as it is drawn:
// quads that batch together cost a fraction of tessellated circles, and a
// face a little lighter in the middle reads as raised.
const eng::TextureRef& 圆盘() {
  // Built on the first call and kept from then on, so all nodes draw with the same texture.
  static const eng::TextureRef 盘 = [] {
    const eng::GradientStop 层[] = {{0.0f, {1, 1, 1, 1}},
                                    {0.7f, {0.94f, 0.94f, 0.94f, 1}},
                                    {0.97f, {0.84f, 0.84f, 0.84f, 1}},
                                    {0.985f, {0.84f, 0.84f, 0.84f, 1}},
                                    {1.0f, {0.84f, 0.84f, 0.84f, 0}}};
    // The alpha falls only over the last 1.5% of the radius, which softens the edge without a
    // visible halo.
    return eng::make_radial_gradient(192, 层);
  }();
  return 盘;
}

// A flat disc with a soft edge: the round ends of the connectors.
const eng::TextureRef& 平盘() {
  static const eng::TextureRef 盘 = [] {
    const eng::GradientStop 层[] = {
        {0.0f, {1, 1, 1, 1}}, {0.95f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    return eng::make_radial_gradient(64, 层);
  }();
  return 盘;
}

// The round face of a node: hit only inside its circle, so the corners of
// neighbouring boxes never steal a tap.
class 节点钮 : public eng::Control {
 public:
  节点钮() { set_mouse_filter(eng::MouseFilter::pass); }
  const char* type_name() const override { return "节点钮"; }
  bool has_point(Vec2 local) const override {
    Vec2 c = size() * 0.5f;
    return local.distance_to(c) <= size().x * 0.5f;
  }
  void draw(eng::Canvas& cv) override {
    Vec2 c = size() * 0.5f;
    // Drawn before the face, so the rim and face cover its middle and only the outer part shows.
    if (选中) {
      constexpr float r = 科技节点::环径 * 0.5f;
      cv.draw_circle(c, r, Color{1.0f, 0.78f, 0.3f, 0.28f});
      cv.draw_arc(c, r - 3, 0, static_cast<float>(2 * eng::kPi), 48, 环色, 6);
    }
    const eng::TextureRef& 盘 = 圆盘();
    cv.draw_texture(盘, local_rect(), {}, 钮边);
    Color f = is_hovered() ? 底色.lightened(0.1f) : 底色;
    // The face is 4 px smaller on each side than the disc in 钮边 under it, and that difference is
    // the visible rim.
    cv.draw_texture(盘, local_rect().grown(-4), {}, f);
  }
  Color 底色 = 深棕底;
  bool 选中 = false;  // the warm ring around it
};

using 控件::框;

std::unique_ptr<eng::Label> 字(std::string 名, int 字号, Color 色, int 描边宽 = 0) {
  return 控件::字(std::move(名), 字号, 色, 描边宽, 描边);
}

std::unique_ptr<eng::TextureRect> 图片(std::string 名, eng::Rect2 r) {
  auto t = std::make_unique<eng::TextureRect>();
  t->set_name(std::move(名));
  t->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  t->set_mouse_filter(eng::MouseFilter::ignore);
  t->set_rect(r);
  return t;
}

}  // namespace

// ================================================================ node

科技节点::科技节点() {
  set_mouse_filter(eng::MouseFilter::ignore);
  set_size(尺寸);
  set_pivot(尺寸 * 0.5f);
}

// Creates the children once from a table row. It has to run before 刷新, 设显示 or the animations,
// which use _钮, _体, _锁 and _图标 without a null test.
void 科技节点::搭建(const 科技表::节点& 行, eng::TextureRef 金币图) {
  _id = std::string(行.id);
  set_name(_id);
  _花费 = 行.cost;
  _天赋 = 行.talent;
  const float 钮左 = (尺寸.x - 直径) * 0.5f;

  auto 钮 = std::make_unique<节点钮>();
  钮->set_name("按钮");
  钮->set_rect({钮左, 0, 直径, 直径});
  钮->set_pivot({直径 * 0.5f, 直径 * 0.5f});
  _钮 = add(std::move(钮));
  // Name and price over the button: a bouncing face never hides them.
  auto 体 = std::make_unique<eng::Control>();
  体->set_name("文字");
  体->set_mouse_filter(eng::MouseFilter::ignore);
  体->set_size(尺寸);
  _体 = add(std::move(体));

  std::string_view 键 = 行.icon;
  // A row whose icon key has no picture falls back to a general one, chosen by whether it is a
  // talent.
  if (科技表::图标路径(键).empty()) 键 = 行.talent ? 助手图标 : 石头图标;
  float 边 = 行.talent ? 52.f : 58.f;
  // Talents carry a level text in the lower part of the button, so their icon is smaller and it
  // and the lock sit 9 px higher.
  float 抬 = 行.talent ? 9.f : 0.f;
  auto 标 = 图片("图标", {(直径 - 边) * 0.5f, (直径 - 边) * 0.5f - 抬, 边, 边});
  标->set_texture_path(科技表::图标路径(键));
  // The assistant's picture is a sheet of animation frames: its first cell.
  if (键 == 助手图标) 标->region = {0, 0, 24, 24};
  _图标 = _钮->add(std::move(标));

  if (行.talent) {
    auto 级 = 字("等级", 18, Color{1, 0.96f, 0.88f, 1}, 4);
    级->set_h_align(eng::HAlign::center);
    级->set_rect({0, 64, 直径, 24});
    _级 = _钮->add(std::move(级));
  }

  // The lock's resting place is remembered because the unlock animation moves it away and _复位锁 has
  // to bring it back.
  _锁位 = {(直径 - 50) * 0.5f, (直径 - 59) * 0.5f - 抬};
  auto 锁 = 图片("锁", {_锁位, {50, 59}});
  锁->set_texture_path(科技表::锁图);
  锁->set_pivot({25, 29.5f});
  _锁 = _钮->add(std::move(锁));

  // Larger than the other node texts and ringed darker: at the fitted zoom a
  // name is about 14 px, and a locked one is drawn at 0.55.
  auto 名 = 字("名字", 22, 名色, 5);
  名->set_text(std::string(行.name));
  名->set_h_align(eng::HAlign::center);
  名->set_rect({-20, 100, 尺寸.x + 40, 30});
  _名 = _体->add(std::move(名));

  auto 行框 = std::make_unique<eng::Control>();
  行框->set_name("价格");
  行框->set_mouse_filter(eng::MouseFilter::ignore);
  行框->set_rect({0, 132, 尺寸.x, 32});
  _价行 = _体->add(std::move(行框));
  auto 币 = 图片("金币", {0, 4, 24, 24});
  币->set_texture(std::move(金币图));
  _币 = _价行->add(std::move(币));
  auto 价 = 字("数", 22, kWhite, 4);
  价->set_v_align(eng::VAlign::center);
  _价 = _价行->add(std::move(价));

  // Shares the space of the price row; 刷新 shows this text only in the case where it hides the
  // price.
  auto 未 = 字("未实装", 18, Color{0.72f, 0.68f, 0.62f, 1}, 3);
  未->set_text("未实装");
  未->set_h_align(eng::HAlign::center);
  未->set_rect({0, 134, 尺寸.x, 28});
  未->hide();
  _未实装 = _体->add(std::move(未));
}

void 科技节点::设原位(Vec2 p) {
  // A running shake aims at fixed positions around the old place and would pull the node back
  // there.
  if (auto t = _抖动画.lock()) t->kill();
  _原位 = p;
  set_position(p);
}

// The cast holds because 搭建 is what sets _钮, and it puts a 节点钮 there.
eng::Color 科技节点::按钮底色() const { return static_cast<节点钮*>(_钮)->底色; }

bool 科技节点::有环() const { return static_cast<节点钮*>(_钮)->选中; }

// Hides the two children and not the node itself. The node's own visible() thus keeps meaning that
// it belongs to the shown tree, which 包围盒 and the connectors rely on, while this switch serves
// culling.
void 科技节点::设显示(bool on) {
  _钮->set_visible(on);
  _体->set_visible(on);
}

bool 科技节点::按钮含(Vec2 global) const {
  return is_visible_in_tree() && _钮->has_point(_钮->to_local(global));
}

void 科技节点::刷新(bool 拥有, bool 前置满足, int64_t 金币, bool 实装, bool 选中, int 等级,
                    int 上限) {
  // A negative level marks a row that isn't a talent. For talents the level decides ownership and
  // the passed 拥有 is overwritten: level 0 of 5 reads 0/5 and counts as not owned.
  bool 天赋 = 等级 >= 0;
  bool 满级 = 天赋 && 等级 >= 上限;
  if (天赋) 拥有 = 等级 > 0;
  if (_级) {
    _级->set_visible(天赋);
    if (满级) {
      _级->set_text("满级");
      _级->set_font_color(金底);
    } else {
      _级->set_text(std::to_string(std::max(等级, 0)) + "/" + std::to_string(上限));
      _级->set_font_color(Color{1, 0.96f, 0.88f, 1});
    }
  }
  bool 买得起 = 实装 && !拥有 && 前置满足 && 金币 >= _花费;
  // While the lock flies off, its visibility and tint belong to that animation; setting them here
  // would cut it short.
  if (!_锁飞走中) {
    bool 显锁 = 实装 && !拥有;
    _锁->set_visible(显锁);
    if (显锁) _锁->set_modulate(买得起 ? 锁金 : 锁灰);
    // Nudges only on the change from not affordable to affordable, and not on the first refresh,
    // when there is no earlier state to compare with.
    if (显锁 && 买得起 && !_买得起 && _刷新过) _锁摆一下();
  }
  static_cast<节点钮*>(_钮)->选中 = 选中;

  bool 够 = 金币 >= _花费;
  Color 底;
  float 图透 = 1;
  bool 显价 = true;
  _未实装->hide();
  // The order of the cases matters. A talent at its top level shows no price, an owned one below
  // it still does because another level can be bought, and the test for 实装 comes before those for
  // prerequisite and coins.
  if (满级) {
    底 = 金底;
    显价 = false;
  } else if (拥有) {
    底 = 金底;
    显价 = 天赋;
  } else if (!实装) {
    底 = 灰底;
    图透 = 0.32f;
    显价 = false;
    _未实装->show();
  } else if (前置满足 && 够) {
    底 = 浅棕底;
    图透 = 0.92f;
  } else {
    底 = 深棕底;
    图透 = 0.45f;
  }
  static_cast<节点钮*>(_钮)->底色 = 底;
  _图标->set_modulate(kWhite.with_alpha(图透));
  _价行->set_visible(显价);
  if (显价) {
    _价->set_text(短(_花费));
    Vec2 n = _价->natural_size();
    // Centres coin, a 4 px gap and number as one group: a number 40 px wide makes 68 px, and the
    // number starts 28 px after the coin.
    float 宽 = 24 + 4 + n.x;
    float x0 = (尺寸.x - 宽) * 0.5f;
    _币->set_position({x0, 4});
    _价->set_rect({x0 + 28, 0, n.x, 32});
    _价行->set_modulate(够 ? kWhite : kShort);
  }
  // Only the letters fade: the ring stays whole, or a faded name would sink
  // into the board.
  _名->set_font_color(名色.with_alpha(前置满足 ? 1.f : 0.55f));

  // Kept for the next call, which compares against _买得起 to notice that the price has just come
  // within reach.
  _拥有 = 拥有;
  _前置 = 前置满足;
  _买得起 = 买得起;
  _刷新过 = true;
}

// Starts a new tween in a slot after killing the one still there, so two never drive the same
// property. The slot holds a weak pointer and doesn't keep a finished tween alive.
std::shared_ptr<eng::Tween> 科技节点::_换(std::weak_ptr<eng::Tween>& 槽) {
  if (auto old = 槽.lock()) old->kill();
  auto t = create_tween();
  槽 = t;
  return t;
}

void 科技节点::按下() {
  // Press, release, bounce and unlock share the slot _钮动画, so the latest replaces whichever still
  // runs on the button's scale.
  _换(_钮动画)
      ->tween_property(_钮, Prop::scale, Vec2{0.93f, 0.93f}, 0.08)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
}

void 科技节点::松开() {
  _换(_钮动画)
      ->tween_property(_钮, Prop::scale, Vec2{1.08f, 1.08f}, 0.3)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
}

void 科技节点::弹一下() {
  _换(_钮动画)
      ->tween_property(_钮, Prop::scale, Vec2{1.12f, 1.12f}, 0.35)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
}

void 科技节点::播放解锁动画() {
  _换(_钮动画)
      ->tween_property(_钮, Prop::scale, Vec2{1.3f, 1.3f}, 0.5)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
  // The flash uses self_modulate because 刷新 sets the icon's dimming through modulate; on separate
  // properties neither overwrites the other.
  _图标->set_self_modulate(闪色);
  _换(_闪动画)->tween_property(_图标, Prop::self_modulate, kWhite, 0.35);
  // A talent that gains a further level has no lock showing, so it gets just the bounce and the
  // flash.
  if (!_锁->visible() || _锁飞走中) return;
  // While this is set, 刷新 leaves the lock alone and the other lock animations return early. If one
  // of them replaced this tween, the callback that clears the flag would not run.
  _锁飞走中 = true;
  auto t = _换(_锁动画);
  t->set_parallel(true);
  t->tween_property(_锁, Prop::scale, Vec2{1.7f, 1.7f}, 0.4)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(_锁, Prop::rotation, 0.85, 0.4).set_trans(Trans::quad).set_ease(Ease::out);
  t->tween_property(_锁, Prop::position_y, -48.0, 0.4)
      .as_relative()
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  // Delay and fade end at 0.42 s, just after the other parts at 0.4 s, so the chained callback
  // hides a lock that is already invisible.
  t->tween_property(_锁, Prop::modulate_a, 0.0, 0.3).set_delay(0.12);
  t->chain().tween_callback([this] {
    _锁->hide();
    // Done after hiding, so the jump back to the resting place isn't seen.
    _复位锁();
    _锁飞走中 = false;
  });
}

void 科技节点::_复位锁() {
  _锁->set_position(_锁位);
  _锁->set_scale({1, 1});
  _锁->set_rotation(0);
  _锁->set_modulate(kWhite);
}

void 科技节点::出现动画() {
  set_pivot(尺寸 * 0.5f);
  set_modulate(modulate().with_alpha(0));
  set_scale({0.55f, 0.55f});
  auto t = _换(_出现动画);
  t->set_parallel(true);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.2);
  t->tween_property(this, Prop::scale, Vec2{1, 1}, 0.38).set_trans(Trans::back).set_ease(Ease::out);
}

void 科技节点::抖一下() {
  // An earlier shake may be cut off away from its centre, so each one starts from the resting
  // place.
  set_position(_原位);
  auto t = _换(_抖动画);
  // Three swings of 7 px to either side and one step home make 7 steps of 0.05 s, 0.35 s together.
  for (int i = 0; i < 3; ++i) {
    t->tween_property(this, Prop::position_x, static_cast<double>(_原位.x + 7), 0.05);
    t->tween_property(this, Prop::position_x, static_cast<double>(_原位.x - 7), 0.05);
  }
  t->tween_property(this, Prop::position_x, static_cast<double>(_原位.x), 0.05);
  _锁摆一下();
}

void 科技节点::_锁摆一下() {
  if (!_锁->visible() || _锁飞走中) return;
  auto t = _换(_锁动画);
  t->tween_property(_锁, Prop::rotation, 0.24, 0.07);
  t->tween_property(_锁, Prop::rotation, -0.24, 0.09);
  t->tween_property(_锁, Prop::rotation, 0.14, 0.08);
  t->tween_property(_锁, Prop::rotation, 0.0, 0.08);
}

void 科技节点::锁入场(double 延迟) {
  if (!_锁->visible() || _锁飞走中) return;
  // Read before the alpha is zeroed, since 刷新 gives the lock a different alpha depending on
  // whether it can be afforded. The entrance therefore has to follow a refresh.
  double 透 = _锁->modulate().a;
  _锁->set_scale({1.9f, 1.9f});
  _锁->set_rotation(-0.42f);
  _锁->set_modulate(_锁->modulate().with_alpha(0));
  auto t = _换(_锁动画);
  t->set_parallel(true);
  t->tween_property(_锁, Prop::scale, Vec2{1, 1}, 0.3)
      .set_delay(延迟)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(_锁, Prop::rotation, 0.0, 0.3)
      .set_delay(延迟)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(_锁, Prop::modulate_a, 透, 0.16).set_delay(延迟);
}

// ================================================================ connectors

连线层::连线层() { set_mouse_filter(eng::MouseFilter::ignore); }

void 连线层::draw(eng::Canvas& cv) {
  // Every outline first, then the dull lines, then the lit ones: where
  // connectors meet at a node, no outline cuts across another's line and
  // the lit path stays whole on top. The round ends are discs, one per
  // end point and layer, drawn after the layer's lines so they batch.
  eng::Rect2 看 = _可见区;
  // An empty visible area means that none has been set yet, and then everything is drawn.
  bool 裁 = 看.size.x > 0 && 看.size.y > 0;
  auto 在看 = [&](const 线& l, float 宽) {
    if (!裁) return true;
    Vec2 lo{std::min(l.a.x, l.b.x), std::min(l.a.y, l.b.y)};
    Vec2 hi{std::max(l.a.x, l.b.x), std::max(l.a.y, l.b.y)};
    // A level or upright connector has a box with no height or width; growing it by the line width
    // gives it an area to test and covers the round ends.
    return eng::Rect2{lo, hi - lo}.grown(宽).intersects(看);
  };
  const eng::TextureRef& 盘 = 平盘();
  // Draws one pass: the lines that 选 picks, then their end discs. _端点 is a member so that its
  // storage is reused from pass to pass.
  auto 层 = [&](float 宽, auto 选, auto 色) {
    _端点.clear();
    Vec2 两点[2];
    for (const 线& l : _线) {
      if (!选(l) || !在看(l, 宽)) continue;
      两点[0] = l.a;
      两点[1] = l.b;
      cv.draw_polyline(两点, 色(l), 宽, false, false);
      // Connectors that meet in one node share an end point; the search keeps one disc for each
      // point and colour instead of stacking them.
      for (Vec2 p : {l.a, l.b})
        if (std::find(_端点.begin(), _端点.end(), std::pair{p, 色(l)}) == _端点.end())
          _端点.emplace_back(p, 色(l));
    }
    // The disc is 1.04 times the line width, 22.88 px for the outline, which makes up for its soft
    // edge; 0.52 is half of that and centres it.
    for (const auto& [p, c] : _端点)
      cv.draw_texture(盘, {p - Vec2{宽, 宽} * 0.52f, Vec2{宽, 宽} * 1.04f}, {}, c);
  };
  层(
      线边宽, [](const 线&) { return true; }, [](const 线&) { return 线边; });
  层(
      线宽, [](const 线& l) { return !l.亮; }, [](const 线&) { return 线暗; });
  层(
      线宽, [](const 线& l) { return l.亮; }, [](const 线&) { return 线亮; });
}

// ================================================================ screen

科技界面::科技界面() : _自有已有(科技表::默认节点()) {}
科技界面::~科技界面() = default;

科技表::树况 科技界面::_况() const { return {*_已有, *_天赋, _收起, _异化开}; }

void 科技界面::绑定(const 科技表::名集& 已有, const 科技表::等级表& 天赋) {
  // Only the addresses are kept, so both containers must outlive their use here. Nothing is
  // redrawn by this; changes in them show at the next refresh.
  _已有 = &已有;
  _天赋 = &天赋;
}

void 科技界面::on_ready() {
  _面板 = get<eng::Control>("面板");
  _树区 = get<eng::Control>("面板/树区域");
  _金币数 = get<eng::Label>("面板/顶栏/金币数");
  _提示 = get<eng::Label>("面板/提示");
  // Later code uses _面板 and _树区 without a null test, so each gets a substitute when the layout
  // lacks it.
  if (!_面板) {
    eng::log::warn("[科技] 没找到「面板」，科技树画在整屏上");
    _面板 = this;
  }
  if (!_树区) {
    eng::log::warn("[科技] 没找到「面板/树区域」，科技树铺满面板");
    auto 区 = std::make_unique<eng::Control>();
    区->set_name("树区域");
    区->set_rect(_面板->local_rect());
    _树区 = _面板->add(std::move(区), 0);
  }
  if (auto* 关 = get<eng::Button>("面板/顶栏/关闭")) 关->pressed.connect(this, [this] { 关闭(); });
  if (eng::SceneTree* t = tree()) {
    t->add_back_layer(
        this, 返回层::科技, [this] { return 开着(); }, [this] { 关闭(); });
    // The open card has a back layer of its own besides the one for the screen, so the card can be
    // put away without closing the tree.
    t->add_back_layer(
        this, 返回层::详情卡, [this] { return 开着() && 卡片开着(); }, [this] { _收卡片(); });
  }
  if (auto* 遮 = get<eng::Control>("遮罩")) {
    遮->set_mouse_filter(eng::MouseFilter::stop);
    遮->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (_遮罩点按.处理(e)) 关闭();
    });
  }
  _坐标 = 科技表::布局();
  _金币图 = eng::load_picture(金币图路径);

  _树区->set_clip_contents(true);
  _树区->set_mouse_filter(eng::MouseFilter::stop);
  _树区->gui_input_signal.connect(this, [this](const eng::InputEvent& e) { _树区输入(e); });

  auto 内容 = std::make_unique<eng::Control>();
  内容->set_name("内容");
  内容->set_mouse_filter(eng::MouseFilter::ignore);
  // _设位置, _缩放 and _裁剪 all compute with the pivot in the middle of the area, and node positions are
  // measured from that middle, so size and pivot must follow the tree area.
  内容->set_size(_树区->size());
  内容->set_pivot(_树区->size() * 0.5f);
  _内容 = _树区->add(std::move(内容));
  auto 线 = std::make_unique<连线层>();
  线->set_name("连线");
  线->set_size(_树区->size());
  _线层 = _内容->add(std::move(线));
  // One node per table row, in the same order: _重画 and _重建连线 use the same index for the row and
  // its node.
  for (const 科技表::节点& 行 : 科技表::表) {
    auto n = std::make_unique<科技节点>();
    n->搭建(行, _金币图);
    n->被点击.connect(this, [this](std::string id) { _点了节点(id); });
    _节点.push_back(_内容->add(std::move(n)));
  }
  _摆节点();
  // Size and pivot come first because the following steps read them; setting the old position
  // again at the end clamps it to the new area and renews the culling.
  _树区->resized_signal.connect(this, [this] {
    _内容->set_size(_树区->size());
    _内容->set_pivot(_树区->size() * 0.5f);
    _线层->set_size(_树区->size());
    _摆节点();
    _重建连线();
    _设位置(_内容->position());
  });

  if (auto* 顶 = get<eng::Control>("面板/顶栏")) {
    auto 副 = 字("副标题", 18, Color{0.98f, 0.86f, 0.62f, 0.9f});
    副->set_text(std::string(副标题));
    副->set_rect({28, 80, 顶->size().x - 56, 26});
    顶->add(std::move(副));
  }
  if (_提示) {
    _提示->set_h_align(eng::HAlign::center);
    _提示->set_autowrap(true);
    _提示->set_font_size(20);
    _提示->set_text("");
  }
  _建卡片();
  hide();
  _自动选中();
  // Draws a first state without recording nodes as seen; that waits for the first call of 刷新.
  _重画(false);
}

科技节点* 科技界面::节点(std::string_view id) const {
  for (科技节点* n : _节点)
    if (n->id() == id) return n;
  return nullptr;
}

void 科技界面::_摆节点() {
  // Table positions are measured from the middle of the tree and name a node's centre, so {0, 0}
  // puts a node in the middle of the area. A node without an entry lands there too.
  Vec2 K = _树区->size() * 0.5f;
  for (科技节点* n : _节点) {
    auto it = _坐标.find(n->id());
    Vec2 c = it == _坐标.end() ? Vec2{} : it->second;
    n->设原位(K + c - 科技节点::尺寸 * 0.5f);
  }
}

// ---------------------------------------------------------------- refresh

void 科技界面::刷新(int64_t 金币) {
  _金币 = 金币;
  _重画(true);
}

// Applies the present state to all nodes. 算首次 tells whether this pass may count as the first real
// one, from which newly visible nodes are noticed.
void 科技界面::_重画(bool 算首次) {
  if (_金币数) _金币数->set_text(短(_金币));
  科技表::树况 况 = _况();
  for (size_t i = 0; i < 科技表::表.size() && i < _节点.size(); ++i) {
    const 科技表::节点& 行 = 科技表::表[i];
    科技节点* n = _节点[i];
    bool 见 = 科技表::可见(况, 行);
    n->set_visible(见);
    if (!见) continue;
    std::string id(行.id);
    // Until the first counting refresh nothing is recorded, so a node that
    // only a later state shows still appears then.
    if (_见过就绪) {
      // insert reports whether the id is new, so a node plays its entrance the first time it is
      // seen and not again until 清空.
      if (_见过.insert(id).second) n->出现动画();
    } else if (算首次) {
      _见过.insert(id);
    }
    bool 前置 = 科技表::前置满足(况, 行);
    if (行.talent) {
      int L = 科技表::等级(况, 行.id);
      // The price of a talent depends on its level, and it must be set before the refresh below,
      // which compares the coins with it.
      n->设花费(科技表::天赋价格(行.id, L));
      n->刷新(L > 0, 前置, _金币, 行.done, _选中 == id, L, 科技表::天赋上限);
    } else {
      n->刷新(_已有->contains(行.id), 前置, _金币, 行.done, _选中 == id);
    }
  }
  // Comes after the loop because a connector is drawn only between nodes whose visibility has just
  // been set.
  _重建连线();
  if (卡片开着()) _填卡片();
  if (算首次) _见过就绪 = true;
}

void 科技界面::_重建连线() {
  if (!_线层) return;
  科技表::树况 况 = _况();
  Vec2 K = _树区->size() * 0.5f;
  std::vector<连线层::线> 线们;
  for (size_t i = 0; i < 科技表::表.size(); ++i) {
    const 科技表::节点& 行 = 科技表::表[i];
    // A connector needs a parent, both ends visible and a position for each; it is lit when the
    // lower node counts as owned.
    if (行.from.empty() || 行.不连线 || !_节点[i]->visible()) continue;
    科技节点* 上 = 节点(行.from);
    if (!上 || !上->visible()) continue;
    auto a = _坐标.find(行.from), b = _坐标.find(行.id);
    if (a == _坐标.end() || b == _坐标.end()) continue;
    线们.push_back({K + a->second, K + b->second, 科技表::算拥有(况, 行.id)});
  }
  _线层->重建(std::move(线们));
}

void 科技界面::_自动选中() { _选中 = 科技表::自动选中(_况(), _选中); }

void 科技界面::标记解锁(std::string_view id) {
  // The animation starts before the refresh on purpose: it marks the lock as flying, and without
  // that mark 刷新 would hide the lock at once because the node is now owned.
  if (科技节点* n = 节点(id)) n->播放解锁动画();
  _自动选中();
  刷新(_金币);
  _收卡片();
}

void 科技界面::标记升级(std::string_view id) {
  if (科技节点* n = 节点(id)) n->播放解锁动画();
}

void 科技界面::清空() {
  // With the record empty and not ready, the next 刷新 notes the visible nodes silently instead of
  // animating them all.
  _见过.clear();
  _见过就绪 = false;
  _选中.clear();
  _藏卡片();
}

void 科技界面::设异化开放(bool 开) {
  _异化开 = 开;
  _重画(false);
}

void 科技界面::设分支可见(std::string_view 分支, bool 可见) {
  if (可见) {
    if (auto it = _收起.find(分支); it != _收起.end()) _收起.erase(it);
  } else {
    // A branch in which something other than a talent is already owned isn't folded away, so
    // bought nodes stay on the map.
    bool 有已买 = false;
    for (const 科技表::节点& 行 : 科技表::表)
      有已买 |= 行.分支 == 分支 && !行.talent && _已有->contains(行.id);
    if (!有已买) _收起.insert(std::string(分支));
  }
  _重画(false);
}

// ---------------------------------------------------------------- taps and the button

bool 科技界面::_此刻可行(const 科技表::节点& 行) const {
  科技表::树况 况 = _况();
  return 行.talent ? 科技表::可练(况, 行, _金币) : 科技表::可买(况, 行, _金币);
}

void 科技界面::_点了节点(const std::string& id) {
  const 科技表::节点* 行 = 科技表::_找(id);
  if (!行) return;
  // The selection is set first, since both the refresh and the card read it. The bounce or shake
  // follows last and tells whether the node can be bought right now.
  _选中 = id;
  刷新(_金币);
  _弹出卡片();
  if (科技节点* n = 节点(id)) {
    if (_此刻可行(*行))
      n->弹一下();
    else
      n->抖一下();
  }
}

// Checks the selected row again and emits a request with the price. No coins are taken and no
// ownership changes here; that is up to whoever listens.
void 科技界面::按操作() {
  if (_选中.empty()) return;
  const 科技表::节点* 行 = 科技表::_找(_选中);
  if (!行) return;
  科技表::树况 况 = _况();
  科技节点* n = 节点(_选中);
  if (行->talent) {
    int L = 科技表::等级(况, 行->id);
    int64_t 价 = 科技表::天赋价格(行->id, L);
    if (!科技表::可练(况, *行, _金币)) {
      if (n) n->抖一下();
      // The missing amount is shown only if coins are the one obstacle: a price of 500 with 320 in
      // hand is 180 short. In the other cases the shake is the whole answer.
      if (科技表::前置满足(况, *行) && L < 科技表::天赋上限)
        _显示提示("还差 " + 短(价 - _金币) + " 金币");
      return;
    }
    请求升级.emit(_选中, 价);
    return;
  }
  if (!科技表::可买(况, *行, _金币)) {
    if (n) n->抖一下();
    // Owning the row named in 互斥 rules this one out, so no missing amount is shown for it.
    bool 被取代 = !行->互斥.empty() && _已有->contains(行->互斥);
    if (科技表::前置满足(况, *行) && !_已有->contains(行->id) && 行->done && _金币 < 行->cost &&
        !被取代)
      _显示提示("还差 " + 短(行->cost - _金币) + " 金币");
    return;
  }
  请求解锁.emit(_选中, 行->cost);
}

// ---------------------------------------------------------------- panning and zooming

float 科技界面::缩放() const { return _内容 ? _内容->scale().x : 1.f; }

// The box around the visible nodes, unscaled and measured from the middle of the tree, like the
// table's positions. It uses the nodes' own visibility, so culling doesn't shrink it, and it is
// empty when no node shows.
eng::Rect2 科技界面::包围盒() const {
  bool 有 = false;
  Vec2 lo, hi;
  for (size_t i = 0; i < _节点.size(); ++i) {
    if (!_节点[i]->visible()) continue;
    auto it = _坐标.find(_节点[i]->id());
    if (it == _坐标.end()) continue;
    Vec2 a = it->second - 科技节点::尺寸 * 0.5f, b = it->second + 科技节点::尺寸 * 0.5f;
    if (!有) {
      lo = a;
      hi = b;
      有 = true;
    } else {
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }
  }
  if (!有) return {};
  return eng::Rect2{lo, hi - lo}.grown(包围外扩);
}

Vec2 科技界面::_夹住(Vec2 p) const {
  eng::Rect2 B = 包围盒();
  if (B.size.x <= 0 || B.size.y <= 0) return p;
  float s = 缩放();
  // A point b of the tree appears at position + k + b * s. The limits keep the box's far edge at
  // least m inside the near side of the area and its near edge at least m inside the far side.
  Vec2 K = _内容->pivot(), A = _树区->size(), M = A * 留边比例;
  auto 轴 = [&](float v, float 起, float 末, float k, float a, float m) {
    // With a = 600, k = 300, m = 60, s = 1 and a box from -400 to 400, the position may run from
    // -640 to 640.
    float lo = m - k - 末 * s, hi = a - m - k - 起 * s;
    // Margins wider than the area and box allow turn the limits around; std::clamp must not be
    // called like that, so the middle is taken.
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::clamp(v, lo, hi);
  };
  return {轴(p.x, B.pos.x, B.end().x, K.x, A.x, M.x), 轴(p.y, B.pos.y, B.end().y, K.y, A.y, M.y)};
}

void 科技界面::_设位置(Vec2 p) {
  _内容->set_position(_夹住(p));
  _裁剪();
}

void 科技界面::_裁剪() {
  // What the tree area shows, in content coordinates: nodes and connectors
  // outside it are not drawn (the clip would throw them away anyway).
  float s = 缩放();
  Vec2 K = _内容->pivot(), P = _内容->position(), A = _树区->size();
  // The inverse of the drawing transform, from area to content coordinates; at scale 0.5 the view
  // covers twice the area's width and height.
  eng::Rect2 看{(Vec2{} - P - K) / s + K, A / s};
  _线层->设可见区(看);
  // Room for a bounce, a shake and a lock flying off.
  for (科技节点* n : _节点)
    n->设显示(eng::Rect2{n->原位(), 科技节点::尺寸}.grown(60).intersects(看));
}

void 科技界面::_缩放(float 倍, Vec2 焦点) {
  float 旧 = 缩放();
  float 新 = std::clamp(旧 * 倍, 最小缩放, 最大缩放);
  // At a zoom limit the clamped scale equals the old one, and there is nothing to move.
  if (std::abs(新 / 旧 - 1.f) < 1e-4f) return;
  Vec2 K = _内容->pivot(), P = _内容->position();
  // Finds the content point under the focus and then picks the position that keeps it there. With
  // k = 300, position 0, focus 400 and a zoom from 1 to 1.2, the point is 400 and the new position
  // -20. The clamp in _设位置 may still shift it near an edge.
  Vec2 点 = (焦点 - P - K) / 旧 + K;
  _内容->set_scale({新, 新});
  _设位置(焦点 - K - (点 - K) * 新);
}

void 科技界面::适配视图() {
  eng::Rect2 B = 包围盒();
  if (B.size.x <= 0 || B.size.y <= 0) return;
  Vec2 A = _树区->size();
  // A box of 1200 by 900 in an area of 600 by 600 would need 0.5 and gets 0.6, so a large tree
  // isn't shown whole but keeps readable names.
  float s = std::clamp(std::min(A.x / B.size.x, A.y / B.size.y), 0.6f, 1.0f);
  _内容->set_scale({s, s});
  // Brings the middle of the box to the middle of the area.
  _设位置(-B.center() * s);
}

科技节点* 科技界面::_按钮下(Vec2 global) const {
  // Searched from the end, so where two buttons overlap, the one added later gets the tap.
  for (auto it = _节点.rbegin(); it != _节点.rend(); ++it)
    if ((*it)->按钮含(global)) return *it;
  return nullptr;
}

void 科技界面::_树区输入(const eng::InputEvent& e) {
  // One physical press arrives as both kinds; the synthesised twin is dropped.
  if (e.emulated) return;
  Vec2 p = e.position;
  switch (e.type) {
    case eng::InputType::pinch:
      _缩放(e.factor, p);
      break;
    case eng::InputType::mouse_wheel:
      // Down is the exact inverse of up, so equal steps both ways return to the same zoom unless a
      // limit was hit.
      if (e.wheel != 0) _缩放(e.wheel > 0 ? 滚轮倍率 : 1.f / 滚轮倍率, p);
      break;
    case eng::InputType::mouse_button:
      if (e.button == eng::MouseButton::left) _起落(p, e.pressed);
      break;
    case eng::InputType::mouse_motion:
      if (_拖动) _拖到(p);
      break;
    case eng::InputType::touch_press:
      _触点.emplace_back(e.index, p);
      // When the second finger lands, the stored distance is still 0, so this call just records
      // the starting distance and centre without zooming.
      _更新捏合();
      if (_触点.size() < 2) {
        _起落(p, true);
      } else {
        // A second finger makes it a pinch: no tap and no node pressed.
        _过阈 = true;
        if (科技节点* n = _按住.get()) n->松开();
        _按住 = {};
      }
      break;
    case eng::InputType::touch_release: {
      std::erase_if(_触点, [&](const auto& t) { return t.first == e.index; });
      _更新捏合();
      if (_触点.size() == 1) {
        // Two fingers to one: the remaining finger pans from where it is
        // now, not from the lifted one, and it is no longer a tap.
        _拖动 = true;
        _过阈 = true;
        _拖起 = _拖末 = _触点.front().second;
      } else if (_触点.empty()) {
        _起落(p, false);
      }
      break;
    }
    case eng::InputType::touch_drag:
      for (auto& t : _触点)
        if (t.first == e.index) t.second = p;
      _更新捏合();
      if (_触点.size() < 2 && _拖动) _拖到(p);
      break;
    default:
      // Other kinds of event leave here without being accepted.
      return;
  }
  accept_event();
}

void 科技界面::_起落(Vec2 p, bool 按下) {
  科技节点* 点中 = nullptr;
  bool 空点 = false;
  // Whether this release is a tap must be settled before the fields below are reset. It is one if
  // a press began here and the pointer stayed under the threshold.
  if (!按下 && _拖动 && !_过阈) {
    点中 = _按住.get();
    // A refresh may have hidden the node while it was held; the release then counts as a tap on
    // empty ground.
    if (点中 && !点中->is_visible_in_tree()) 点中 = nullptr;
    空点 = !点中;
  }
  if (科技节点* n = _按住.get(); !按下 && n) n->松开();
  _按住 = {};
  _拖动 = 按下;
  _拖起 = _拖末 = p;
  _过阈 = false;
  if (按下) {
    if (科技节点* n = _按钮下(_树区->to_global(p))) {
      // A weak handle, so a node that goes away while pressed leaves nothing dangling.
      _按住 = n->weak<科技节点>();
      n->按下();
    }
  }
  // A tap on a node selects it; a tap on empty tree area dismisses the window.
  if (点中)
    点中->被点击.emit(点中->id());
  else if (空点 && 卡片开着())
    _收卡片();
}

void 科技界面::_拖到(Vec2 p) {
  if (!_过阈 && p.distance_to(_拖起) < 拖动阈值) {
    // The last point follows even below the threshold, so the map starts from there and doesn't
    // jump by the distance already covered.
    _拖末 = p;
    return;
  }
  if (!_过阈) {
    _过阈 = true;
    // A drag that starts on a node pans the map and selects nothing.
    if (科技节点* n = _按住.get()) n->松开();
    _按住 = {};
  }
  _设位置(_内容->position() + (p - _拖末));
  _拖末 = p;
}

void 科技界面::_更新捏合() {
  if (_触点.size() < 2) {
    // Forgets the old distance, so the next pair of fingers starts afresh instead of zooming by a
    // stale ratio.
    _双指距 = 0;
    return;
  }
  Vec2 a = _触点[0].second, b = _触点[1].second;
  float d = a.distance_to(b);
  Vec2 c = (a + b) * 0.5f;
  // Skips the first call for a pair, and with it a division by zero. After that the zoom is the
  // ratio of distances, 100 to 120 giving 1.2, and the move of the centre pans the map.
  if (_双指距 > 1) {
    _缩放(d / _双指距, c);
    _设位置(_内容->position() + (c - _双指心));
  }
  _双指距 = d;
  _双指心 = c;
}

// ---------------------------------------------------------------- the detail window

void 科技界面::_建卡片() {
  auto 卡 = std::make_unique<详情卡>(
      详情卡::样子{
          .宽 = 卡片宽, .底透明 = 0.97f, .影浓 = 0.5f, .知道字色 = Color{1, 0.95f, 0.85f, 1}},
      详情卡::版位{.顶 = 卡片顶, .边距 = 卡片边距, .间距 = 卡片间距}, 详情卡::放不下::放左边);
  _卡 = _面板->add(std::move(卡));
  // Beside the selected node's middle; the middle of the screen while none shows.
  _卡->锚 = [this]() -> std::optional<详情卡::锚区> {
    Vec2 t = _面板->size() * 0.5f;
    if (科技节点* n = 节点(_选中); n && n->is_visible_in_tree())
      t = _面板->to_local(_内容->to_global(n->原位() + 科技节点::尺寸 * 0.5f));
    return 详情卡::锚区{t, t};
  };

  _卡图 = _卡->add(图片("图标", {16, 16, 52, 52}));
  auto 名 = 字("名字", 26, Color{1, 0.88f, 0.5f, 1}, 3);
  名->set_rect({80, 12, 卡片宽 - 96, 36});
  _卡名 = _卡->add(std::move(名));
  auto 小 = 字("小字", 16, Color{0.93f, 0.84f, 0.68f, 1});
  小->set_rect({80, 48, 卡片宽 - 96, 22});
  _卡小 = _卡->add(std::move(小));
  auto 行 = [&](const char* 名字, int 字号, Color 色) {
    auto l = 字(名字, 字号, 色);
    l->set_autowrap(true);
    return _卡->add(std::move(l));
  };
  _卡述 = 行("说明", 19, Color{0.98f, 0.94f, 0.86f, 1});
  _卡效 = 行("效果", 19, Color{0.74f, 1.0f, 0.72f, 1});
  _卡况 = 行("状态", 17, Color{1.0f, 0.62f, 0.5f, 1});

  auto 钮 = std::make_unique<eng::Button>();
  钮->set_name("操作");
  钮->set_font_size(20);
  钮->set_focus_mode(eng::FocusMode::none);
  钮->pressed.connect(this, [this] { 按操作(); });
  _操作钮 = _卡->add(std::move(钮));
  _知道钮 = _卡->加知道钮();
}

eng::Label* 科技界面::卡片字(std::string_view 名) const {
  return _卡 ? _卡->get<eng::Label>(名) : nullptr;
}

bool 科技界面::卡片开着() const { return _卡 && _卡->开着(); }

float 科技界面::_排卡片() {
  constexpr float 边 = 16, 宽 = 卡片宽 - 2 * 边;
  // Starts below the icon: 16 px margin, 52 px picture, 12 px gap.
  float y = 16 + 52 + 12;
  for (eng::Label* l : {_卡述, _卡效, _卡况}) {
    // Empty texts take no room. With a single text 40 px high, the buttons start at 80 + 48 + 6 =
    // 134 and the card becomes 134 + 46 + 16 = 196 px high.
    if (!l->visible() || l->text().empty()) {
      l->hide();
      continue;
    }
    float h = eng::measure_text(l->text(), l->text_style(), 宽).y;
    l->set_rect({边, y, 宽, h});
    y += h + 8;
  }
  y += 6;
  _操作钮->set_rect({边, y, 152, 46});
  _知道钮->set_rect({卡片宽 - 边 - 104, y, 104, 46});
  return y + 46 + 边;
}

// Writes the card from scratch for the selected row. The tests run in order and the first obstacle
// found gives the status line and button text; 亮 stays false unless the purchase would go through.
void 科技界面::_填卡片() {
  const 科技表::节点* 行 = 科技表::_找(_选中);
  if (!行) {
    _藏卡片();
    return;
  }
  科技表::树况 况 = _况();
  std::string_view 键 = 行->icon;
  if (科技表::图标路径(键).empty()) 键 = 行->talent ? 助手图标 : 石头图标;
  _卡图->set_texture_path(科技表::图标路径(键));
  // The same picture control serves all nodes, so the cut-out made for the sheet has to be cleared
  // for the others.
  _卡图->region = 键 == 助手图标 ? eng::Rect2{0, 0, 24, 24} : eng::Rect2{};
  _卡名->set_text(std::string(行->name));
  _卡述->set_text(std::string(行->desc));
  _卡述->show();
  _卡小->set_text("");
  _卡效->set_text("");
  _卡况->set_text("");
  _卡效->hide();
  _卡况->hide();

  std::string 小, 况字, 钮字;
  bool 亮 = false;
  bool 前置 = 科技表::前置满足(况, *行);
  auto 前置名 = [&] {
    const 科技表::节点* 上 = 科技表::_找(行->from);
    return "要先解锁「" + std::string(上 ? 上->name : 行->from) + "」";
  };
  if (行->talent) {
    // The price is that of the next level from L, while the last case below also shows the full
    // cost and what has been spent so far.
    int L = 科技表::等级(况, 行->id);
    int64_t 价 = 科技表::天赋价格(行->id, L);
    constexpr int 顶 = 科技表::天赋上限;
    小 = L >= 顶 ? std::string("已满级") : std::to_string(L) + " / " + std::to_string(顶) + " 级";
    _卡效->set_text(科技表::效果文字(行->id, L));
    _卡效->show();
    if (!前置) {
      况字 = 前置名();
      钮字 = "还没解锁";
    } else if (L >= 顶) {
      钮字 = "已满级";
    } else if (_金币 < 价) {
      况字 = "还差 " + 短(价 - _金币) + " 金币";
      钮字 = "金币不足";
    } else {
      况字 = "还剩 " + std::to_string(顶 - L) + " 级 · 练满共需 " + 短(科技表::天赋全价(行->id)) +
             "（已花 " + 短(科技表::天赋已花(行->id, L)) + "）";
      钮字 = "练一级 · " + 短(价);
      亮 = true;
    }
  } else {
    小 = "需 " + 短(行->cost) + " 金币";
    bool 被取代 = !行->互斥.empty() && _已有->contains(行->互斥);
    // Ownership is tested first, so an owned row is never called replaced, unfinished or too dear.
    if (_已有->contains(行->id)) {
      小 = "已拥有";
      钮字 = "已拥有";
    } else if (!行->done) {
      况字 = "这个还在做，先别花钱";
      钮字 = "未实装";
    } else if (被取代) {
      const 科技表::节点* 另 = 科技表::_找(行->互斥);
      况字 = "和「" + std::string(另 ? 另->name : "另一边") + "」只能选一条";
      钮字 = "已被取代";
    } else if (!前置) {
      况字 = 前置名();
      钮字 = "前置未解锁";
    } else if (_金币 < 行->cost) {
      况字 = "还差 " + 短(行->cost - _金币) + " 金币";
      钮字 = "金币不足";
    } else {
      钮字 = "解锁 · " + 短(行->cost);
      亮 = true;
    }
  }
  _卡小->set_text(小);
  if (!况字.empty()) {
    _卡况->set_text(况字);
    _卡况->show();
  }
  _操作钮->set_text(钮字);
  // The look is all that differs: the button always answers, and pressing
  // it checks again.
  _操作钮->set_flat_style(亮 ? 框({0.94f, 0.7f, 0.24f, 1}, {0.5f, 0.3f, 0.08f, 1}, 2, 12)
                             : 框({0.4f, 0.35f, 0.29f, 1}, {0.25f, 0.2f, 0.15f, 1}, 2, 12));
  Color 字色 = 亮 ? Color{0.24f, 0.13f, 0.04f, 1} : Color{0.92f, 0.87f, 0.8f, 1};
  _操作钮->color_normal = _操作钮->color_hover = _操作钮->color_pressed = 字色;

  // Comes after all texts are set, because the height is measured from them.
  _卡->定高(std::max(1.f, _排卡片()));
}

void 科技界面::_弹出卡片() {
  _卡->藏();  // a close under way ends here
  _卡->show();
  _填卡片();
  // _填卡片 hides the card again if the selected id has no row, and then there is nothing to pop up.
  if (_卡->visible()) {
    _卡->弹出();
    _操作钮->hold_taps();
  }
}

void 科技界面::_收卡片() { _卡->收起(); }

void 科技界面::_藏卡片() { _卡->藏(); }

// ---------------------------------------------------------------- hint line

void 科技界面::_显示提示(std::string 文) {
  if (!_提示) return;
  // Ends a hint still on show; its closing callback would otherwise wipe the new text.
  _停提示();
  _提示->set_text(std::move(文));
  _提示->set_modulate(_提示->modulate().with_alpha(0));
  // Fades in, holds and fades out within 1.27 s; the callback then empties the text and restores
  // the alpha.
  auto t = _换(_提示动画);
  t->tween_property(_提示, Prop::modulate_a, 1.0, 0.12);
  t->tween_interval(0.9);
  t->tween_property(_提示, Prop::modulate_a, 0.0, 0.25);
  t->tween_callback([this] {
    _提示->set_text("");
    _提示->set_modulate(_提示->modulate().with_alpha(1));
  });
}

void 科技界面::_停提示() {
  if (auto t = _提示动画.lock()) t->kill();
  if (!_提示) return;
  _提示->set_text("");
  _提示->set_modulate(_提示->modulate().with_alpha(1));
}

// ---------------------------------------------------------------- open, close

std::shared_ptr<eng::Tween> 科技界面::_换(std::weak_ptr<eng::Tween>& 槽) {
  if (auto old = 槽.lock()) old->kill();
  auto t = create_tween();
  槽 = t;
  return t;
}

void 科技界面::打开() { 打开并选中(""); }

void 科技界面::打开并选中(std::string_view id) {
  // An unknown id is ignored and leaves the earlier selection; _自动选中 below then has its say.
  if (!id.empty() && 科技表::_找(id)) _选中 = std::string(id);
  _关闭中 = false;
  // Drops whatever gesture was under way at the last close, since its release may never have
  // arrived here.
  _拖动 = _过阈 = false;
  _触点.clear();
  _双指距 = 0;
  _按住 = {};
  show();
  _面板->set_pivot(_面板->size() * 0.5f);
  _面板->set_scale({0.86f, 0.86f});
  _面板->set_modulate(_面板->modulate().with_alpha(0));
  _停提示();
  _藏卡片();
  _自动选中();
  刷新(_金币);
  // Needs the refresh before it, because the fit is computed from the nodes that are visible now.
  适配视图();
  // Also after the refresh, which decides which locks show and at what alpha. The delay grows with
  // the table index, so hidden rows leave a gap in the sequence.
  for (size_t i = 0; i < _节点.size(); ++i)
    if (_节点[i]->visible()) _节点[i]->锁入场(static_cast<double>(i) * 锁入场间隔);
  // Shares its slot with the closing animation: opening during a close kills that tween, so its
  // callback neither hides the screen nor emits 已关闭.
  auto t = _换(_开关动画);
  t->set_parallel(true);
  t->tween_property(_面板, Prop::scale, Vec2{1, 1}, 0.42)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
  t->tween_property(_面板, Prop::modulate_a, 1.0, 0.18);
}

void 科技界面::关闭() {
  // _关闭中 covers the time in which the screen is still visible but already fading, so 已关闭 isn't
  // sent twice for one close.
  if (!visible() || _关闭中) return;
  _关闭中 = true;
  _藏卡片();
  _面板->set_pivot(_面板->size() * 0.5f);
  auto t = _换(_开关动画);
  t->set_parallel(true);
  t->set_trans(Trans::quad).set_ease(Ease::in);
  t->tween_property(_面板, Prop::scale, Vec2{0.9f, 0.9f}, 0.16);
  t->tween_property(_面板, Prop::modulate_a, 0.0, 0.16);
  // The screen is hidden and the flag cleared before the signal, so a listener that opens it again
  // at once finds it closed.
  t->chain().tween_callback([this] {
    _关闭中 = false;
    hide();
    已关闭.emit();
  });
}
