/*
 * Works out what the mine earned while the player was away and pays it once. 量好了 starts the clock
 * calibration, then _算离线收益 waits for its end and _接着算 turns the gap since 最后时间 into a pending
 * amount. The dialog, or the video's outcome, leads to _领离线, which pays and clears that amount.
 * Until then 最后时间 stays at the old moment, so an unclaimed offer can be rebuilt.
 */
#include "游戏代码/子系统/离线系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/services/json.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/子系统/广告系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/服务/广告.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/服务/时间服务.h"
#include "游戏代码/界面/离线结算.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/金币算术.h"

离线系统::离线系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("离线系统");
  屏.事件.广告结果.connect(this, [this](const std::string& 标记, bool 看完) {
    if (标记 == "离线") _离线广告结果(看完);
  });
}

bool 离线系统::开着() { return 离线收益开启 || _这次开启; }

void 离线系统::读档(const eng::Json* o) {
  if (!o) return;
  状态().离线._最后时间 = std::max<int64_t>(存档::_整数(eng::json::find(*o, "最后时间"), 0), 0);
  if (时间服务* 时 = 时间服务::找(this))
    时->载入偏移(存档::_整数(eng::json::find(*o, "时钟偏移"), 0));
}

void 离线系统::写档(eng::Json& o) const {
  // An offer never claimed is worked out again from the same moment next time.
  const auto& 离 = 状态().离线;
  if (离._离线待领 > 0) o["最后时间"] = 离._最后时间;
}

void 离线系统::量好了() {
  // Calibration has to start first: the next call checks whether it has ended and, if not, waits
  // for it.
  _启动时间校准();
  _算离线收益();
}

void 离线系统::_启动时间校准() {
  时间服务* 时 = 时间服务::找(this);
  if (!时) {
    eng::log::warn("时间服务没在跑，离线收益只能用本地时钟");
    return;
  }
  时->校准();
}

// ---------------------------------------------------------------- the offer

double 离线系统::层数折扣(int 层) {
  if (层 <= 离线折扣起始层) return 1.0;
  // Past the starting floor the discount falls along a square curve, slowly at first: halfway down
  // gives 1 - 0.8 * 0.25 = 0.8, the last floor 0.2.
  double 进度 = static_cast<double>(层 - 离线折扣起始层) / (游戏主界面::总层数 - 离线折扣起始层);
  进度 = std::clamp(进度, 0.0, 1.0);
  return 1.0 + (离线折扣底线 - 1.0) * std::pow(进度, 离线折扣曲线);
}

std::string 离线系统::备注(int 层) {
  const double 折 = 层数折扣(层);
  if (折 >= 0.999) return "（上限 8 小时）";
  return "（上限 8 小时 · 第 " + std::to_string(层) + " 层只给 " +
         std::to_string(static_cast<int64_t>(std::round(折 * 100))) + "%）";
}

int64_t 离线系统::离线金币(double 每秒, int64_t 秒, int 层) {
  // Ten coins a second over 3600 seconds on floor 10 or above it give 10 * 3600 * 0.35 = 12600.
  const double 金 = 每秒 * static_cast<double>(秒) * 离线免费系数 * 层数折扣(层);
  // Truncated toward zero; a rate from a hostile save stays a sane number.
  return std::max<int64_t>(金币算术::取截断(金), 0);
}

double 离线系统::_离线层数折扣() const { return 层数折扣(状态().楼层._层数); }
std::string 离线系统::_离线备注() const { return 备注(状态().楼层._层数); }

void 离线系统::_算离线收益() {
  auto& 离 = 状态().离线;
  if (!开着()) {
    // Moving the time on while the feature is off keeps that stretch from being paid if it is
    // switched on later.
    离._最后时间 = 屏._现在时间();
    return;
  }
  时间服务* 时 = 时间服务::找(this);
  if (!时) {
    eng::log::warn("时间服务没在跑，离线收益按本地时钟算");
  } else if (!时->校准已结束()) {
    // The result flag is ignored: a failed calibration still leads to an offer, on whatever time
    // the service then gives.
    时->校准完了.connect(
        this, [this](bool) { _接着算(); }, true);
    return;
  }
  _接着算();
}

void 离线系统::_接着算() {
  auto& 离 = 状态().离线;
  const 时间服务* 时 = 时间服务::找(this);
  const int64_t 现在 = 时 ? 时->现在是() : eng::clock::unix_whole_seconds();
  // No recorded time means no known absence, so counting starts now and nothing is offered.
  if (离._最后时间 <= 0) {
    离._最后时间 = 现在;
    return;
  }
  int64_t 差 = 现在 - 离._最后时间;
  if (差 < 0) {
    eng::log::warn("检测到系统时间被改回过去，这次不发离线收益");
    离._最后时间 = 现在;
    return;
  }
  // Ten hours away (36000 seconds) count as 28800.
  差 = std::min(差, 离线上限);
  if (差 < 最短离线) {
    离._最后时间 = 现在;
    return;
  }
  const 游戏状态& s = 状态();
  double 每秒 = s.金币._每秒收入;
  // Written as a negation so that a NaN rate also takes the estimate: yield over refill interval
  // times rock count, so 5 coins, 2 seconds and 8 rocks give 20 a second.
  if (!(每秒 > 0))
    每秒 = static_cast<double>(数值::_当前金币产出(s, 1)) / std::max(数值::_当前补石间隔(s), 1.0) *
           数值::_当前石头数量(s);
  离._离线秒数 = 差;
  离._离线待领 = 离线金币(每秒, 差, s.楼层._层数);
  if (离._离线待领 <= 0) {
    离._离线秒数 = 0;
    离._最后时间 = 现在;
    return;
  }
  _弹离线结算();
}

// ---------------------------------------------------------------- the dialog

void 离线系统::_弹离线结算() {
  if (_离线窗) return;
  auto n = eng::instance_layout(离线结算::布局);
  auto* 窗 = dynamic_cast<离线结算*>(n.get());
  if (!窗) {
    // The offer is not lost: paid as it is, and the player is told.
    eng::log::warn("离线结算的布局没读出来，离线收益直接发放（检查 游戏布局/离线结算.json）");
    _领离线(1);
    屏._飘字("离线收益已到账", {屏._屏幕大小().x / 2, 屏._屏幕大小().y * 0.4f});
    return;
  }
  屏.add(std::move(n));
  _离线窗 = 窗->weak<离线结算>();
  广告* 服务 = 屏.广告 ? 屏.广告->_广告() : nullptr;
  const bool 能看 = 服务 && 服务->可用() && 服务->位已配();
  if (服务) {
    屏.广告->_接广告信号(服务);
    服务->初始化完了.connect_unique(this, &离线系统::_广告初始化完了);
  }
  const auto& 离 = 状态().离线;
  窗->设值(离._离线秒数, 离._离线待领, 能看, _离线备注());
  窗->收下.connect(this, [this] { _离线收下(); });
  窗->看广告.connect(this, [this] { _离线看广告(); });
}

void 离线系统::_广告初始化完了(bool 成功, const std::string&) {
  广告* 服务 = 屏.广告 ? 屏.广告->_广告() : nullptr;
  if (成功 && _离线窗 && 服务 && 服务->位已配()) _离线窗->显示广告钮(true);
}

void 离线系统::_离线收下() {
  _领离线(1);
  _关离线窗();
}

void 离线系统::_离线看广告() {
  广告* 服务 = 屏.广告 ? 屏.广告->_广告() : nullptr;
  if (!服务 || !服务->可用() || !服务->能看广告()) return _离线收下();
  // The cap affects just the number sent with the request; the payout reads the full 64-bit
  // amount.
  const int 数量 = static_cast<int>(std::min<int64_t>(状态().离线._离线待领, INT32_MAX));
  // The dialog waits for the outcome with both buttons off; no time-out.
  if (!屏.广告->请求视频("离线", "离线加倍", 数量)) _离线收下();
}

void 离线系统::_离线广告结果(bool 看完) {
  // A video broken off still pays the single amount.
  _领离线(看完 ? 2 : 1);
  _关离线窗();
}

void 离线系统::_关离线窗() {
  if (离线结算* 窗 = _离线窗.get()) 窗->关掉();
  _离线窗 = nullptr;
}

void 离线系统::_领离线(int 倍) {
  auto& 离 = 状态().离线;
  // A second claim finds zero here and pays nothing.
  if (离._离线待领 <= 0) return;
  const int64_t 付 = 金币算术::相乘(离._离线待领, 倍);
  离._最后时间 = std::max(离._最后时间, 屏._现在时间());
  // Cleared before the coins are added, so anything that reacts to the credit sees no pending
  // offer.
  离._离线待领 = 0;
  离._离线秒数 = 0;
  auto& 币 = 状态().金币;
  // The baseline moves by what the balance really gained, even if the addition stops short of 付.
  const int64_t 前 = 币._金币;
  if (屏.金币) {
    屏.金币->_加金币(付);
  } else {
    币._金币 = 金币算术::相加(币._金币, 付);
  }
  // Paid, not earned: the income sampler must not count it, or the next
  // offer is worked out from an inflated rate.
  币._上次金币 = 金币算术::相加(币._上次金币, 币._金币 - 前);
}
