/*
 * Sells the tech tree, then its techs and the assistants' talents, and keeps the button's lock and
 * the tech screen in step with the game state. A purchase takes the coins first, writes the state,
 * then emits 科技变了 so that other systems read the new values. Coin changes, discoveries and the
 * start of a game trigger refreshes. The lock is optional: if its picture can't be read, buying
 * works the same without it.
 */
#include "游戏代码/子系统/科技系统.h"

#include <algorithm>

#include "engine/core/control.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/界面/科技界面.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/规则/成就表.h"
#include "游戏代码/规则/科技表.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kLock金{1.0f, 0.87f, 0.46f, 1};
constexpr Color kLock灰{0.7f, 0.66f, 0.62f, 1};
}  // namespace

科技系统::科技系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("科技系统");
  屏.事件.开局了.connect(this, [this] {
    _刷新科技界面();
    _刷新科技锁();
  });
  // A negative tuned cost counts as free; otherwise taking the coins would be asked for a negative
  // sum.
  _科技树花费 = std::max(屏.调校().科技树花费, 0);
  部件.科技按钮 = 找<eng::Button>("游戏菜单/菜单背景/科技按钮");
  部件.界面 =
      找<科技界面>("科技界面", "没找到「科技界面」，科技树打不开（检查场景里节点的名字和层级）");
  if (部件.界面) {
    部件.界面->绑定(状态().科技.已有, 状态().科技.天赋);
    部件.界面->请求解锁.connect(this,
                                [this](std::string id, int64_t 价) { _on_科技请求解锁(id, 价); });
    部件.界面->请求升级.connect(this,
                                [this](std::string id, int64_t 价) { _on_助手请求升级(id, 价); });
  }
  状态().科技.已有 = 科技表::默认节点();
  if (屏.卡片)
    部件.卡 = 屏.卡片->登记({
        .名字 = "科技树",
        .缺失提示 = "没找到「科技树」卡片，科技入口会一直是锁着的（检查场景里节点的名字和层级）",
        .刷新顺序 = 10,
        .进度 = [this] { return std::string(状态().科技._科技树已解锁 ? "1/1" : "0/1"); },
        .价格 = [this]() -> std::optional<int64_t> {
          if (状态().科技._科技树已解锁) return std::nullopt;
          return _科技树花费;
        },
        .够钱时弹 = true,
        .弹的 = 部件.科技按钮,
        .点按 = [this] { _尝试解锁科技树(); },
    });
  主界面事件& 事 = 屏.事件;
  事.金币变了.connect(this, [this](int64_t) {
    _刷新科技锁();
    // An open screen follows every coin credit.
    if (部件.界面 && 部件.界面->开着()) _刷新科技界面();
  });
  // Which branches show depends on what has been discovered, so a new discovery has to refresh the
  // screen.
  事.图鉴记下了.connect(this, [this](const std::string&) { _刷新科技界面(); });
}

bool 科技系统::_科(std::string_view id) const { return 数值::_科(状态(), id); }
int 科技系统::_天赋等级(std::string_view id) const { return 数值::_天赋等级(状态(), id); }

// ---------------------------------------------------------------- save

void 科技系统::重置(保留 留) {
  重置段(状态().科技, 留);
  // Runs whatever 留 says: owned techs go back to the default set, while talents and the unlock
  // flag are left to 重置段.
  状态().科技.已有 = 科技表::默认节点();
}

void 科技系统::读档(const eng::Json* o) {
  auto& 科 = 状态().科技;
  if (!o) {
    科.已有 = 科技表::默认节点();
    return;
  }
  科.已有 = 科技表::读科技(eng::json::find(*o, "科技"));
  科.天赋 = 科技表::读天赋(eng::json::find(*o, "助手天赋"));
  科._科技树已解锁 = 存档::读真假(eng::json::find(*o, "科技树"));
  // What older files prove was bought; the count as the assistants read it.
  if (存档::读助手数(*o) > 0) 科.已有.insert("hire");
  // These inserts come after the list is read, since that assignment replaces the whole set; an id
  // already there is not doubled.
  if (eng::json::to_bool(eng::json::find(*o, "外星人"), false)) 科.已有.insert("alien");
}

void 科技系统::写档(eng::Json& o) const {
  const auto& 科 = 状态().科技;
  eng::Json 列 = eng::Json::array();
  for (const std::string& id : 科.已有) 列.push_back(id);
  o["科技"] = std::move(列);
  eng::Json 天赋 = eng::Json::object();
  for (const auto& [id, 级] : 科.天赋) 天赋[id] = 级;
  o["助手天赋"] = std::move(天赋);
  o["科技树"] = 科._科技树已解锁;
}

void 科技系统::启动() {
  // The lock must exist before _刷新科技锁 runs, which returns at once without it.
  _搭建科技锁();
  if (部件.科技按钮) 部件.科技按钮->pressed.connect(this, [this] { _打开科技(); });
  _刷新科技锁();
  _刷新科技界面();
}

// ---------------------------------------------------------------- the screen

void 科技系统::_刷新科技界面() {
  科技界面* 界 = 部件.界面;
  if (!界) return;
  界->设分支可见(外星人分支, 特殊宝藏表::_有特殊宝藏(状态().图鉴._图鉴已见, 科技分支效果));
  界->设异化开放(异化开放 && 屏._已异化());
  // This refresh also changes the state: once 屏._已异化() holds, "abyss" is owned at no cost. It is
  // added before 界->刷新 so the screen draws with it, and repeating it changes nothing.
  if (屏._已异化()) 状态().科技.已有.insert("abyss");
  界->设分支可见("星能苹果", 状态().图鉴._图鉴已见.contains("星能苹果"));
  界->刷新(状态().金币._金币);
}

void 科技系统::_打开科技() {
  if (!状态().科技._科技树已解锁) {
    屏._抖一下(部件.科技按钮);
    屏._飘字("先在菜单里解锁「科技树」", _按钮顶中() - Vec2{0, 12});
    return;
  }
  if (!部件.界面) return;
  if (屏.抽屉) 屏.抽屉->收起();
  _刷新科技界面();
  部件.界面->打开();
}

void 科技系统::_on_科技请求解锁(const std::string& id, int64_t 价) {
  // Payment comes first, so a refusal, or a missing coin system, leaves the techs untouched.
  if (!屏.金币 || !屏.金币->_扣金币(价)) return;
  屏._弹一下(屏.金币->金币图标());
  状态().科技.已有.insert(id);
  if (部件.界面) 部件.界面->标记解锁(id);
  _刷新科技界面();
  // The cards and the save hear the change.
  _应用科技效果();
  屏._播放升级音效();
}

void 科技系统::_on_助手请求升级(const std::string& id, int64_t 价) {
  if (!屏.金币 || !屏.金币->_扣金币(价)) return;
  屏._弹一下(屏.金币->金币图标());
  auto& 级 = 状态().科技.天赋[id];
  // A talent not yet in the map starts at 0 and becomes 1; a stored 3 becomes 4, and a negative
  // level counts as 0.
  级 = std::max(级, 0) + 1;
  _刷新科技界面();
  if (部件.界面) 部件.界面->标记升级(id);
  // The assistants take their talents on the change event.
  _应用科技效果();
  屏._播放升级音效();
}

// ---------------------------------------------------------------- effects

void 科技系统::_全解锁() {
  // No coins are taken. Talents are skipped, and so are nodes whose done flag is not set.
  for (const 科技表::节点& n : 科技表::表)
    if (!n.talent && n.done) 状态().科技.已有.insert(std::string(n.id));
  _应用科技效果();
  _刷新科技界面();
}

void 科技系统::_天赋练满() {
  for (const 科技表::节点& n : 科技表::表)
    if (n.talent) 状态().科技.天赋[std::string(n.id)] = 科技表::天赋上限;
  _应用科技效果();
  _刷新科技界面();
}

void 科技系统::_应用科技效果() {
  // Callers write the state first, because the achievement tests read it as it now stands.
  const 游戏状态& s = 状态();
  if (成就表::科技全(s)) 屏._报成就("科技全");
  if (成就表::天赋满(s)) 屏._报成就("天赋满");
  if (数值::_当前镐力(s) >= 100) 屏._报成就("铁臂");
  // The field, the cards, the pickaxe label and the milestones hear the change.
  屏.事件.科技变了.emit();
  _应用粘液科技();
}

void 科技系统::_应用粘液科技() {
  // The field pushes the shield techs and tops up on the same event; the
  // assistant and alien cards arrive later.
}

// ---------------------------------------------------------------- the card

void 科技系统::_尝试解锁科技树() {
  eng::Control* 卡 = 部件.卡;
  auto& 科 = 状态().科技;
  // Tested before the payment, so tapping again after the unlock costs nothing.
  if (科._科技树已解锁) {
    屏._抖一下(卡);
    屏._飘字("科技树已解锁", 屏._卡片中心(部件.科技按钮) + Vec2{0, -30});
    return;
  }
  if (!屏.金币 || !屏.金币->_扣金币(_科技树花费)) {
    // The hint gets the shortfall: a cost of 500 with 320 coins held gives 180.
    if (屏.卡片) 屏.卡片->_提示还差金币(卡, _科技树花费 - 状态().金币._金币);
    return;
  }
  // Set before the event goes out, so the card's price callback already answers that nothing is
  // for sale.
  科._科技树已解锁 = true;
  屏._弹一下(屏.金币->金币图标());
  屏._播放升级音效();
  _锁弹飞();
  // The cards' refresh takes this one away (it has nothing left to sell).
  屏.事件.科技变了.emit();
  _刷新科技锁();
  if (eng::Button* 按 = 部件.科技按钮) {
    // The callback holds weak handles: if the system or the button is gone when it runs, it does
    // nothing.
    屏.金币->_花金币(屏._卡片中心(按), [我 = weak<科技系统>(), w = 按->weak()] {
      if (我 && w) 我->屏._弹一下(w.get());
    });
    屏._飘字("科技已解锁！", _按钮顶中() - Vec2{0, 12});
  }
}

Vec2 科技系统::_按钮顶中() const {
  eng::Button* 按 = 部件.科技按钮;
  if (!按) return {};
  // The middle of the top edge, in global coordinates: local (60, 0) for a button 120 wide.
  return 按->to_global({按->size().x * 0.5f, 0});
}

void 科技系统::_搭建科技锁() {
  eng::Button* 按 = 部件.科技按钮;
  if (!部件.卡 || !按 || 部件.锁) return;
  eng::TextureRef 原 = eng::TextureCache::instance().try_get(科技表::锁图);
  // A missing texture and a placeholder both end as an empty image, so the one test below covers
  // them and a failed resize.
  eng::Image 小 = 原 && !原->is_placeholder()
                      ? eng::resize_image(原->read_pixels(), static_cast<int>(锁尺寸.x),
                                          static_cast<int>(锁尺寸.y))
                      : eng::Image{};
  if (小.empty()) {
    eng::log::warn("锁贴图读不出来（导入成了不可读的压缩格式），「科技」按钮上不会显示锁");
    return;
  }
  _锁贴图 = eng::Texture::from_image("科技锁", std::move(小));
  auto 锁 = std::make_unique<eng::TextureRect>();
  锁->set_name("科技锁");
  锁->set_texture(_锁贴图);
  // The offset of minus half its size centres the lock on the button's top left corner.
  锁->set_rect({-锁尺寸 * 0.5f, 锁尺寸});
  锁->set_pivot(锁尺寸 * 0.5f);
  // Taps pass through the lock to the button beneath.
  锁->set_mouse_filter(eng::MouseFilter::ignore);
  部件.锁 = 按->add(std::move(锁));
}

void 科技系统::_刷新科技锁() {
  eng::TextureRect* 锁 = 部件.锁;
  if (!锁) return;
  bool 买了 = 状态().科技._科技树已解锁;
  锁->set_visible(!买了);
  if (!买了) 锁->set_modulate(状态().金币._金币 >= _科技树花费 ? kLock金 : kLock灰);
}

void 科技系统::_锁弹飞() {
  eng::TextureRect* 锁 = 部件.锁;
  eng::Node* 层 = 屏._特效层;
  if (!锁 || !层 || !_锁贴图) return;
  // A separate copy flies off in the effects layer, while the real lock stays on the button for
  // _刷新科技锁 to hide.
  auto 飞 = std::make_unique<eng::TextureRect>();
  飞->set_texture(_锁贴图);
  飞->set_size(锁尺寸);
  飞->set_pivot(锁尺寸 * 0.5f);
  飞->set_mouse_filter(eng::MouseFilter::ignore);
  飞->set_modulate(kLock金);
  // The two have different parents, so the lock's global position is converted into the layer's
  // coordinates.
  Vec2 左上 = 层->to_local(锁->global_position());
  飞->set_position(左上);
  eng::TextureRect* p = 层->add(std::move(飞));
  auto t = p->create_tween();
  // The four tweens run side by side. The fade starts at 0.12 and lasts 0.3, so it ends at 0.42
  // together with the movement.
  t->set_parallel(true);
  t->tween_property(p, Prop::scale, Vec2{1.7f, 1.7f}, 0.4)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(p, Prop::rotation, 0.9, 0.4).set_trans(Trans::quad).set_ease(Ease::out);
  t->tween_property(p, Prop::position, 左上 + Vec2{34, -56}, 0.42)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(p, Prop::modulate_a, 0.0, 0.3).set_delay(0.12);
  // Chained after the parallel group, so the copy is freed once it has faded; the weak handle
  // covers a copy already removed.
  t->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}
