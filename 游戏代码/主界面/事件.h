// What happens on the main screen, as typed events. Subsystems raise them and
// hear them instead of calling each other; a new feature connects here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"

class 石头;

// A rock that just broke, as the field reports it.
struct 碎石 {
  eng::Vec2 中心;  // screen point
  int64_t 金币 = 0;
  std::string 矿种名;
  std::string 特殊效果;
  石头* 石 = nullptr;  // valid during the event only
};

struct 主界面事件 {
  eng::Signal<int64_t> 金币变了;  // the new balance
  eng::Signal<const 碎石&> 石头碎了;
  eng::Signal<eng::Vec2, bool> 石头被敲击;  // strike point, non-player
  eng::Signal<eng::Vec2> 重击;
  eng::Signal<eng::Vec2> 暴击;
  eng::Signal<int> 楼层变了;  // entered this floor
  eng::Signal<> 科技变了;     // techs, talents or special treasures
  eng::Signal<> 数值变了;     // a stat the cards and the field read (the ore level …)
  eng::Signal<const std::string&> 图鉴记下了;  // a kind seen for the first time
  eng::Signal<bool> 抽屉开合;                  // open
  eng::Signal<> 道具变了;                      // items held changed: cards and the warehouse redraw
  eng::Signal<> 杂物变了;                      // junk held changed: the warehouse redraws
  eng::Signal<> 地上掉落收走;                  // the field was cleared: what lies there goes
  eng::Signal<> 宝藏变了;                      // the treasure records: the warehouse's lists
  eng::Signal<int64_t> 亮出宝藏;               // an inspected record's serial: its card again
  eng::Signal<> 宝箱变了;                      // the chests opened, keys dropped and pity given
  eng::Signal<> 助手变了;      // hired, named, turned red, or the cap moved: the card redraws
  eng::Signal<> 外星人变了;    // bought: its card and its clock
  eng::Signal<> 巨史莱姆死了;  // for good
  eng::Signal<> 神秘变了;    // mystery items held or revealed, the cooldown: the warehouse redraws
  eng::Signal<> 核心变了;    // a tech core bought: its card
  eng::Signal<bool> 转生了;  // a new life began (true: a mutation), after its reset
  // A code that may just have been earned; the achievements report it once.
  eng::Signal<const std::string&> 达成成就;
  eng::Signal<> 成就变了;  // the store accepted a code: it is recorded
  eng::Signal<> 评价变了;  // the rating prompt's state moved
  // The pending video's outcome, for the feature named by the marker (the
  // marker is already cleared).
  eng::Signal<const std::string&, bool> 广告结果;  // feature, rewarded
  eng::Signal<> 临时恐龙变了;                      // lent or gone home: the assistants and the save
  eng::Signal<> 设置变了;  // a player setting (volumes, names, bars, auto-feed, flash)
  // Every subsystem was reset (a new game on a screen that held one, a
  // rebirth): whatever shows the state draws it again.
  eng::Signal<> 开局了;
};
