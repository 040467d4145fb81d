/*
 * Lends one temporary dinosaur in return for a finished video ad. The whole loan is one saved
 * number, the device-clock second at which it ends, with 0 for no loan. A tap on the card requests
 * the video, the ad result sets the end, and a one-second timer redraws the countdown and closes
 * the loan. The assistants subsystem reads the same number, so it is refreshed when a loan starts
 * or expires.
 */
#include "游戏代码/子系统/临时恐龙系统.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/services/json.h"
#include "engine/ui/label.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/广告系统.h"
#include "游戏代码/服务/广告.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr Color k剩余色{0.62f, 1.0f, 0.62f, 1};
constexpr Color k看广告色{1.0f, 0.85f, 0.42f, 1};
constexpr Color k拒绝色{1.0f, 0.8f, 0.6f, 1};
constexpr Color k没看完色{1.0f, 0.7f, 0.6f, 1};
constexpr Color k来了色{0.72f, 1.0f, 0.72f, 1};
constexpr Color k走了色{0.72f, 0.9f, 0.72f, 1};
}  // namespace

临时恐龙系统::临时恐龙系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("临时恐龙系统");
  if (屏.卡片)
    部件.卡 = 屏.卡片->登记(
        {.名字 = "临时恐龙",
         .缺失提示 =
             "没找到「临时小恐龙」卡片，看广告雇恐龙的功能停用（检查场景里节点的名字和层级）",
         .刷新顺序 = 55,
         .点按 = [this] { _点临时恐龙卡(); }});
  if (部件.卡) 部件.状态 = 部件.卡->get<eng::Label>("等级");
  // Its light colours need a dark edge to read on the pale card.
  if (部件.状态) 部件.状态->set_outline(4, {0.3f, 0.18f, 0.08f, 0.95f});
  屏.事件.广告结果.connect(this, [this](const std::string& 标记, bool 看完) {
    // The tag tells whose video has ended, so results for another feature pass by.
    if (标记 == "临时恐龙") _临时恐龙结果(看完);
  });
}

void 临时恐龙系统::重置(保留 留) { 重置段(状态().临时恐龙, 留); }

void 临时恐龙系统::读档(const eng::Json* o) {
  if (!o) return;
  double 到 = std::max(eng::json::to_real(eng::json::find(*o, "临时恐龙"), 0), 0.0);
  // A loan that ran out while the game was closed just ends, without a word.
  if (!(到 > eng::clock::unix_seconds())) 到 = 0;
  状态().临时恐龙._临时恐龙到 = 到;
}

void 临时恐龙系统::写档(eng::Json& o) const { o["临时恐龙"] = 状态().临时恐龙._临时恐龙到; }

void 临时恐龙系统::启动() {
  if (!部件.卡) return;
  部件.卡->show();
  _刷临时恐龙卡();
  _刷新计时 = _计时器("临时恐龙计时", 1.0, [this] { _刷临时恐龙卡(); });
  _刷新计时->start();
}

bool 临时恐龙系统::_有临时恐龙() const {
  return 状态().临时恐龙._临时恐龙到 > eng::clock::unix_seconds();
}

std::string 临时恐龙系统::剩余字(double 秒) {
  // Fractions are cut off: 125.9 seconds become 125 and show as 剩 2:05, while a negative rest
  // shows 剩 0:00.
  const int 整 = static_cast<int>(std::max(秒, 0.0));
  char 字[32];
  std::snprintf(字, sizeof 字, "剩 %d:%02d", 整 / 60, 整 % 60);
  return 字;
}

void 临时恐龙系统::_刷临时恐龙卡() {
  double& 到 = 状态().临时恐龙._临时恐龙到;
  const double 现在 = eng::clock::unix_seconds();
  if (到 > 现在) {
    if (部件.状态) {
      部件.状态->set_text(剩余字(到 - 现在));
      部件.状态->set_font_color(k剩余色);
    }
    return;
  }
  // A nonzero end that has passed is a loan not yet closed. Zeroing it makes the farewell run once
  // instead of at each later tick.
  if (到 > 0) {
    到 = 0;
    if (屏.助手) 屏.助手->_刷新助手();
    屏._飘字("小恐龙回去休息了", {屏._屏幕大小().x * 0.5f, 300}, k走了色);
    屏.事件.临时恐龙变了.emit();
  }
  if (部件.状态) {
    部件.状态->set_text("看广告");
    部件.状态->set_font_color(k看广告色);
  }
}

void 临时恐龙系统::_点临时恐龙卡() {
  if (_有临时恐龙()) return;
  const Vec2 卡心 = 屏._卡片中心(部件.卡);
  广告* 服务 = 屏.广告 ? 屏.广告->_广告() : nullptr;
  if (!服务 || !服务->可用() || !服务->位已配()) {
    屏._飘字("广告还没就绪，稍后再试", 卡心, k拒绝色);
    return;
  }
  // Another feature's video is pending: nothing, not even the cooldown toast.
  if (屏.广告->有广告在等()) return;
  if (!服务->能看广告()) {
    屏._飘字("广告冷却中，" + std::to_string(服务->冷却剩几秒()) + " 秒后再试", 卡心, k拒绝色);
    return;
  }
  if (屏.广告->请求视频("临时恐龙", "小恐龙协助", 0) && 部件.状态) 部件.状态->set_text("加载中");
}

void 临时恐龙系统::_临时恐龙结果(bool 看完) {
  if (!看完) {
    _刷临时恐龙卡();
    屏._飘字("广告没看完，小恐龙没来", 屏._卡片中心(部件.卡), k没看完色);
    return;
  }
  // Set before the refreshes, since _刷新助手 places a temporary dinosaur only while this time lies
  // ahead.
  状态().临时恐龙._临时恐龙到 = eng::clock::unix_seconds() + 临时恐龙时长;
  if (屏.助手) 屏.助手->_刷新助手();
  _刷临时恐龙卡();
  屏.事件.临时恐龙变了.emit();
  屏._飘字("小恐龙来帮忙了 · 30 分钟", {屏._屏幕大小().x * 0.5f, 300}, k来了色);
}
