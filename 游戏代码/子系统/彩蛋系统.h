// The dinosaur hiding in the background's cave mouth pays when it is found.
#pragma once

#include <cstdint>

#include "游戏代码/主界面/子系统.h"

class 彩蛋恐龙;

class 彩蛋系统 : public 子系统 {
 public:
  explicit 彩蛋系统(游戏主界面& 屏);
  static constexpr int64_t 彩蛋金币 = 10;
  static constexpr int 彩蛋撒币枚数 = 5;

  void _on_彩蛋恐龙被敲中(eng::Vec2 屏幕位置);
  // A hit of the old life pays nothing into the new one.
  void 重置(保留 留) override;

  struct 部件 {
    彩蛋恐龙* 恐龙 = nullptr;  // 背景/彩蛋恐龙
  } 部件;
};
