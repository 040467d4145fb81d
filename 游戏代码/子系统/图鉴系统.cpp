/*
 * Keeps the set of discovered names and shows it to the player. A broken rock with a kind name, or
 * another system's call, reaches _记入图鉴, which lets only a first discovery through to the screen,
 * the popup and the 图鉴记下了 event. The screen holds no live link to the record: _刷新图鉴 has to hand it
 * a fresh copy, on opening and on a discovery made while it is open. Without the screen node,
 * recording and popups still work.
 */
#include "游戏代码/子系统/图鉴系统.h"

#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

图鉴系统::图鉴系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("图鉴系统");
  部件.界面 =
      找<图鉴界面>("图鉴界面", "没找到「图鉴界面」，图鉴功能停用（检查场景里节点的名字和层级）");
  屏.事件.石头碎了.connect_at(顺位::碎石::图鉴, this, [this](const 碎石& 碎) {
    if (!碎.矿种名.empty()) _记入图鉴(碎.矿种名);
  });
}

void 图鉴系统::重置(保留 留) { 重置段(状态().图鉴, 留); }

// A missing section leaves the record as it stands. The fallback reads 状态().楼层, so the floors must
// be loaded before this runs.
void 图鉴系统::读档(const eng::Json* o) {
  if (!o) return;
  // A new game has discovered nothing, so its first rock of each kind is
  // greeted; an older save without the list starts from its floors' kinds.
  auto& 见 = 状态().图鉴._图鉴已见;
  见.clear();
  if (const eng::Json* 列 = eng::json::find(*o, "已发现"); eng::json::is_array(列)) {
    for (const eng::Json& e : *列)
      if (e.is_string()) 见.insert(e.get<std::string>());
  } else {
    const auto& 楼 = 状态().楼层;
    for (std::string& 名 : 矿石表::_浅层矿种(楼._层数, 楼.楼层表)) 见.insert(std::move(名));
  }
}

// An empty record is still written as an array. Leaving the key out would make 读档 take the save
// for an older one and fill in the floors' kinds.
void 图鉴系统::写档(eng::Json& o) const {
  eng::Json 列 = eng::Json::array();
  for (const std::string& 名 : 状态().图鉴._图鉴已见) 列.push_back(名);
  o["已发现"] = std::move(列);
}

void 图鉴系统::启动() {
  if (auto* 按钮 = 找<eng::Button>("游戏菜单/菜单背景/图鉴按钮"); 按钮 && 部件.界面)
    按钮->pressed.connect(this, [this] { _打开图鉴(); });
}

// The insert doubles as the duplicate check: a known name ends here, with no popup and no event.
// The name is in the record before anything else runs, so the refresh and the event's listeners
// already see it.
void 图鉴系统::_记入图鉴(const std::string& 名字) {
  if (!状态().图鉴._图鉴已见.insert(名字).second) return;
  if (部件.界面 && 部件.界面->开着()) _刷新图鉴();
  // A treasure takes effect and is announced by 宝藏系统, hearing this event.
  if (!特殊宝藏表::_找特殊宝藏(名字)) _弹出新矿提示(名字);
  屏.事件.图鉴记下了.emit(名字);
}

// While 异化开放 is false, the mutation entries are left out of both the ore rows and the treasure
// rows.
void 图鉴系统::_刷新图鉴() {
  if (!部件.界面) return;
  std::vector<矿石表::矿种> 矿石;
  for (const 矿石表::矿种& 种 : 矿石表::表)
    if (异化开放 || !是异化图鉴项(种.名字)) 矿石.push_back(种);
  std::vector<图鉴宝藏> 宝藏 = 特殊宝藏表::_图鉴宝藏项(异化开放);
  部件.界面->刷新(std::move(矿石), 状态().楼层.楼层表, 状态().图鉴._图鉴已见, std::move(宝藏));
}

void 图鉴系统::_打开图鉴() {
  if (!部件.界面) return;
  if (屏.抽屉) 屏.抽屉->收起();
  _刷新图鉴();
  部件.界面->打开();
}

// Builds the card off the tree, then hands it to the effect layer. Names without a text or a table
// row, or a missing layer, show nothing.
void 图鉴系统::_弹出新矿提示(const std::string& 名字) {
  const auto& 表 = 状态().楼层.楼层表;
  auto 文字 = 矿石表::新矿提示文字(名字, 表);
  const 矿石表::矿种* 种 = 矿石表::_找矿种(名字);
  eng::Node* 层 = 屏._特效层;
  if (!文字 || !种 || !层) return;
  屏._播放升级音效();
  constexpr Color 描边{0.1f, 0.06f, 0.02f, 0.9f};
  eng::StyleBox 样;
  样.fill = {0.22f, 0.13f, 0.07f, 0.96f};
  样.set_border(4);
  样.border_color = {1.0f, 0.8f, 0.32f, 1};
  样.set_radius(22);
  样.shadow_color = {0, 0, 0, 0.45f};
  样.shadow_size = 14;
  样.shadow_offset = {0, 6};
  auto 卡 = std::make_unique<eng::Panel>(样);
  卡->set_name("新矿提示");
  卡->set_mouse_filter(eng::MouseFilter::ignore);
  Vec2 大小{392, 152};
  卡->set_size(大小);
  // The pivot sits at the centre so that the card grows from its middle instead of its top left
  // corner.
  卡->set_pivot(大小 * 0.5f);

  auto 图 = std::make_unique<eng::TextureRect>();
  图->set_texture_path(种->贴图);
  图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  图->set_rect({18, 30, 92, 92});
  图->set_pivot({46, 46});
  图->set_scale({0.5f, 0.5f});
  图->set_mouse_filter(eng::MouseFilter::ignore);
  eng::TextureRect* 图p = 卡->add(std::move(图));

  // Adds through 卡 by reference, so every row must be made before 卡 is moved into the layer. Rows
  // start 16 right of the picture (18 + 92 + 16 = 126) and end 12 short of the card's edge.
  auto 行 = [&](const std::string& t, float y, float h, int 字号, Color 色, int 描) {
    auto l = std::make_unique<eng::Label>(t);
    l->set_font_size(字号);
    l->set_font_color(色);
    l->set_outline(描, 描边);
    l->set_v_align(eng::VAlign::center);
    l->set_mouse_filter(eng::MouseFilter::ignore);
    l->set_rect({126, y, 254, h});
    卡->add(std::move(l));
  };
  行(文字->标题, 14, 28, 19, {1.0f, 0.82f, 0.3f, 1}, 6);
  行(文字->名字, 42, 52, 34, {1.0f, 0.96f, 0.86f, 1}, 6);
  行(文字->详情, 98, 34, 16, {1.0f, 0.92f, 0.78f, 1}, 4);

  Vec2 屏幕 = 屏._屏幕大小();
  // Centred across the screen at height 300, then shifted into the layer's own coordinates. A
  // screen 720 wide gives a left edge of (720 - 392) / 2 = 164.
  Vec2 左上 = Vec2{(屏幕.x - 大小.x) * 0.5f, 300} - 层->global_position();
  卡->set_position(左上);
  卡->set_scale({0.72f, 0.72f});
  卡->set_modulate({1, 1, 1, 0});
  层->move_to_front();
  eng::Panel* p = 层->add(std::move(卡));

  auto 进 = p->create_tween();
  进->set_parallel(true);
  进->tween_property(p, Prop::scale, Vec2{1, 1}, 0.45).set_trans(Trans::back).set_ease(Ease::out);
  进->tween_property(p, Prop::modulate_a, 1.0, 0.18);
  进->tween_property(图p, Prop::scale, Vec2{1, 1}, 0.5)
      .set_delay(0.1)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  // A second tween runs beside the entrance, which is over at 0.6 s. It waits 1.8 s, fades and
  // lifts the card together for 0.35 s, then frees it at about 2.15 s.
  auto 出 = p->create_tween();
  出->tween_interval(1.8);
  出->tween_property(p, Prop::modulate_a, 0.0, 0.35);
  出->parallel().tween_property(p, Prop::position_y, -46.0, 0.35).as_relative();
  出->tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}
