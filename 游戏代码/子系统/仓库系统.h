// The warehouse on the main screen: opens it from the drawer, hands it fresh
// lists after every change (even while it is closed), and carries out what
// the player asks there through the subsystems that hold the things.
#pragma once

#include "游戏代码/主界面/子系统.h"

class 仓库界面;

class 仓库系统 : public 子系统 {
 public:
  explicit 仓库系统(游戏主界面& 屏);

  void _打开仓库();
  void _刷新仓库();

  void 启动() override;

  struct 部件 {
    仓库界面* 界面 = nullptr;
  } 部件;
  // The warehouse screen, for its requests; null when missing.
  仓库界面* 界面() const { return 部件.界面; }
};
