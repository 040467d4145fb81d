// The alien ship: its card, the run clock, and the ship launched onto the
// rock field every period once bought.
#pragma once

#include "游戏代码/主界面/子系统.h"

class 外星人系统 : public 子系统 {
 public:
  explicit 外星人系统(游戏主界面& 屏);

  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
};
