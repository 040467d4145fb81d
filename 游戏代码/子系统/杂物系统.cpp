/*
 * Drops scrap on the field when a rock breaks, keeps the number of pieces lying there in check,
 * and turns those picked up into a stock that can be listed, sold and saved. A drop goes from
 * _撒落杂物 to _抛出杂物, which gets a node from _放到地上 and a landing spot from _地上落点; the pick-up signal
 * then leads to _拾起杂物 unless the caller gave its own handler. The ground list holds only weak
 * references, as the field owns the nodes, while the stock lives in the game state.
 */
#include "游戏代码/子系统/杂物系统.h"

#include <algorithm>
#include <limits>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/json.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/杂物表.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Vec2;

杂物系统::杂物系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("杂物系统");
  部件.矿场 = 找<eng::Control>(
      "石头刷新区域", "没找到「石头刷新区域」，地上不掉杂物（检查场景里节点的名字和层级）");
  屏.事件.石头碎了.connect_at(顺位::碎石::杂物, this,
                              [this](const 碎石& 碎) { _撒落杂物(碎.中心); });
  屏.事件.地上掉落收走.connect(this, [this] { _收走地上杂物(); });
}

int64_t 杂物系统::数(std::string_view 名字) const {
  const auto& 表 = 状态().杂物._杂物;
  auto it = 表.find(名字);
  return it == 表.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- the drop

void 杂物系统::_撒落杂物(Vec2 屏幕位置) {
  const 游戏状态& s = 状态();
  if (!数值::_科(s, "scrap")) return;
  // The bonus adds to the chance itself, not to a fraction of it.
  if (eng::rng().unit() >= 杂物表::拾荒掉率 + 数值::_特殊加成(s, "杂物掉落")) return;
  const 杂物表::杂物行* 行 = 杂物表::抽一件();
  if (!行) return;
  _抛出杂物({std::string(行->名字), 杂物表::贴图(行->名字)}, 屏幕位置);
}

// ---------------------------------------------------------------- the ground

void 杂物系统::_清掉没了的(地上列& 列) {
  std::erase_if(
      列, [](const eng::Weak<杂物>& w) { return !w || w->没了() || w->is_queued_for_deletion(); });
}

杂物* 杂物系统::_放到地上(地上一类& 类, const std::string& 场景, int 上限, const char* 场景名,
                          const char* 不掉什么) {
  eng::Control* 场 = 部件.矿场;
  if (!场 || 类.没有场景) return nullptr;
  if (!类.包) {
    类.包 = eng::load_layout_package(场景);
    if (!类.包) {
      eng::log::warn(std::string(场景名) + "读不出来，地上不掉" + 不掉什么);
      // Remembered, so later drops return early instead of loading and warning again.
      类.没有场景 = true;
      return nullptr;
    }
  }
  // Dead entries go first, or they would count towards the cap and push out live pieces.
  _清掉没了的(类.列);
  // The cap pushes the oldest out: it fades away uncollected.
  const size_t 顶 = static_cast<size_t>(std::max(上限, 0));
  // With a cap of 3 and 3 pieces lying, one goes, and the new one makes 3 again. A cap of 0
  // empties the list and still lets the new piece down.
  while (!类.列.empty() && 类.列.size() >= 顶) {
    eng::Weak<杂物> 最老 = 类.列.front();
    类.列.erase(类.列.begin());
    if (最老) 最老->收摊();
  }
  auto 节点 = eng::instance_package(*类.包);
  auto* 物 = dynamic_cast<杂物*>(节点.get());
  if (!物) {
    eng::log::warn(std::string(场景名) + "的根不是「杂物」，地上不掉" + 不掉什么);
    类.没有场景 = true;
    return nullptr;
  }
  // Ownership passes to the typed pointer in the next step; without the release two owners would
  // delete the node.
  节点.release();
  场->add(std::unique_ptr<杂物>(物));
  return 物;
}

杂物* 杂物系统::_抛出杂物(const 地上物行& 行, Vec2 屏幕位置, std::optional<Color> 颜色,
                          捡起处理 捡起时, 杂物抛法 法) {
  const int 上限 = 法.放时封顶 ? 屏.调校().地上杂物上限 : std::numeric_limits<int>::max();
  杂物* 物 = _放到地上(_杂物类, 屏.调校().杂物场景, 上限, "杂物场景", "东西");
  if (!物) return nullptr;
  if (法.存活 > 0) 物->设存活时长(法.存活);
  eng::Control* 场 = 部件.矿场;
  Vec2 半 = 物->size() * 0.5f;
  // Both points are meant for the piece's centre, while a position is its top left corner, so half
  // the size comes off.
  Vec2 起点 = 场->to_local(屏幕位置) - 半;
  Vec2 落点 = _地上落点(屏幕位置, 物->size()) - 半;
  // A given colour with zero alpha counts as none, and the quality colour is used.
  Color 色 = 颜色 && 颜色->a > 0 ? *颜色 : 杂物表::品质颜色(行.名字);
  物->设置(行, 色, 起点, 落点);
  if (捡起时)
    物->被捡起.connect(this, std::move(捡起时));
  else
    物->被捡起.connect(this, [this](const std::string& 名, Vec2 处) { _拾起杂物(名, 处); });
  物->可捡入组(顺位::拾取::杂物, true);
  // Listed only after _地上落点 has run, so the piece does not try to avoid itself.
  _杂物类.列.push_back(物->weak<杂物>());
  return 物;
}

void 杂物系统::也避开(eng::Node* 主人, const 地上列& 列) {
  _宝藏主人 = 主人 ? 主人->weak() : eng::Weak<eng::Node>();
  // A bare pointer, so the list must live as long as its owner: _地上落点 reads it only while the weak
  // reference to the owner holds.
  _宝藏列 = &列;
}

Vec2 杂物系统::_地上落点(Vec2 屏幕位置, Vec2 大小) const {
  const 地上列* 宝藏 = _宝藏主人 ? _宝藏列 : nullptr;
  eng::Control* 场 = 部件.矿场;
  Vec2 p = 场 ? 场->to_local(屏幕位置) : 屏幕位置;
  Vec2 区 = 场 ? 场->size() : Vec2{};
  Vec2 半 = 大小 * 0.5f;
  float 左 = 落点边距 + 半.x, 上 = 落点边距 + 半.y;
  // On a field too small for the margins the far bound would fall below the near one, which
  // std::clamp does not allow.
  float 右 = std::max(区.x - 落点边距 - 半.x, 左), 下 = std::max(区.y - 落点边距 - 半.y, 上);
  auto& r = eng::rng();
  Vec2 最好 = p;
  double 最好间隙 = -1;
  // Eight random spots are tried and the one farthest from its nearest neighbour wins: gaps of 30,
  // 80 and 50 keep the second.
  for (int i = 0; i < 8; ++i) {
    Vec2 候{std::clamp(p.x + static_cast<float>(r.real(-92, 92)), 左, 右),
            std::clamp(p.y + static_cast<float>(r.real(8, 54)), 上, 下)};
    // With nothing on the ground each spot keeps this value, and the first one stays because a tie
    // is not greater.
    double 间隙 = 99999;
    for (const 地上列* 列 : {&_杂物类.列, 宝藏}) {
      if (!列) continue;
      for (const eng::Weak<杂物>& w : *列)
        if (w) 间隙 = std::min(间隙, static_cast<double>((w->中心() - 候).length()));
    }
    if (间隙 > 最好间隙) {
      最好间隙 = 间隙;
      最好 = 候;
    }
  }
  return 最好;
}

void 杂物系统::_收走地上杂物() {
  地上列 列;
  // The list is emptied before the pieces are closed, so nothing that happens during the loop can
  // change what it walks over.
  列.swap(_杂物类.列);
  for (eng::Weak<杂物>& w : 列)
    if (w) w->收摊();
}

// ---------------------------------------------------------------- stock

void 杂物系统::_拾起杂物(const std::string& 名字, Vec2 屏幕位置) {
  if (!杂物表::找(名字)) return;
  int64_t& 有 = 状态().杂物._杂物[名字];
  有 = 金币算术::相加(有, 1);
  Color 色 = 杂物表::品质颜色(名字);
  屏._飘字(名字 + " +1", 屏幕位置, 色);
  屏.事件.杂物变了.emit();
}

int64_t 杂物系统::_杂物单价(std::string_view 名字) const { return 杂物表::单价(状态(), 名字); }

std::vector<仓库杂物> 杂物系统::_仓库杂物() const {
  std::vector<仓库杂物> 出;
  for (const 杂物表::杂物行& 行 : 杂物表::表) {
    int64_t n = 数(行.名字);
    if (n <= 0) continue;
    出.push_back({std::string(行.名字), 杂物表::贴图(行.名字), n, std::string(行.品质),
                  杂物表::品质颜色(行.名字), _杂物单价(行.名字)});
  }
  return 出;
}

void 杂物系统::_on_仓库卖出多件(const std::vector<std::string>& 名字们) {
  auto& 表 = 状态().杂物._杂物;
  int64_t 收入 = 0, 件数 = 0;
  for (const std::string& 名 : 名字们) {
    int64_t n = 数(名);
    if (n <= 0) continue;
    收入 = 金币算术::相加(收入, 金币算术::相乘(_杂物单价(名), n));
    件数 = 金币算术::相加(件数, n);
  }
  // When none of the names is in stock there is no payment, sound or event.
  if (件数 <= 0) return;
  for (const std::string& 名 : 名字们) 表.erase(名);
  _到账卖杂物(收入);
  屏.事件.杂物变了.emit();
}

void 杂物系统::_到账卖杂物(int64_t 收入) {
  if (收入 <= 0) return;
  // A sale is paid as it stands: no coin-flow bonus applies.
  if (屏.金币) {
    屏.金币->_加金币(收入);
    屏._弹一下(屏.金币->金币图标());
  }
  屏._播放卖出音效();
}

// ---------------------------------------------------------------- the save

void 杂物系统::重置(保留 留) {
  _收走地上杂物();
  重置段(状态().杂物, 留);
}

void 杂物系统::读档(const eng::Json* o) {
  if (!o) return;
  auto& 表 = 状态().杂物._杂物;
  // Cleared before the lookup, so a save without this section gives an empty stock, while a null
  // save leaves the stock as it was.
  表.clear();
  const eng::Json* 存 = eng::json::find(*o, "杂物");
  if (!eng::json::is_object(存)) return;
  // Walking the table rather than the save drops names the table does not know.
  for (const auto& 行 : 杂物表::表) {
    // A count is a number: a text or anything else drops the entry.
    int64_t n = eng::json::truncate_number(eng::json::find(*存, std::string(行.名字)), 0);
    if (n > 0) 表[std::string(行.名字)] = 金币算术::夹住(n);
  }
}

void 杂物系统::写档(eng::Json& o) const {
  eng::Json 出 = eng::Json::object();
  for (const auto& 行 : 杂物表::表)
    if (int64_t n = 数(行.名字); n > 0) 出[std::string(行.名字)] = n;
  o["杂物"] = std::move(出);
}
