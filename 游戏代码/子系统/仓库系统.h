// The warehouse on the main screen: opens it from the drawer, hands it fresh
// lists after every change (even while it is closed), and carries out what
// the player asks there through the subsystems that hold the things.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/仓库列表.h"

class 仓库界面;

class 仓库系统 : public 子系统 {
 public:
  explicit 仓库系统(游戏主界面& 屏);

  void _打开仓库();
  // Fresh lists for the warehouse. The treasures' (the one list a long game
  // makes long) is the one it holds, brought up to date entry by entry, and
  // only when they changed.
  void _刷新仓库(bool 宝藏也 = true);
  // Only the mystery items' cells: a mystery change touches no other list.
  void _刷新神秘();

  // The mystery items' list comes from a later subsystem, which lends it
  // for every refresh while it lives.
  using 神秘来源 = std::function<std::vector<仓库神秘物品>()>;
  void 也列神秘(eng::Node* 主人, 神秘来源 来源);

  void 启动() override;

  struct 部件 {
    仓库界面* 界面 = nullptr;
  } 部件;
  // The warehouse screen, for its requests; null when missing.
  仓库界面* 界面() const { return 部件.界面; }

 private:
  eng::Weak<eng::Node> _神秘主人;
  神秘来源 _神秘来源;
};
