/*
 * Turns talent levels into effect values by short formulas, with a floor or a cap where the
 * straight line would run too far.
 */
#include "游戏代码/规则/玩家天赋.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

double 级数(int 级) { return static_cast<double>(std::max(级, 0)); }

}  // namespace

namespace 玩家天赋 {

double 算双响(int 级) { return 双响每级 * 级数(级); }
double 算拾金(int 级) { return 拾金每级 * 级数(级); }
double 算探宝千分(int 级) { return 探宝每级千分 * 级数(级); }
double 算探宝宝藏(int 级) { return 探宝宝藏每级 * 级数(级); }
double 算樱桃掉率(int 级) { return 樱桃每级 * 级数(级); }
double 算回收(int 级) { return 回收每级 * 级数(级); }

}  // namespace 玩家天赋

namespace 助手天赋 {

double 算速度(int 级) { return 70.0 + 15.0 * 级数(级); }
// The floor takes over at level 15, where the line would give 0.10.
double 算间隔(int 级) { return std::max(1.0 - 0.06 * 级数(级), 0.15); }
int 算多掉(int 级) { return std::max(级, 0) / 3; }

}  // namespace 助手天赋

namespace 外星人天赋 {

int 算力度(int 级) {
  // Computed in 64 bits, since 5 times a huge level would overflow an int before the cap could
  // act.
  return static_cast<int>(std::min<int64_t>(15 + 5 * int64_t{std::max(级, 0)}, INT_MAX));
}
double 算间隔(int 级) { return std::max(32.0 - 1.6 * 级数(级), 10.0); }
double 算半径(int 级) { return 85.0 + 7.0 * 级数(级); }

}  // namespace 外星人天赋
