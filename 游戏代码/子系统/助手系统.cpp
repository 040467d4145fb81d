/*
 * Runs the dinosaur assistants from hire to save. The state holds their count, names and red-skin
 * flags, while _在场 holds weak handles to the nodes on the field; _刷新助手 brings the nodes in line
 * with the state. A hire goes from the card tap through a price check and the naming dialog to
 * 按价买, whose callback writes the new entry. Names and flags belong to a node by its position among
 * the hired ones, so that order has to be kept. Three timers drive feeding and pickup.
 */
#include "游戏代码/子系统/助手系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/control.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/services/json.h"
#include "游戏代码/主界面/事件.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/宝箱系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/规则/玩家天赋.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr const char* 助手场景 = "游戏布局/助手";
constexpr Color 樱桃色{1.0f, 0.36f, 0.42f, 1};
constexpr Color 香蕉色{0.62f, 1.0f, 0.55f, 1};
constexpr Color 苹果色{1.0f, 0.42f, 0.38f, 1};

std::string 第几只(int i) { return "恐龙" + std::to_string(i); }
}  // namespace

助手系统::助手系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("助手系统");
  屏.事件.开局了.connect(this, [this] {
    _重算恐龙上限();
    _刷新助手();
  });
  if (屏.卡片)
    部件.卡 = 屏.卡片->登记({
        .名字 = "助手",
        .缺失提示 = "没找到「助手」卡片，雇佣助手的功能停用（检查场景里节点的名字和层级）",
        .刷新顺序 = 50,
        .进度 =
            [this] {
              const 助手状态& a = 状态().助手;
              return std::to_string(a._助手数) + "/" + std::to_string(a.助手上限);
            },
        .价格 = [this]() -> std::optional<int64_t> {
          // Returning no price at the cap tells the card system that nothing is left to sell,
          // which sends the card off.
          if (状态().助手._助手数 >= 状态().助手.助手上限) return std::nullopt;
          return _下一只助手价钱();
        },
        .买 =
            [this] {
              助手状态& a = 状态().助手;
              // The count goes up first and both lists are resized to it, so names and flags stay
              // index for index with the assistants. The new last slot takes _待雇名字, which _雇下助手
              // must have set before the purchase.
              ++a._助手数;
              a._助手名字.resize(a._助手数);
              a._助手名字.back() = _待雇名字;
              a._助手红皮.resize(a._助手数, false);
              if (a._助手数 >= a.助手上限) 屏._报成就("三只恐龙");
              屏.事件.助手变了.emit();
              _刷新助手();
              屏._播放升级音效();
              if (部件.卡)
                屏._飘字(_待雇名字 + " 来帮忙了！", 屏._卡片中心(部件.卡) + Vec2{0, -30});
            },
        .够钱时弹 = true,
        .点按 = [this] { _尝试雇佣助手(); },
        .可见 = [this] { return 状态().助手._助手数 > 0 || 数值::_科(状态(), "hire"); },
    });
  _自动喂计时 = _计时器("自动喂计时", 自动喂间隔, [this] { _自动喂樱桃一次(); });
  _拾取计时 = _计时器("拾取计时", 拾取间隔, [this] { _跑恐龙拾取(); });
  _近拾计时 = _计时器("近拾计时", 近拾间隔, [this] { _恐龙拾取(); });
  // The later two calls are needed even with the first: _重算恐龙上限 returns early when the cap is
  // unchanged, yet a tech may still alter peck damage or switch on dino_loot.
  屏.事件.科技变了.connect(this, [this] {
    _重算恐龙上限();
    _应用助手天赋();
    _刷新计时();
  });
  屏.事件.石头碎了.connect_at(顺位::碎石::助手, this,
                              [this](const 碎石& 碎) { _on_石头碎了(碎.中心); });
  set_process_input(true);
  set_input_priority(顺位::按下::助手);
}

// ---------------------------------------------------------------- hiring

int64_t 助手系统::_下一只助手价钱() const {
  // Rounded half away from zero; far past any real count it saturates.
  return 金币算术::取最近(助手价格 * std::pow(3.2, 状态().助手._助手数));
}

void 助手系统::_尝试雇佣助手() {
  const 助手状态& a = 状态().助手;
  eng::Control* 卡 = 部件.卡;
  if (!卡) return;
  if (a._助手数 >= a.助手上限) {
    屏._抖一下(卡);
    屏._飘字("助手已经雇满 " + std::to_string(a.助手上限) + " 只了",
             屏._卡片中心(卡) + Vec2{0, -30});
    return;
  }
  // The price grows 3.2 times with each one hired: 120 for the first, 384 for the second, and 1229
  // for the third, rounded from 1228.8.
  int64_t 价 = _下一只助手价钱();
  if (状态().金币._金币 < 价) {
    屏.卡片->_提示还差金币(卡, 价 - 状态().金币._金币);
    return;
  }
  // Nothing is paid yet. The coins leave once a name is confirmed, and _雇下助手 checks the cap and
  // the money again by then.
  _弹取名框(_默认恐龙名());
}

void 助手系统::_弹取名框(const std::string& 默认名) {
  if (_取名框 && !_取名框->在关()) return;  // one dialog per hire
  // Without the effects layer there is nowhere to put a dialog, so the hire goes ahead under the
  // default name.
  if (!屏._特效层) {
    _雇下助手(默认名);
    return;
  }
  取名框* 框 = 屏._特效层->add(std::make_unique<取名框>());
  框->已命名.connect(this, [this](const std::string& 名) { _雇下助手(名); });
  框->已取消.connect(this, [this] { _放弃雇佣助手(); });
  _取名框 = 框->weak<取名框>();
  框->打开(默认名);
}

void 助手系统::_雇下助手(const std::string& 名字) {
  const 助手状态& a = 状态().助手;
  // The name came back later: a hire whose conditions no longer hold is dropped.
  if (!部件.卡 || !屏.卡片 || a._助手数 >= a.助手上限) return;
  if (状态().金币._金币 < _下一只助手价钱()) return;
  // A name of nothing but blanks gets the default. The result waits in _待雇名字 because the card's
  // purchase callback takes no argument.
  std::string 名 = eng::trim_blanks(名字);
  _待雇名字 = 名.empty() ? _默认恐龙名() : 名;
  屏.卡片->按价买("助手");
}

void 助手系统::_放弃雇佣助手() {
  if (部件.卡) 屏._抖一下(部件.卡);
}

// Adds up the base 3, the count for 恐龙蛋效果, the whole part of the special bonus (a negative one
// counts as 0) and 1 for dino_more. With one egg, a bonus of 1.7 and the tech, that is 3 + 1 + 1 +
// 1 = 6.
void 助手系统::_重算恐龙上限() {
  const 游戏状态& s = 状态();
  int 上限 = 助手基础上限;
  上限 += 特殊宝藏表::_数特殊宝藏(s.图鉴._图鉴已见, 恐龙蛋效果);
  上限 += static_cast<int>(std::floor(std::max(数值::_特殊加成(s, "助手上限"), 0.0)));
  上限 += 数值::_科(s, "dino_more") ? 1 : 0;
  if (上限 == s.助手.助手上限) return;
  状态().助手.助手上限 = 上限;
  // Comes before the event, because the card refresh it sets off would still find the card marked
  // as flown away and keep it hidden.
  if (屏.卡片) 屏.卡片->可以再来("助手");
  屏.事件.助手变了.emit();
  _刷新助手();
}

void 助手系统::设名字可见(bool 可见) {
  助手状态& a = 状态().助手;
  a._显示恐龙名字 = 可见;
  int i = 0;
  for (助手* d : _助手们()) {
    // The temporary one has no entry in the name list, so it must not advance i.
    if (d->临时) continue;
    const bool 有名 = 可见 && i < static_cast<int>(a._助手名字.size());
    d->设置名字(有名 ? a._助手名字[static_cast<size_t>(i)] : "");
    ++i;
  }
  屏.事件.设置变了.emit();
}

void 助手系统::设自动喂樱桃(bool 开) {
  状态().助手._自动喂樱桃 = 开;
  屏.事件.设置变了.emit();
}

void 助手系统::_设助手数(int 数) {
  助手状态& a = 状态().助手;
  a._助手数 = std::clamp(数, 0, a.助手上限);
  const size_t 名额 = static_cast<size_t>(
      助手基础上限 + 特殊宝藏表::_数特殊宝藏(状态().图鉴._图鉴已见, 恐龙蛋效果));
  // Slots added here are empty strings; _补齐助手名字, reached through _刷新助手, turns those that remain
  // into default names.
  a._助手名字.resize(名额);
  if (a._助手名字.size() > static_cast<size_t>(a._助手数)) a._助手名字.resize(a._助手数);
  a._助手红皮.resize(a._助手名字.size(), false);
  屏.事件.助手变了.emit();
  _刷新助手();
}

// Numbered from the names already held, so with two names the next default is 恐龙3.
std::string 助手系统::_默认恐龙名() const {
  return 第几只(static_cast<int>(状态().助手._助手名字.size()) + 1);
}

// Brings both lists to the hired count. Missing names are appended one at a time, since each
// default is numbered from the current length, and empty ones are named by position. New skin
// flags start false.
void 助手系统::_补齐助手名字() {
  助手状态& a = 状态().助手;
  size_t 要 = static_cast<size_t>(std::max(a._助手数, 0));
  if (a._助手名字.size() > 要) a._助手名字.resize(要);
  while (a._助手名字.size() < 要) a._助手名字.push_back(_默认恐龙名());
  for (size_t i = 0; i < a._助手名字.size(); ++i)
    if (a._助手名字[i].empty()) a._助手名字[i] = 第几只(static_cast<int>(i) + 1);
  a._助手红皮.resize(要, false);
}

void 助手系统::重置(保留 留) {
  // A temporary one stays: it is not this life's.
  重置段(状态().助手, 留);
  // A hire still being named was the old life's.
  if (取名框* 框 = _取名框.get()) 框->关闭();
}

// ---------------------------------------------------------------- the field

std::vector<助手*> 助手系统::_助手们() const {
  // A node queued for deletion can still have a live handle, so it is filtered out here and
  // callers see neither dead nor departing assistants.
  std::vector<助手*> 出;
  for (const auto& w : _在场)
    if (助手* d = w.get(); d && !d->is_queued_for_deletion()) 出.push_back(d);
  return 出;
}

bool 助手系统::_临时恐龙在() const {
  return 状态().临时恐龙._临时恐龙到 > eng::clock::unix_seconds();
}

// Keeps as many living assistants as the state wants, releases the surplus and places the missing.
// Names are filled in first because _放一只助手 reads them by index.
void 助手系统::_刷新助手() {
  _补齐助手名字();
  const int 要常驻 = 状态().助手._助手数;
  const int 要临时 = _临时恐龙在() ? 1 : 0;
  // Live ones stay as they are: remaking them would lose their cherry time,
  // laziness and skin.
  std::vector<eng::Weak<助手>> 常驻, 临时;
  for (助手* d : _助手们()) {
    auto& 留 = d->临时 ? 临时 : 常驻;
    if (static_cast<int>(留.size()) < (d->临时 ? 要临时 : 要常驻)) {
      留.push_back(d->weak<助手>());
    } else {
      // Deletion is deferred, so leaving the group now keeps group lookups from finding a
      // departing assistant.
      d->remove_from_group("助手");
      d->queue_free();
    }
  }
  _在场 = 常驻;
  // New ones take the places after the survivors: with 2 alive and 4 wanted, indices 2 and 3 are
  // placed. The temporary one is added after them, which keeps the hired ones in front.
  for (int i = static_cast<int>(常驻.size()); i < 要常驻; ++i)
    if (助手* d = _放一只助手(i, false)) _在场.push_back(d->weak<助手>());
  for (auto& w : 临时) _在场.push_back(w);
  if (临时.empty() && 要临时 > 0)
    if (助手* d = _放一只助手(要常驻, true)) _在场.push_back(d->weak<助手>());
  _应用助手天赋();
  _刷新计时();
}

助手* 助手系统::_放一只助手(int 序号, bool 临时) {
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场) return nullptr;
  if (!_助手包) {
    _助手包 = eng::load_layout_package(助手场景);
    if (!_助手包) {
      eng::log::warn("助手场景读不出来，恐龙上不了场");
      return nullptr;
    }
  }
  auto 节点 = eng::instance_package(*_助手包);
  auto* d = dynamic_cast<助手*>(节点.get());
  if (!d) {
    eng::log::warn("助手场景的根不是「助手」，恐龙上不了场");
    return nullptr;
  }
  // From here d is the sole owner until 场->add takes it over, so an early return added in between
  // would leak the node.
  节点.release();
  const 助手状态& a = 状态().助手;
  d->临时 = 临时;
  Vec2 区 = 场->size(), 大小 = d->size();
  // Spreads the places over the width: with a cap of 3 the centres lie at 1/4, 2/4 and 3/4. With
  // all three hired, the temporary one has index 3 and lands at 4/4, where the clamp below pulls
  // it back inside.
  float 份 = static_cast<float>(序号 + 1) / static_cast<float>(std::max(a.助手上限, 1) + 1);
  Vec2 左上 = Vec2{区.x * 份, 区.y * 0.5f} - 大小 * 0.5f;
  // std::clamp needs an upper bound no lower than the lower one, hence the inner max for a field
  // smaller than the assistant.
  左上.x = std::clamp(左上.x, 0.f, std::max(区.x - 大小.x, 0.f));
  左上.y = std::clamp(左上.y, 0.f, std::max(区.y - 大小.y, 0.f));
  d->set_position(左上);
  场->add(std::unique_ptr<助手>(d));
  if (临时) d->设黄皮();
  bool 有名 = a._显示恐龙名字 && !临时 && 序号 < static_cast<int>(a._助手名字.size());
  d->设置名字(有名 ? a._助手名字[序号] : "");
  d->重排脚底 = [场w = 屏.矿场->weak<矿场系统>()] {
    if (场w) 场w->按脚底重排();
  };
  屏.矿场->按脚底重排();
  d->设啄伤害(数值::_恐龙啄伤害(状态()));
  // A saved red skin is put back before 变红了 is connected, so _记下红皮 hears only of later changes.
  if (!临时 && 序号 < static_cast<int>(a._助手红皮.size()) && a._助手红皮[序号]) d->吃苹果();
  d->变红了.connect(this, [this, w = d->weak<助手>()] {
    if (w) _记下红皮(w.get());
  });
  return d;
}

// Freshly placed assistants depend on this call as well: _放一只助手 sets their peck damage but not
// their talents or bonuses.
void 助手系统::_应用助手天赋() {
  const 游戏状态& s = 状态();
  int64_t 啄 = 数值::_恐龙啄伤害(s);
  for (助手* d : _助手们()) {
    d->设置天赋(数值::_天赋等级(s, "leg"), 数值::_天赋等级(s, "hand"), 数值::_天赋等级(s, "power"));
    d->设置特殊加成(数值::_特殊加成(s, "助手效率"), 数值::_特殊加成(s, "助手增益"));
    d->设置咬伤(1 + 数值::_天赋等级(s, "apple_bite"));
    d->设啄伤害(啄);
  }
}

// Gives the index used by the name and skin lists; a temporary or departing assistant yields -1.
int 助手系统::_红皮序号(const 助手* 谁) const {
  int i = 0;
  for (助手* d : _助手们()) {
    if (d->临时) continue;
    if (d == 谁) return i;
    ++i;
  }
  return -1;
}

void 助手系统::_记下红皮(const 助手* 谁) {
  // A star apple is paid for and "for good": the colour outlives a restart.
  int i = _红皮序号(谁);
  auto& 红 = 状态().助手._助手红皮;
  if (i < 0 || i >= static_cast<int>(红.size()) || 红[i]) return;
  红[i] = true;
  屏.事件.助手变了.emit();
}

助手* 助手系统::_助手在(Vec2 点, float 外扩) const {
  auto 们 = _助手们();
  for (auto it = 们.rbegin(); it != 们.rend(); ++it) {
    助手* d = *it;
    if (!d->is_visible_in_tree()) continue;
    eng::Rect2 框 = d->global_rect();
    // Moving the corner out by 外扩 and growing the size by twice that widens all sides equally: 16
    // turns a 100 by 80 box into 132 by 112.
    框.pos -= Vec2{外扩, 外扩};
    框.size += Vec2{外扩 * 2, 外扩 * 2};
    if (框.contains(点)) return d;
  }
  return nullptr;
}

bool 助手系统::input(const eng::InputEvent& e) {
  // A press on the field goes to an assistant under it before any rock;
  // both streams of one physical press are taken, the real one pokes.
  if (!e.is_press() || (e.is_mouse() && e.button != eng::MouseButton::left)) return false;
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场 || !场->is_visible_in_tree() || !tree()) return false;
  助手* d = _助手在(e.global_position);
  if (!d) return false;
  // Only where the field itself is what the pointer reaches (not the drawer
  // or a dialog over it). Asked second: a pick walks the screen.
  eng::Control* 中 = tree()->gui_pick(e.global_position);
  if (中 != 场 && !(中 && 场->is_ancestor_of(中))) return false;
  if (!e.emulated) d->挨一下();
  return true;
}

// ---------------------------------------------------------------- feeding

bool 助手系统::_喂樱桃(助手* 谁, const std::string& 物品名) {
  if (!谁 || !屏.道具) return false;
  if (谁->临时) {
    屏._飘字("临时小恐龙不吃这个", 屏._卡片中心(谁) + Vec2{0, -40});
    return false;
  }
  // The item in hand is taken from stock only now: auto-feeding may have used
  // the last one meanwhile.
  if (!屏.道具->_取一个(物品名)) return false;
  double 秒 = 物品表::喂多久(物品名);
  // The dino_food tech stretches feeding by half, so 10 seconds would become 15; the banana's time
  // is left as it is.
  if (物品名 != 物品表::魔能香蕉 && 数值::_科(状态(), "dino_food")) 秒 *= 1.5;
  Vec2 处 = 屏._卡片中心(谁) + Vec2{0, -40};
  if (物品名 == 物品表::魔能香蕉) {
    谁->吃香蕉(秒);
    屏._飘字("香蕉下肚 · 黏液黏不住它了", 处, 香蕉色);
    屏._报成就("香蕉");
  } else if (物品名 == 物品表::星能苹果) {
    谁->吃苹果();
    屏._飘字("星能苹果下肚 · 它变红了", 处, 苹果色);
    屏._报成就("红恐龙");
  } else {
    谁->喂樱桃(秒);
    屏._飘字("樱桃下肚，这只挖得更猛了！", 处, 樱桃色);
  }
  return true;
}

void 助手系统::_自动喂樱桃一次() {
  if (!状态().助手._自动喂樱桃 || !屏.道具) return;
  auto 们 = _助手们();
  if (们.empty() || 屏.道具->数(物品表::樱桃) <= 0) return;
  double 秒 = 物品表::喂多久(物品表::樱桃) * (数值::_科(状态(), "dino_food") ? 1.5 : 1.0);
  for (助手* d : 们) {
    // Cherries go round in field order to those with at most 1 second left, until the stock runs
    // out.
    if (d->_樱桃剩 > 喂到够了) continue;
    if (!屏.道具->_取一个(物品表::樱桃)) break;
    d->喂樱桃(秒);
  }
}

void 助手系统::_撒落樱桃(Vec2 处) {
  if (!屏.杂物) return;
  const std::string 名(物品表::樱桃);
  // A cherry enters the stock only when it is picked up, through this callback. A banana is added
  // at once in _撒落香蕉.
  屏.杂物->_抛出杂物({名, 物品表::贴图(名)}, 处, 樱桃色,
                     [this](const std::string& 名字, Vec2 在) { _拾起樱桃(名字, 在); });
}

void 助手系统::_拾起樱桃(const std::string& 名字, Vec2 处) {
  if (!屏.道具) return;
  屏.道具->_加道具(名字);
  屏._飘字(名字 + " +1 · 拖给恐龙", 处, 樱桃色);
}

void 助手系统::_跑恐龙拾取() {
  if (!数值::_科(状态(), "dino_loot") || _助手们().empty()) return;
  // One thing a run, in the pickup order, wherever the assistants are.
  if (地上可捡* 物 = tree() ? 地上可捡::先捡(*tree()) : nullptr) 物->捡起();
}

void 助手系统::_恐龙拾取() {
  if (!数值::_科(状态(), "dino_loot") || !tree()) return;
  for (助手* d : _助手们())
    if (地上可捡* 物 = 地上可捡::路过捡(*tree(), d->中心(), 近拾距离)) 物->捡起();
}

void 助手系统::_撒落香蕉(Vec2 处) {
  if (!屏.道具) return;
  屏.道具->_加道具(物品表::魔能香蕉);
  屏._飘字("崩出一根魔能香蕉", 处, 香蕉色);
}

// Cherry and banana are rolled separately, so one rock can drop both. The banana also needs its
// collection entry and floor 5 or deeper; at 0.012 it comes about once in 83 such rocks.
void 助手系统::_on_石头碎了(Vec2 中心) {
  const 游戏状态& s = 状态();
  double 樱桃 = 玩家天赋::算樱桃掉率(数值::_天赋等级(s, "cherry")) * 数值::_天赋共鸣倍(s);
  if (樱桃 > 0 && eng::rng().unit() < 樱桃) _撒落樱桃(中心);
  if (s.图鉴._图鉴已见.count(物品表::魔能香蕉) && s.楼层._层数 >= 香蕉最浅层 &&
      eng::rng().unit() < 香蕉掉率)
    _撒落香蕉(中心);
}

// ---------------------------------------------------------------- save

void 助手系统::读档(const eng::Json* o) {
  助手状态& a = 状态().助手;
  if (!o) return;
  // Read first because it limits both lists: five saved names with a count of 3 leave the first
  // three. Entries are appended, so the lists have to be empty on entry.
  a._助手数 = 存档::读助手数(*o);
  if (const eng::Json* 名 = eng::json::find(*o, "助手名字"); 名 && 名->is_array())
    for (const eng::Json& n : *名) {
      if (static_cast<int>(a._助手名字.size()) >= a._助手数) break;
      // Capped as the dialog caps a typed one: an endless name would be drawn
      // and saved again every time.
      a._助手名字.push_back(n.is_string() ? 取名框::收拾名字(n.get_ref<const std::string&>()) : "");
    }
  if (const eng::Json* 红 = eng::json::find(*o, "助手红皮"); 红 && 红->is_array())
    for (const eng::Json& r : *红) {
      if (static_cast<int>(a._助手红皮.size()) >= a._助手数) break;
      a._助手红皮.push_back(r.is_boolean() && r.get<bool>());
    }
  a._助手红皮.resize(a._助手数, false);
  // Inside a 设置 object a missing switch falls back to names shown and auto-feeding off; without
  // the object both keep their present values.
  if (const eng::Json* 设 = eng::json::find(*o, "设置"); eng::json::is_object(设)) {
    a._显示恐龙名字 = eng::json::to_bool(eng::json::find(设, "恐龙名字"), true);
    a._自动喂樱桃 = eng::json::to_bool(eng::json::find(设, "自动喂樱桃"), false);
  }
}

void 助手系统::写档(eng::Json& o) const {
  const 助手状态& a = 状态().助手;
  o["助手"] = a._助手数;
  eng::Json 名 = eng::Json::array(), 红 = eng::Json::array();
  for (const auto& n : a._助手名字) 名.push_back(n);
  for (bool r : a._助手红皮) 红.push_back(r);
  o["助手名字"] = std::move(名);
  o["助手红皮"] = std::move(红);
  o["设置"]["恐龙名字"] = a._显示恐龙名字;
  o["设置"]["自动喂樱桃"] = a._自动喂樱桃;
}

void 助手系统::启动() {
  // Must be set before the calls below, since _刷新计时 does nothing until then.
  _启动过 = true;
  _重算恐龙上限();
  _刷新助手();
  _刷新计时();
}

void 助手系统::_刷新计时() {
  // A timer that ticks asks for a frame to be drawn: these run only while
  // there is someone to feed or to fetch (the runs' own checks stay as they
  // are; the feeding switch is read at each tick, so flipping it needs nothing).
  if (!_启动过) return;
  // Only a stopped timer is started, so repeated refreshes do not begin a running interval again.
  auto 开关 = [](eng::Timer* t, bool 要) {
    if (!要)
      t->stop();
    else if (t->is_stopped())
      t->start();
  };
  bool 有 = !_助手们().empty();
  开关(_自动喂计时, 有);
  开关(_拾取计时, 有 && 数值::_科(状态(), "dino_loot"));
  开关(_近拾计时, 有 && 数值::_科(状态(), "dino_loot"));
}
