// The ore upgrade: the ore level (1 to the tunable maximum) and its card.
#pragma once

#include "游戏代码/主界面/子系统.h"

namespace eng {
class Control;
}

class 矿石系统 : public 子系统 {
 public:
  explicit 矿石系统(游戏主界面& 屏);

  int 最高等级() const;
  int64_t _升级花费() const;
  void _尝试升级矿石();  // what a tap on the ore card does
  // Straight to a level (the developer area): 1..30, past the card's top.
  static constexpr int 开发者最高等级 = 30;
  void _设等级(int 级);

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;

  struct 部件 {
    eng::Control* 卡 = nullptr;  // 矿石数量
  } 部件;
};
