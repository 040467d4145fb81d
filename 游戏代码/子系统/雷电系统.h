// Lightning over the mutation land: a clock set by the talents, and each tick
// a bolt that strikes a random rock and chains to its neighbours.
#pragma once

#include <cstdint>
#include <vector>

#include "游戏代码/主界面/子系统.h"

class 石头;
namespace eng {
class Timer;
}  // namespace eng

// Plain formulas, tested without a tree.
namespace 雷电数值 {
double 周期(int 快);   // max(10 − 0.5 L, 6) s
int64_t 伤害(int 力);  // 25 + 5 L
int 连几块(int 宽);    // 1 + L / 5 rocks
}  // namespace 雷电数值

class 雷电系统 : public 子系统 {
 public:
  explicit 雷电系统(游戏主界面& 屏);
  static constexpr float 连锁距离 = 240;
  static constexpr double 连锁间隔 = 0.12;

  void _搭雷钟();
  void _同步雷钟();  // the period follows the talents
  void _劈一道雷();
  // The rocks one strike reaches: the main one, then those near it in field order.
  static std::vector<石头*> _连到的(石头* 主, const std::vector<石头*>& 活的, int 几块);
  void _画闪电(石头* 石);

  eng::Timer* _雷钟 = nullptr;

  void 启动() override;
};
