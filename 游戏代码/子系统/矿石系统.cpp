/*
 * Keeps the ore level in the shared game state and sells it a step at a time through a card. The
 * card reads progress and price from that state through callbacks; buying or setting a level
 * writes it and then emits 数值变了, so listeners see the new level.
 */
#include "游戏代码/子系统/矿石系统.h"

#include <algorithm>
#include <cmath>

#include "engine/services/json.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/金币算术.h"

矿石系统::矿石系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("矿石系统");
  if (!屏.卡片) return;
  部件.卡 = 屏.卡片->登记({
      .名字 = "矿石数量",
      .缺失提示 = "没找到「矿石数量」卡片，矿石升级功能停用（检查场景里节点的名字和层级）",
      .刷新顺序 = 100,  // last
      .进度 =
          [this] {
            return std::to_string(状态().矿石._矿石等级) + "/" + std::to_string(最高等级());
          },
      .价格 = [this]() -> std::optional<int64_t> {
        if (状态().矿石._矿石等级 >= 最高等级()) return std::nullopt;
        return _升级花费();
      },
      .买 =
          [this] {
            ++状态().矿石._矿石等级;
            // More rocks at a higher level; the milestones and the cards look again.
            屏.事件.数值变了.emit();
            屏._播放升级音效();
          },
  });
}

int 矿石系统::最高等级() const { return std::max(屏.调校().矿石最高等级, 1); }

int64_t 矿石系统::_升级花费() const {
  double 基础 = 屏.调校().升级基础花费;
  // Level 1 pays the base itself and each further level 1.32 times more: a base of 100 asks 100,
  // 132, then 174 (174.24 rounded).
  return std::max<int64_t>(金币算术::取最近(基础 * std::pow(1.32, 状态().矿石._矿石等级 - 1)), 1);
}

void 矿石系统::_尝试升级矿石() {
  if (屏.卡片) 屏.卡片->点卡("矿石数量");
}

void 矿石系统::_设等级(int 级) {
  状态().矿石._矿石等级 = std::clamp(级, 1, 开发者最高等级);
  // The field refills for the new level; the cards look again.
  屏.事件.数值变了.emit();
}

void 矿石系统::重置(保留 留) { 重置段(状态().矿石, 留); }

void 矿石系统::读档(const eng::Json* o) {
  if (!o) return;
  // A level set past the card's top is cut back to that top here.
  状态().矿石._矿石等级 = static_cast<int>(
      std::clamp<int64_t>(存档::_整数(eng::json::find(*o, "矿石等级"), 1), 1, 最高等级()));
}

void 矿石系统::写档(eng::Json& o) const { o["矿石等级"] = 状态().矿石._矿石等级; }
