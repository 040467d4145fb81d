/*
 * Registers the core, mutation and apple cards and carries out the new life that the first two
 * lead to. Each of those two opens a confirmation window, and both confirmations end in _转生, where
 * _这次异化 decides whether a core or coins are spent. After payment the count rises, the main screen
 * resets the game and the event announces the result. Loading has two steps: the count and the
 * mutation mark first, the purchases later.
 */
#include "游戏代码/子系统/转生系统.h"

#include <algorithm>
#include <limits>

#include "engine/core/control.h"
#include "engine/core/layout.h"
#include "engine/services/json.h"
#include "engine/ui/button.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/界面/转生确认窗.h"
#include "游戏代码/规则/数字格式.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr Color k浅蓝{0.6f, 0.9f, 1.0f, 1};
constexpr Color k青{0.5f, 0.9f, 1.0f, 1};
constexpr Color k淡紫{0.78f, 0.68f, 1.0f, 1};
constexpr Color k缺钱紫{0.75f, 0.65f, 1.0f, 1};
constexpr Color k浅红{1.0f, 0.55f, 0.55f, 1};
constexpr int 苹果上限 = 2;
}  // namespace

转生系统::转生系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("转生系统");
  // The card subsystem must exist before this one is built. Without it no card is registered and
  // the pointers in 部件 stay null.
  if (!屏.卡片) return;
  部件.卡 = 屏.卡片->登记({
      .名字 = "科技核心",
      .缺失提示 = "没找到「科技核心」卡片，买核心的功能停用（检查场景里节点的名字和层级）",
      .刷新顺序 = 30,
      .进度 = [this] { return std::to_string(状态().转生._核心数) + "/1"; },
      .价格 = [this]() -> std::optional<int64_t> {
        // No price means there is nothing to buy: with a core in hand the card reads 可转生 and a tap
        // goes to 卖完时点, which opens the rebirth window.
        if (状态().转生._核心数 >= 1) return std::nullopt;
        return 核心价格;
      },
      .买 =
          [this] {
            状态().转生._核心数 = 1;
            屏.事件.核心变了.emit();
            if (部件.卡) {
              屏._弹一下(部件.卡);
              屏._飘字("核心到手 · 再点这张卡就能转生", 屏._卡片中心(部件.卡) + Vec2{0, -40},
                       k浅蓝);
            }
            屏._播放升级音效();
          },
      .卖完时点 = [this] { _开转生(false); },
      .无价时文字 = [] { return std::string("可转生"); },
  });
  部件.异化卡 = 屏.卡片->登记({
      .名字 = "异化",
      .刷新顺序 = 31,
      .价格 = []() -> std::optional<int64_t> { return std::nullopt; },
      .卖完时点 = [this] { _开异化(); },
      .无价时文字 = [] { return std::string(); },
      .可见 = [this] { return 异化卡可见(); },
  });
  部件.苹果卡 = 屏.卡片->登记({
      .名字 = "星能苹果",
      .刷新顺序 = 32,
      .进度 =
          [this] { return std::to_string(状态().转生._苹果买过) + "/" + std::to_string(苹果上限); },
      .价格 = [this]() -> std::optional<int64_t> {
        const int 买过 = 状态().转生._苹果买过;
        // The count is also the index into the prices: 0 gives 1000, 1 gives 2500, and 2 would be
        // past the end, so it has no price.
        if (买过 < 0 || 买过 >= 苹果上限) return std::nullopt;
        return 苹果价格们[买过];
      },
      .买 =
          [this] {
            ++状态().转生._苹果买过;
            if (屏.道具) 屏.道具->_加道具(物品表::星能苹果);
            if (部件.苹果卡)
              屏._飘字("星能苹果到手 · 拖给恐龙", 屏._卡片中心(部件.苹果卡) + Vec2{0, -40}, k浅红);
          },
      .可见 =
          [this] {
            return 状态().图鉴._图鉴已见.contains(物品表::星能苹果) &&
                   状态().转生._苹果买过 < 苹果上限;
          },
  });
}

bool 转生系统::异化卡可见() const {
  const auto& 转 = 状态().转生;
  return 异化开放 && 转._转生次数 >= 1 && !转._异化过;
}

namespace {
// On a wrong type or a failed load the local pointer still owns whatever was made and frees it on
// return. After the add, the screen owns the window and the raw pointer still points to it.
template <class T>
T* 开窗(游戏主界面& 屏, const char* 布局) {
  auto n = eng::instance_layout(布局);
  auto* 窗 = dynamic_cast<T*>(n.get());
  if (!窗) {
    eng::log::warn(std::string(布局) + " 没读出来，这个窗口打不开");
    return nullptr;
  }
  屏.add(std::move(n));
  return 窗;
}
}  // namespace

void 转生系统::_开异化() {
  if (_异化窗 || !异化卡可见()) return;
  auto* 窗 = 开窗<异化确认窗>(屏, 异化确认窗::布局);
  if (!窗) return;
  _异化窗 = 窗;
  窗->要异化.connect(this, [this] {
    // The flag is set right before _转生, which reads it. If the coins fall short, _转生 clears it
    // again.
    _关异化();
    _这次异化 = true;
    _转生();
  });
  窗->算了.connect(this, [this] { _关异化(); });
}

void 转生系统::_关异化() {
  // The window's own signal leads here, so it is queued for freeing rather than deleted while its
  // handler is still running.
  if (异化确认窗* 窗 = _异化窗.get()) 窗->queue_free();
  _异化窗 = nullptr;
}

void 转生系统::_弹异化说明() {
  if (_异化说明) return;
  if (auto* 窗 = 开窗<异化说明窗>(屏, 异化说明窗::布局)) _异化说明 = 窗;
}

void 转生系统::_点核心() {
  if (屏.卡片) 屏.卡片->点卡("科技核心");
}

void 转生系统::_开转生(bool 异化) {
  if (_转生窗) return;
  auto n = eng::instance_layout(转生确认窗::布局);
  auto* 窗 = dynamic_cast<转生确认窗*>(n.get());
  if (!窗) {
    eng::log::warn("转生确认窗的布局没读出来，转生这次打不开（检查 游戏布局/转生确认窗.json）");
    屏._飘字("转生窗打不开", {屏._屏幕大小().x / 2, 屏._屏幕大小().y * 0.4f}, k浅蓝);
    return;
  }
  // Written on every opening, so a choice from an earlier, cancelled window cannot decide this
  // payment.
  _这次异化 = 异化;
  屏.add(std::move(n));
  _转生窗 = 窗;
  const auto& 转 = 状态().转生;
  窗->设值(转._转生次数, 转._核心数 >= 1 || 异化, 异化 ? 异化价格 : 核心价格, 异化);
  窗->要转生.connect(this, [this] {
    _转生();
    // After a new life, 重置 has already closed the window and this does nothing. It matters when
    // _转生 refused and no reset took place.
    _关转生窗();
  });
  窗->算了.connect(this, [this] { _关转生窗(); });
}

void 转生系统::_关转生窗() {
  if (转生确认窗* 窗 = _转生窗.get()) 窗->queue_free();
  _转生窗 = nullptr;
}

void 转生系统::_转生() {
  auto& 转 = 状态().转生;
  const Vec2 中{屏._屏幕大小().x / 2, 屏._屏幕大小().y * 0.4f};
  const bool 异化 = _这次异化 && 异化开放;
  if (异化) {
    // Payment comes before any change of state, so a refusal leaves the old life as it was.
    if (!屏.金币 || !屏.金币->_扣金币(异化价格)) {
      _这次异化 = false;
      屏._飘字("异化要 " + 数字格式::短(异化价格) + " 金币", 中, k缺钱紫);
      return;
    }
    转._异化过 = true;
  } else {
    if (转._核心数 < 1) {
      屏._飘字("得先买一个科技核心", 中, k浅蓝);
      return;
    }
    转._核心数 = 0;
  }
  // Raised before the reset: the new life's floors and background are made
  // from it. Everything else of the old life ends in the reset, in this one
  // frame, so the save at its end is the new life whole.
  转._转生次数 = std::min(转._转生次数, std::numeric_limits<int>::max() - 1) + 1;
  _这次异化 = false;
  屏._重开(保留::长久);
  // Sent after the reset, so listeners see the new life. The local copy is passed because _这次异化
  // has been cleared by now.
  屏.事件.转生了.emit(异化);
  if (异化) {
    屏._飘字("异化完成 · 异化之地", 中, k淡紫);
    _弹异化说明();
  } else if (屏._已异化())
    屏._飘字("转生完成 · 异化之地", 中, k淡紫);
  else
    屏._飘字("转生完成 · 科技矿区", 中, k青);
}

void 转生系统::重置(保留 留) {
  重置段(状态().转生, 留);
  _这次异化 = false;
  _关转生窗();
  _关异化();
}

void 转生系统::先读档(const eng::Json* o) {
  if (!o) return;
  状态().转生._转生次数 = 存档::读转生(*o);
  // A build without the mutated land ignores a saved mark of it.
  状态().转生._异化过 = 异化开放 && 存档::读开关(eng::json::find(*o, "异化过"));
}

void 转生系统::读档(const eng::Json* o) {
  if (!o) return;
  // Clamped as a 64-bit number before the cast: a saved 5 counts as one core and a negative number
  // as none.
  状态().转生._核心数 =
      static_cast<int>(std::clamp<int64_t>(存档::_整数(eng::json::find(*o, "核心"), 0), 0, 1));
  // The upper limit keeps a loaded count within what the price lookup and the card's progress text
  // expect.
  状态().转生._苹果买过 = static_cast<int>(
      std::clamp<int64_t>(存档::_整数(eng::json::find(*o, "苹果买过"), 0), 0, 苹果上限));
}

void 转生系统::写档(eng::Json& o) const {
  // This key and 异化过 are read back by 先读档, the other two by 读档.
  o["转生"] = 状态().转生._转生次数;
  o["异化过"] = 状态().转生._异化过;
  o["核心"] = 状态().转生._核心数;
  o["苹果买过"] = 状态().转生._苹果买过;
}
