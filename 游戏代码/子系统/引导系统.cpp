#include "游戏代码/子系统/引导系统.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/canvas.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/主界面/顺位.h"

namespace {
constexpr eng::Color 描边色{0.24f, 0.14f, 0.08f, 1};
constexpr eng::Color 手色{1.0f, 0.95f, 0.86f, 1};
constexpr eng::Color 箭头色{1.0f, 0.86f, 0.45f, 1};

eng::StyleBox 圆角块(float 半径) {
  eng::StyleBox s;
  s.fill = 手色;
  s.border_color = 描边色;
  s.set_border(4);
  s.set_radius(半径);
  return s;
}
}  // namespace

// ---------------------------------------------------------------- the hand

引导手::引导手() {
  set_name("引导手");
  set_mouse_filter(eng::MouseFilter::ignore);
  set_process(true);
}

void 引导手::process(double dt) {
  _时 += dt;
  eng::SceneTree* t = tree();
  if (!t) return;
  // The first live rock; a rock that left the group is no target.
  if (auto* 石 = _目标.get(); !石 || !石->is_in_group("石头")) {
    _目标 = nullptr;
    for (eng::Node* n : t->group("石头"))
      if (auto* c = dynamic_cast<eng::Control*>(n)) {
        _目标 = c->weak<eng::Control>();
        break;
      }
  }
  eng::Control* 石 = _目标.get();
  // Nothing to point at under a screen or dialog.
  bool 有 = 石 != nullptr && 石->is_visible_in_tree() && !t->back_layer_open();
  if (visible() != 有) set_visible(有);
  if (!有) return;
  // The fingertip on the rock (its picture fills the lower part of its box), bobbing.
  eng::Rect2 r = 石->global_rect();
  float 起 = 起伏 * static_cast<float>(std::abs(std::sin(_时 * std::numbers::pi / 起伏周期)));
  eng::Vec2 尖{r.pos.x + r.size.x * 0.55f, r.pos.y + r.size.y * 0.52f - 起};
  eng::Node* 父 = parent();
  set_position(父 ? 父->to_local(尖) : 尖);
}

void 引导手::draw(eng::Canvas& cv) {
  // Drawn back to front: cuff, palm with folded fingers, pointing finger.
  cv.draw_style_box({{-6, -142}, {64, 26}}, 圆角块(6));
  cv.draw_style_box({{-14, -120}, {72, 64}}, 圆角块(18));
  for (float y : {-104.0f, -88.0f, -72.0f}) cv.draw_line({20, y}, {54, y}, 描边色, 3);
  cv.draw_style_box({{-14, -96}, {28, 96}}, 圆角块(14));
  cv.draw_line({-6, -20}, {6, -20}, 描边色, 3);
}

// ---------------------------------------------------------------- the sign

滚动提示::滚动提示(eng::ScrollContainer* 滚动, eng::Color 底色)
    : _滚动(滚动 ? 滚动->weak<eng::ScrollContainer>() : nullptr), _底色(底色) {
  set_name("滚动提示");
  set_mouse_filter(eng::MouseFilter::ignore);
  // It asks for a frame only when what it shows changes.
  set_process_quiet(true);
  hide();
}

void 滚动提示::看一眼() {
  eng::ScrollContainer* 滚 = _滚动.get();
  if (!滚) return;
  eng::Rect2 r = 滚->rect();
  eng::Rect2 要{{r.pos.x, r.pos.y + r.size.y - 高}, {r.size.x, 高}};
  if (rect().pos != 要.pos || rect().size != 要.size) set_rect(要);
  bool 下面还有 = 滚->max_scroll() - 滚->scroll() > 4;
  if (visible() != 下面还有) set_visible(下面还有);
}

void 滚动提示::draw(eng::Canvas& cv) {
  eng::Vec2 s = size();
  eng::Color 透 = _底色.with_alpha(0), 实 = _底色.with_alpha(0.92f);
  std::array<eng::Vec2, 6> 点{eng::Vec2{0, 0}, {s.x, 0}, {s.x, s.y}, {0, 0}, {s.x, s.y}, {0, s.y}};
  std::array<eng::Color, 6> 色{透, 透, 实, 透, 实, 实};
  cv.draw_triangles(点, 色);
  float cx = s.x * 0.5f, y = s.y - 30;
  std::array<eng::Vec2, 3> 箭{eng::Vec2{cx - 22, y}, {cx, y + 16}, {cx + 22, y}};
  cv.draw_polyline(箭, 描边色, 12);
  cv.draw_polyline(箭, 箭头色, 6);
}

// ---------------------------------------------------------------- the subsystem

引导系统::引导系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("引导系统");
  部件.菜单背景 = 找<eng::Control>("游戏菜单/菜单背景");
  部件.滚动 = 找<eng::ScrollContainer>(
      "游戏菜单/菜单背景/滚动", "[引导] 没找到「游戏菜单/菜单背景/滚动」，卡片栏下面没有提示");
  屏.事件.石头碎了.connect_at(顺位::碎石::引导, this, [this](const 碎石&) { _收手(); });
  屏.事件.抽屉开合.connect(this, [this](bool 开) {
    _抽屉开 = 开;
    if (auto* p = _提示.get()) {
      p->看一眼();
      // It looks every frame only while the drawer is open.
      p->set_process(开);
    }
    _刷手();
  });
}

bool 引导系统::是头一回(const 游戏状态& s) {
  return s.矿场._累计碎矿 == 0 && s.金币._金币 == 0 && s.楼层._层数 <= 1 &&
         s.图鉴._图鉴已见.empty();
}

void 引导系统::启动() {
  if (部件.菜单背景 && 部件.滚动) {
    eng::Color 底色{0.16f, 0.11f, 0.08f, 1};
    if (auto* 板 = dynamic_cast<eng::Panel*>(部件.菜单背景); 板 && 板->style().fill.a > 0)
      底色 = 板->style().fill;
    _提示 = 部件.菜单背景->add(std::make_unique<滚动提示>(部件.滚动, 底色))->weak<滚动提示>();
  }
  if (是头一回(状态()) && 屏._特效层)
    _手 = 屏._特效层->add(std::make_unique<引导手>())->weak<引导手>();
  _刷手();
}

void 引导系统::量好了() {
  if (auto* p = _提示.get()) p->看一眼();
}

void 引导系统::_刷手() {
  // Hidden under the open drawer; the hand itself hides with no rock.
  if (auto* 手 = _手.get()) 手->set_modulate(手->modulate().with_alpha(_抽屉开 ? 0.0f : 1.0f));
}

void 引导系统::_收手() {
  引导手* 手 = _手.get();
  if (!手) return;
  _手 = nullptr;
  auto t = 手->create_tween();
  t->tween_property(手, eng::Prop::modulate_a, 0.0, 0.2);
  t->tween_callback([手] { 手->queue_free(); });
}
