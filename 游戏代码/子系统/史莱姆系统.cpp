/*
 * Runs the slime spawn clock and the payout that follows each drop. The timer and the giant's
 * check both end in _刷史莱姆, which decides between the giant and an ordinary slime and leaves
 * placement to _放一只. A placed slime belongs to the field, while _列表 holds weak handles for
 * counting and clearing. Its 掉了 signal leads to _史莱姆掉钱, which pays the coins and, for the giant,
 * records the kill. That record is what the save carries.
 */
#include "游戏代码/子系统/史莱姆系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/basic.h"
#include "游戏代码/场上/史莱姆.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kJIN金光{1.0f, 0.82f, 0.35f, 0.45f};
constexpr double 金光时长 = 0.75;
constexpr Color kYE液绿{0.72f, 1.0f, 0.7f, 1};
constexpr int 最深层 = 100;
constexpr double 普通留边 = 200, 巨型留边 = 320;
}  // namespace

// The exponent below 1 makes the interval shrink fastest on the early floors: floor 50 already
// gives about 9.8 s, and floor 100 and beyond give 6 s.
double 史莱姆数值::刷怪间隔(int 层) {
  double t = std::clamp(层 / 100.0, 0.0, 1.0);
  return 16 - 10 * std::pow(t, 0.7);
}

// Integer division raises the bounty one step per 15 floors. Floor 46 is step 3: 8 health and 13
// coins, or 6 and 18 with 猎手.
史莱姆数值::悬赏 史莱姆数值::普通悬赏(int 层, bool 猎手) {
  int64_t 步 = std::max(层 - 1, 0) / 15;
  悬赏 基 = 猎手 ? 悬赏{3, 12} : 悬赏{5, 7};
  return {基.血 + 步, 基.金币 + 2 * 步};
}

史莱姆系统::史莱姆系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("史莱姆系统");
  // A floor entered deep down may hold the giant.
  屏.事件.楼层变了.connect(this, [this](int) { _查巨史莱姆(); });
}

void 史莱姆系统::读档(const eng::Json* o) {
  状态().史莱姆._巨史莱姆已杀 = o && 存档::读开关(eng::json::find(*o, "巨史莱姆已杀"));
}

// Only the kill is written, not _巨型出过, so an appearance without a kill leaves no trace in the
// save.
void 史莱姆系统::写档(eng::Json& o) const { o["巨史莱姆已杀"] = 状态().史莱姆._巨史莱姆已杀; }

void 史莱姆系统::启动() {
  _刷怪计时 = _计时器("刷怪计时", _当前刷怪间隔(), [this] { _刷史莱姆(); });
  _刷怪计时->start();
}

// The giant is looked for only once everything is loaded (what was killed,
// what is discovered) and the field has its size.
void 史莱姆系统::量好了() { _查巨史莱姆(); }

void 史莱姆系统::_查巨史莱姆() {
  if (屏._已异化() && 状态().楼层._层数 >= 最深层 && _巨史莱姆待出()) _刷史莱姆();
}

double 史莱姆系统::_当前刷怪间隔() const { return 史莱姆数值::刷怪间隔(状态().楼层._层数); }

bool 史莱姆系统::_巨史莱姆待出() const {
  const auto& s = 状态().史莱姆;
  return !s._巨型出过 && !s._巨史莱姆已杀;
}

bool 史莱姆系统::_有史莱姆液() const { return 状态().图鉴._图鉴已见.contains(史莱姆液); }

std::vector<史莱姆*> 史莱姆系统::_史莱姆们() const {
  std::vector<史莱姆*> out;
  for (const auto& w : _列表)
    if (史莱姆* s = w.get(); s && !s->is_queued_for_deletion()) out.push_back(s);
  return out;
}

// The wait time is renewed before any early return, so the clock follows the current floor even
// when nothing spawns.
void 史莱姆系统::_刷史莱姆() {
  if (_刷怪计时) _刷怪计时->set_wait_time(_当前刷怪间隔());
  if (!屏._已异化()) return;
  // Dead handles go first, otherwise they would count towards 史莱姆上限 and block new slimes.
  std::erase_if(_列表,
                [](const eng::Weak<史莱姆>& w) { return !w || w->is_queued_for_deletion(); });
  auto& s = 状态();
  if (s.楼层._层数 >= 最深层) {
    // Deep down there is only the giant, and only once.
    if (!_巨史莱姆待出()) return;
    // Marked only after a successful placement, so a missing field or layout leaves the giant due
    // for a later attempt.
    if (_放一只(巨型留边, 巨型血, 巨型金币, true)) s.史莱姆._巨型出过 = true;
    return;
  }
  if (static_cast<int>(_列表.size()) >= 史莱姆上限) return;
  auto 赏 = 史莱姆数值::普通悬赏(s.楼层._层数, 数值::_科(s, "slime_hunt"));
  _放一只(普通留边, 赏.血, 赏.金币, false);
}

史莱姆* 史莱姆系统::_放一只(double 留边, int64_t 血, int64_t 金币, bool 巨型) {
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场 || !_有包()) return nullptr;
  auto 节点 = eng::instance_package(*_包);
  auto* 它 = dynamic_cast<史莱姆*>(节点.get());
  if (!它) {
    eng::log::warn("史莱姆场景的根不是「史莱姆」，史莱姆不会出来");
    return nullptr;
  }
  if (巨型) 它->设巨型();
  它->设置悬赏(血, 金币);
  auto& r = eng::rng();
  Vec2 大 = 场->size();
  // The margin is taken off the far edges only: a field 1000 wide with margin 200 gives x from 0
  // to 800. The floor of 1 keeps the range valid on a field smaller than the margin.
  它->出生在({static_cast<float>(r.real(0, std::max(大.x - 留边, 1.0))),
              static_cast<float>(r.real(0, std::max(大.y - 留边, 1.0)))});
  它->掉了.connect(this, [this](Vec2 点, int64_t 钱) { _史莱姆掉钱(点, 钱); });
  场->add_child(std::move(节点));
  if (_有史莱姆液()) 它->变友军();
  _列表.push_back(它->weak<史莱姆>());
  return 它;
}

bool 史莱姆系统::_有包() {
  // The load is tried once. A failure is remembered too, so the warning appears once and later
  // calls just return false.
  if (!_包读过) {
    _包读过 = true;
    _包 = eng::load_layout_package(史莱姆场景);
    if (!_包) eng::log::warn("史莱姆场景读不出来，史莱姆不会出来");
  }
  return _包 != nullptr;
}

// ---------------------------------------------------------------- bounties

void 史莱姆系统::_史莱姆掉钱(Vec2 点, int64_t 金币) {
  if (屏.金币) 屏.金币->_撒零钱(点, 金币);
  // The giant is recognised by its payout. An ordinary slime stays far below it: at most 12 + 2 *
  // 6 = 24 coins, on floor 99 with the hunting tech.
  if (金币 < 巨型金币) return;
  _金光();
  屏._播放升级音效();
  Vec2 屏幕 = 屏._屏幕大小();
  屏._飘字("恭喜你解决了异化的根源大史莱姆", {屏幕.x * 0.5f, 屏幕.y * 0.3f});
  屏._飘字("异化之地从此安静了下来", {屏幕.x * 0.5f, 屏幕.y * 0.38f});
  屏._报成就("巨史莱姆");
  // Set before the event goes out, so its listeners already read the giant as killed.
  状态().史莱姆._巨史莱姆已杀 = true;
  屏.事件.巨史莱姆死了.emit();
  if (!_有史莱姆液()) {
    _加进神秘物品(史莱姆液);
    屏._飘字("史莱姆液 · 回仓库里长按检查", 点 + Vec2{0, -46}, kYE液绿);
  }
}

void 史莱姆系统::_加进神秘物品(const std::string& 名字) {
  if (屏.神秘) 屏.神秘->_加进神秘物品(名字);
}

void 史莱姆系统::_金光() { 屏._闪屏("金光", kJIN金光, 金光时长, Trans::quad, Ease::in); }

// ---------------------------------------------------------------- a new life

void 史莱姆系统::_清史莱姆() {
  for (史莱姆* s : _史莱姆们()) s->queue_free();
  _列表.clear();
}

void 史莱姆系统::重置(保留 留) {
  _清史莱姆();
  重置段(状态().史莱姆, 留);
}
