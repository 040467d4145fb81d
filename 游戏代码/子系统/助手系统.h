// The dinosaur assistants: hiring through the naming dialog, the cap, the
// card, placing them on the field, feeding, and what they pick up.
#pragma once

#include "游戏代码/主界面/子系统.h"

class 助手系统 : public 子系统 {
 public:
  explicit 助手系统(游戏主界面& 屏);

  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
};
