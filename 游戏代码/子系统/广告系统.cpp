#include "游戏代码/子系统/广告系统.h"

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/ui/label.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/服务/广告.h"

using eng::Vec2;

namespace {
bool 认得(const std::string& 标记) {
  return 标记 == "金币翻倍" || 标记 == "离线" || 标记 == "临时恐龙" || 标记 == "解密";
}
}  // namespace

广告系统::广告系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("广告系统");
  if (屏.卡片)
    部件.卡 = 屏.卡片->登记({.名字 = "金币翻倍",
                             .缺失提示 = "找不到抽屉里的「金币翻倍」卡片",
                             .刷新顺序 = 56,
                             .点按 = [this] { _点翻倍钮(); }});
  else
    eng::log::warn("找不到抽屉里的「金币翻倍」卡片");
  if (部件.卡) 部件.状态 = 部件.卡->get<eng::Label>("状态");
}

void 广告系统::重置(保留 留) { 重置段(状态().广告, 留); }

广告* 广告系统::_广告() const { return 广告::找(this); }

void 广告系统::_接广告信号(广告* 服务) {
  if (服务) 服务->广告看完.connect_unique(this, &广告系统::_广告看完);
}

bool 广告系统::有广告在等() const { return !状态().广告._广告在等.empty(); }

bool 广告系统::请求视频(const std::string& 标记, const std::string& 奖励名, int 数量) {
  广告* 服务 = _广告();
  if (!服务 || 有广告在等()) return false;
  _接广告信号(服务);
  状态().广告._广告在等 = 标记;
  if (服务->看激励视频(奖励名, 数量)) return true;
  状态().广告._广告在等.clear();
  return false;
}

void 广告系统::_广告看完(bool 看完) {
  // The first outcome decides: a reward followed by its close pays once.
  const std::string 标记 = 状态().广告._广告在等;
  if (!认得(标记)) return;
  状态().广告._广告在等.clear();
  if (标记 == "金币翻倍")
    _广告翻倍结果(看完);
  else
    屏.事件.广告结果.emit(标记, 看完);
}

void 广告系统::启动() {
  if (!部件.卡) return;
  _刷翻倍钮();
  _刷新计时 = _计时器("翻倍钮计时", 0.25, [this] { _刷翻倍钮(); });
  _刷新计时->start();
}

void 广告系统::量好了() {
  // The network is asked a second after the clock: the screen is up first.
  if (eng::SceneTree* t = tree())
    t->after(this, 开广告延后, [this] {
      if (广告* 服务 = _广告()) 服务->启动();
    });
}

// ---------------------------------------------------------------- double coins

bool 广告系统::_翻倍中() const { return eng::clock::monotonic_ms() < 状态().广告._翻倍到; }

std::string 广告系统::_翻倍状态字() const {
  const int64_t 剩 = 状态().广告._翻倍到 - eng::clock::monotonic_ms();
  char 字[64];
  if (剩 > 0) {
    const int64_t 秒 = 剩 / 1000;
    std::snprintf(字, sizeof 字, "×2 生效中 · 剩 %d:%02d", static_cast<int>(秒 / 60),
                  static_cast<int>(秒 % 60));
    return 字;
  }
  const 广告* 服务 = _广告();
  if (服务 && !服务->能看广告()) return "冷却中 · " + std::to_string(服务->冷却剩几秒()) + " 秒";
  return "看广告 · 金币 ×2";
}

void 广告系统::_刷翻倍钮() {
  eng::Control* 卡 = 部件.卡;
  if (!卡) return;
  if (!_翻倍中() && !卡->visible()) {
    卡->show();
    卡->set_modulate(卡->modulate().with_alpha(0));
    auto t = 屏._换动画(卡);
    t->tween_property(卡, eng::Prop::modulate_a, 1.0, 0.3)
        .set_trans(eng::Trans::quad)
        .set_ease(eng::Ease::out);
  }
  if (部件.状态) 部件.状态->set_text(_翻倍状态字());
}

void 广告系统::_点翻倍钮() {
  if (_翻倍中()) return;
  广告* 服务 = _广告();
  if (!服务 || !服务->可用()) return;
  // Another feature's video is pending: the tap does nothing, not even the
  // cooldown toast (that video's own request started the cooldown).
  if (有广告在等()) return;
  if (!服务->能看广告()) {
    屏._飘字("广告冷却中，" + std::to_string(服务->冷却剩几秒()) + " 秒后再试",
             屏._卡片中心(部件.卡) + Vec2{0, -30});
    return;
  }
  if (请求视频("金币翻倍", "金币翻倍", 0) && 部件.状态) 部件.状态->set_text("加载广告…");
}

void 广告系统::_广告翻倍结果(bool 看完) {
  if (看完) {
    状态().广告._翻倍到 = eng::clock::monotonic_ms() + static_cast<int64_t>(翻倍时长 * 1000);
    eng::Node* 牌 = 找节点("层数");
    Vec2 处 = 牌 ? 屏._卡片中心(牌) : 屏._屏幕大小() * 0.5f;
    屏._飘字("金币 ×2 已开启", 处 + Vec2{0, -30});
    // The completion show itself, not the cards' queue: that would mark the
    // card as gone for the rest of this life.
    if (部件.卡 && 部件.卡->visible() && 屏.卡片) 屏.卡片->_满级飞出(部件.卡);
  }
  _刷翻倍钮();
}
