// The held items (bombs, fruit, chests, keys): counts by catalogue name.
#pragma once

#include <string_view>

#include "游戏代码/主界面/子系统.h"

class 道具系统 : public 子系统 {
 public:
  explicit 道具系统(游戏主界面& 屏);

  int64_t 数(std::string_view 名字) const;
  void _加道具(std::string_view 名字, int64_t 个 = 1);
  // One fewer; false (and nothing taken) when none is held.
  bool _取一个(std::string_view 名字);

  // Loaded after the techs: an item held marks the tech of its card owned.
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
};
