/*
 * Sells the alien ship once and then sends it over the field on a clock. The card's tap goes
 * through the shared purchase of 卡片系统, which calls back into _买下; that sets the state and lets
 * _刷新外星人 start the timer. Each timeout launches a ship unless one is still there. _外星人已购买 decides
 * whether the clock runs, and _首趟里 marks the short wait right after a purchase; only the former is
 * saved.
 */
#include "游戏代码/子系统/外星人系统.h"

#include <algorithm>
#include <optional>

#include "engine/core/control.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "游戏代码/场上/外星人.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/玩家天赋.h"

using eng::Vec2;

外星人系统::外星人系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("外星人系统");
  auto 计时 = std::make_unique<eng::Timer>();
  计时->set_name("外星人计时");
  计时->timeout.connect(this, [this] { _on_外星人到时(); });
  _外星人计时 = add(std::move(计时));

  // The card's callbacks read the state at each call and keep no copy. Once bought, 价格 returns
  // none, which marks the card as sold out, and 可见 holds even without the tech.
  if (屏.卡片)
    部件.卡 = 屏.卡片->登记({
        .名字 = "外星人",
        .缺失提示 = "没找到「外星人」卡片，雇佣外星人的功能停用（检查场景里节点的名字和层级）",
        .刷新顺序 = 60,
        .进度 = [this] { return std::string(_已购买() ? "1/1" : "0/1"); },
        .价格 = [this]() -> std::optional<int64_t> {
          if (_已购买()) return std::nullopt;
          return 外星人价格;
        },
        .买 = [this] { _买下(); },
        .够钱时弹 = true,
        .点按 = [this] { _尝试购买外星人(); },
        .可见 = [this] { return _已购买() || 数值::_科(状态(), "alien"); },
    });
  // Every tech or talent change may change the period.
  屏.事件.科技变了.connect(this, [this] { _刷新外星人(); });
}

bool 外星人系统::_已购买() const { return 状态().外星人._外星人已购买; }

void 外星人系统::读档(const eng::Json* o) {
  状态().外星人._外星人已购买 = o && 存档::读开关(eng::json::find(*o, "外星人"));
}

void 外星人系统::写档(eng::Json& o) const { o["外星人"] = 状态().外星人._外星人已购买; }

void 外星人系统::启动() {
  // A ship bought in an earlier session comes after the full period.
  状态().外星人._首趟里 = false;
  _刷新外星人();
}

// ---------------------------------------------------------------- the card

void 外星人系统::_尝试购买外星人() {
  if (!部件.卡 || !屏.卡片) return;
  if (_已购买()) {
    屏._抖一下(部件.卡);
    屏._飘字("外星人已经来过了", 屏._卡片中心(部件.卡) + Vec2{0, -30});
    return;
  }
  // The shared purchase: the shortfall hint, or the price taken, then _买下,
  // and the card flies away once its coins arrive.
  屏.卡片->按价买("外星人");
}

// _首趟里 must be set before _刷新外星人, which picks the timer's first delay from it: 3 s after a
// purchase instead of a full period.
void 外星人系统::_买下() {
  状态().外星人._外星人已购买 = true;
  屏.事件.外星人变了.emit();
  状态().外星人._首趟里 = true;
  _刷新外星人();
  屏._播放升级音效();
  if (部件.卡) 屏._飘字("外星人很快就到！", 屏._卡片中心(部件.卡) + Vec2{0, -30});
}

// ---------------------------------------------------------------- the clock

void 外星人系统::_刷新外星人() {
  eng::Timer* 计时 = _外星人计时;
  if (!计时) return;
  if (!_已购买()) {
    计时->stop();
    状态().外星人._首趟里 = false;
    return;
  }
  double 周期 = 外星人天赋::算间隔(数值::_天赋等级(状态(), "alien_freq"));
  // Never restarted here: a restart would put every run off.
  计时->set_wait_time(周期);
  if (计时->is_stopped()) 计时->start(状态().外星人._首趟里 ? 外星人首趟延迟 : 周期);
}

// The first-run mark is cleared before the launch checks, so the clock moves on to the normal
// period even if no ship can be placed.
void 外星人系统::_on_外星人到时() {
  if (!_已购买()) return;
  if (状态().外星人._首趟里) {
    // The clock counts this new period from the first run on.
    状态().外星人._首趟里 = false;
    if (_外星人计时)
      _外星人计时->set_wait_time(外星人天赋::算间隔(数值::_天赋等级(状态(), "alien_freq")));
  }
  if (!_有包()) return;
  // One ship at a time: this round is skipped.
  if (场上的外星人()) return;
  _放一架外星人();
}

bool 外星人系统::_有包() {
  if (!_包读过) {
    _包读过 = true;
    _外星人包 = eng::load_layout_package(外星人场景);
    if (!_外星人包) eng::log::warn("外星人场景读不出来，外星人不会来");
  }
  return _外星人包 != nullptr;
}

// A ship already queued for deletion is ignored, so it does not hold up the next one.
外星人* 外星人系统::场上的外星人() const {
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场) return nullptr;
  for (eng::Node* c : 场->children())
    if (auto* 船 = dynamic_cast<外星人*>(c); 船 && !船->is_queued_for_deletion()) return 船;
  return nullptr;
}

// Does not look for a ship already flying; the timeout handler does that. The field owns the new
// ship, and the returned pointer is only borrowed.
外星人* 外星人系统::_放一架外星人() {
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场) return nullptr;
  if (!_有包()) return nullptr;
  auto 节点 = eng::instance_package(*_外星人包);
  if (!dynamic_cast<外星人*>(节点.get())) {
    eng::log::warn("外星人场景的根不是「外星人」，外星人不会来");
    return nullptr;
  }
  auto* 船 = static_cast<外星人*>(场->add_child(std::move(节点)));
  if (!船) return nullptr;

  const 游戏状态& s = 状态();
  double 宽 = 场->size().x;
  double 半 = 外星人::节点大小(船).x / 2;
  auto& r = eng::rng();
  // Hovers near the middle with a random sway, kept half a ship from either edge. The inner max
  // keeps the clamp's bounds in order when the field is narrower than the ship.
  double x =
      std::clamp(宽 / 2 + r.real(-外星人::悬停横晃, 外星人::悬停横晃), 半, std::max(半, 宽 - 半));
  double y = 外星人::悬停下沉;
  // Either side is equally likely, and the ship leaves on the side it came from. With a ship 100
  // wide, a left run enters at x = -90 and exits at -110.
  bool 从左 = r.unit() < 0.5;
  double 入x = 从左 ? -半 - 40 : 宽 + 40;
  double 出x = 从左 ? -半 - 60 : 宽 + 60;
  auto f = [](double v) { return static_cast<float>(v); };
  船->设置({f(入x), f(y - 90)}, {f(x), f(y)}, {f(出x), f(y + 60)},
           外星人天赋::算力度(数值::_天赋等级(s, "alien_power")),
           外星人天赋::算半径(数值::_天赋等级(s, "alien_sweep")));
  屏._飘字("外星人来了一趟", {static_cast<float>(屏._屏幕大小().x / 2), 300},
           {0.85f, 0.6f, 1.0f, 1});
  return 船;
}

// The state is reset first because _刷新外星人 reads it at the end: the clock stops if the purchase was
// cleared and keeps running if 留 preserved it.
void 外星人系统::重置(保留 留) {
  重置段(状态().外星人, 留);
  if (eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr)
    for (eng::Node* c : 场->children())
      if (auto* 船 = dynamic_cast<外星人*>(c); 船 && !船->is_queued_for_deletion())
        船->queue_free();
  _刷新外星人();
}
