/*
 * Keeps the counts of held items in the shared state and sells some of them through cards found in
 * the scene. The constructor looks up the cards and makes the refresh timer; 启动 later wires the
 * taps and starts the timer. Adding, taking and buying change a count, refresh the cards and then
 * emit 道具变了, while loading writes the state silently and leaves the first redraw to 启动. Cooldowns
 * are stored as absolute end times, so a card's countdown is computed afresh at each refresh.
 */
#include "游戏代码/子系统/道具系统.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/services/json.h"
#include "engine/ui/label.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/金币算术.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShort{2.0f, 0.9f, 0.85f, 1};
constexpr Color kCooling{0.66f, 0.62f, 0.58f, 1};
constexpr Color kCoolingToast{1.0f, 0.82f, 0.6f, 1};
// The drawer's item cards, by catalogue row.
constexpr std::pair<size_t, const char*> 道具卡路径[] = {
    {0, "游戏菜单/菜单背景/滚动/边距/排列/普通炸弹"},
    {1, "游戏菜单/菜单背景/滚动/边距/排列/高能炸弹"},
};

// Minutes are not padded and there is no hour field: 125 gives "2:05" and 3600 gives "60:00".
std::string 分秒(int64_t 秒) {
  char b[32];
  std::snprintf(b, sizeof b, "%lld:%02lld", static_cast<long long>(秒 / 60),
                static_cast<long long>(秒 % 60));
  return b;
}
}  // namespace

道具系统::道具系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("道具系统");
  屏.事件.开局了.connect(this, [this] { _刷新道具卡(); });
  for (auto [行, 路径] : 道具卡路径) {
    const std::string 名(物品表::表[行].名字);
    auto* 卡 = 找<eng::Control>(路径);
    if (!卡) {
      eng::log::warn("没找到「" + 名 + "」卡片，买" + 名 +
                     "的功能停用（检查场景里节点的名字和层级）");
      continue;
    }
    // Either label may be null and is tested before use. The card itself is used untested later,
    // which is why a missing card never enters the list.
    _道具卡.push_back({行, 卡, 找<eng::Label>(std::string(路径) + "/数量"),
                       找<eng::Label>(std::string(路径) + "/所需金币/名字")});
  }
  // The timer only redraws; the time left comes from the clock, so a late tick delays the display
  // and not the cooldown.
  _卡计时 = _计时器("道具卡计时", 道具卡刷新间隔, [this] { _刷新道具卡(); });
  // Whenever the drawer's cards refresh, these do too.
  屏.事件.金币变了.connect(this, [this](int64_t) { _刷新道具卡(); });
  屏.事件.数值变了.connect(this, [this] { _刷新道具卡(); });
  屏.事件.科技变了.connect(this, [this] { _刷新道具卡(); });
}

int64_t 道具系统::数(std::string_view 名字) const {
  const auto& 表 = 状态().道具._道具;
  auto it = 表.find(名字);
  return it == 表.end() ? 0 : it->second;
}

void 道具系统::_加道具(std::string_view 名字, int64_t 个) {
  // Names outside the catalogue are refused here, and a count of zero or less cannot be used to
  // take items away.
  if (!物品表::找(名字) || 个 <= 0) return;
  int64_t& 有 = 状态().道具._道具[std::string(名字)];
  有 = 金币算术::相加(有, 个);
  _刷新道具卡();
  屏.事件.道具变了.emit();
}

bool 道具系统::_取一个(std::string_view 名字) {
  auto& 表 = 状态().道具._道具;
  auto it = 表.find(名字);
  if (it == 表.end() || it->second <= 0) return false;
  // The entry goes when it reaches zero, so a used-up item and one never held look the same in the
  // map.
  if (--it->second == 0) 表.erase(it);
  _刷新道具卡();
  屏.事件.道具变了.emit();
  return true;
}

// ---------------------------------------------------------------- cards

bool 道具系统::_道具露面(std::string_view 名字) const {
  const 物品表::物品* 行 = 物品表::找(名字);
  if (!行) return false;
  // An item already held keeps its card visible even without the tech; otherwise the tech must be
  // owned, unless the row names none.
  return 数(名字) > 0 || 行->科技.empty() || 数值::_科(状态(), 行->科技);
}

int64_t 道具系统::_冷却剩(std::string_view 名字) const {
  const auto& 冷 = 状态().道具._下次可买;
  auto it = 冷.find(名字);
  if (it == 冷.end()) return 0;
  double 剩 = it->second - eng::clock::unix_seconds();
  // With 0.7 s left this answers 0, so a zero here does not yet mean that the item can be bought.
  return 剩 > 0 ? static_cast<int64_t>(std::trunc(剩)) : 0;
}

void 道具系统::_刷新道具卡() {
  for (const 道具卡& 卡 : _道具卡) _刷新一张道具卡(卡);
}

void 道具系统::_刷新一张道具卡(const 道具卡& 卡) {
  const 物品表::物品& 行 = 物品表::表[卡.行];
  if (!_道具露面(行.名字)) {
    卡.卡->hide();
    return;
  }
  卡.卡->show();
  if (卡.数量) 卡.数量->set_text("×" + std::to_string(数(行.名字)));
  if (!卡.价字) return;
  if (eng::Node* 组 = 卡.价字->parent()) 组->set_visible(true);
  // A row without a cooldown ignores any stored end time and goes straight to the price.
  int64_t 剩 = 行.冷却 > 0 ? _冷却剩(行.名字) : 0;
  if (剩 > 0) {
    卡.价字->set_text("剩 " + 分秒(剩));
    卡.价字->set_modulate(kCooling);
  } else {
    卡.价字->set_text(数字格式::短(行.价格));
    // The colour is only a hint; a tap while short of coins still reaches _尝试买道具, which refuses
    // it.
    卡.价字->set_modulate(状态().金币._金币 >= 行.价格 ? kWhite : kShort);
  }
}

void 道具系统::_尝试买道具(const 道具卡& 卡) {
  const 物品表::物品& 行 = 物品表::表[卡.行];
  const std::string 名(行.名字);
  if (!_道具露面(名)) return;
  // Refused until the clock reaches the end, its last part-second included
  // (which the card already shows as the price).
  const auto& 冷 = 状态().道具._下次可买;
  if (auto it = 冷.find(名);
      行.冷却 > 0 && it != 冷.end() && eng::clock::unix_seconds() < it->second) {
    const int64_t 剩 = _冷却剩(名);
    屏._抖一下(卡.卡);
    屏._飘字(名 + "还在冷却 · 剩 " + 分秒(剩), 屏._卡片中心(卡.卡), kCoolingToast);
    return;
  }
  // The price is taken here, before anything is granted. _扣金币 emits 金币变了, which already redraws
  // the cards with the old count and no cooldown, so they are refreshed again further down.
  if (!屏.金币 || !屏.金币->_扣金币(行.价格)) {
    if (屏.卡片) 屏.卡片->_提示还差金币(卡.卡, 行.价格 - 状态().金币._金币);
    return;
  }
  // The cooldown starts only after payment, so a refused purchase costs no waiting time.
  if (行.冷却 > 0) 状态().道具._下次可买[名] = eng::clock::unix_seconds() + 行.冷却;
  int64_t& 有 = 状态().道具._道具[名];
  有 = 金币算术::相加(有, 1);
  屏._弹一下(屏.金币->金币图标());
  _刷新道具卡();
  屏._播放升级音效();
  屏.事件.道具变了.emit();
  // The item is already granted by now and the flight is just the show. The card may be gone when
  // the coins land, hence the weak handle.
  auto w = 卡.卡->weak<eng::Control>();
  屏.金币->_花金币(屏._卡片中心(卡.卡), [this, w] {
    if (w) 屏._弹一下(w.get());
  });
}

std::vector<仓库道具> 道具系统::_仓库道具() const {
  std::vector<仓库道具> 出;
  for (const auto& 行 : 物品表::表) {
    int64_t n = 数(行.名字);
    if (n <= 0) continue;
    出.push_back({std::string(行.名字), 物品表::贴图(行.名字), n,
                  std::string(行.口诀.empty() ? "按住拖走" : 行.口诀), std::string(行.介绍),
                  行.能拖出, 行.能使用});
  }
  return 出;
}

void 道具系统::重置(保留 留) { 重置段(状态().道具, 留); }

// ---------------------------------------------------------------- save

void 道具系统::读档(const eng::Json* o) {
  // A new game holds nothing (and a screen loaded twice keeps nothing of before).
  auto& 表 = 状态().道具._道具;
  auto& 冷 = 状态().道具._下次可买;
  if (!o) return;
  // The loop walks the catalogue and not the file, so saved names the catalogue does not know are
  // dropped.
  if (const eng::Json* 存 = eng::json::find(*o, "道具"); eng::json::is_object(存))
    for (const auto& 行 : 物品表::表) {
      int64_t n = 存档::_整数(eng::json::find(*存, 行.名字), 0);
      if (n <= 0) continue;
      表[std::string(行.名字)] = 金币算术::夹住(n);
      if (!行.科技.empty()) 状态().科技.已有.insert(std::string(行.科技));
    }
  // An end further off than a whole cooldown from now (a hand-edited file, a
  // clock put back) waits one cooldown: the player is never locked out, and
  // what is counted down stays a small number of seconds.
  const double 现 = eng::clock::unix_seconds();
  // With the clock at 1000 and a cooldown of 60, a stored end of 5000 becomes 1060, one of 900
  // stays 900 and a negative one becomes 0.
  if (const eng::Json* 存 = eng::json::find(*o, "下次可买"); eng::json::is_object(存))
    for (const auto& 行 : 物品表::表)
      if (const eng::Json* t = eng::json::find(*存, 行.名字); t && t->is_number())
        冷[std::string(行.名字)] =
            std::clamp(eng::json::to_real(t, 0), 0.0, 现 + std::max(行.冷却, 0.0));
}

void 道具系统::写档(eng::Json& o) const {
  eng::Json 出 = eng::Json::object(), 冷 = eng::Json::object();
  // In catalogue order, so the file reads like the warehouse.
  for (const auto& 行 : 物品表::表)
    if (int64_t n = 数(行.名字); n > 0) 出[std::string(行.名字)] = n;
  // Ends that have already passed are written too; they do no harm, since _冷却剩 reads them as zero.
  for (const auto& [名, 时] : 状态().道具._下次可买) 冷[名] = 时;
  o["道具"] = std::move(出);
  o["下次可买"] = std::move(冷);
}

void 道具系统::启动() {
  // The tap keeps the card's index, which stays valid because the list is filled in the
  // constructor alone.
  for (size_t i = 0; i < _道具卡.size(); ++i)
    if (屏.卡片) 屏.卡片->_开启卡片点击(_道具卡[i].卡, [this, i] { _尝试买道具(_道具卡[i]); });
  _刷新道具卡();
  _卡计时->start();
}
