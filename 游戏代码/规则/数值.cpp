/*
 * Derives mining and earning figures from the game state without changing it. Three small readers,
 * _科, _天赋等级 and _特殊加成, turn missing entries into neutral values, and the other formulas build on
 * them. Fractional factors are mostly multiplied as doubles and rounded at the end, then held to a
 * minimum where 0 would make no sense.
 */
#include "游戏代码/规则/数值.h"

#include <algorithm>
#include <cmath>

#include "游戏代码/规则/玩家天赋.h"
#include "游戏代码/规则/金币算术.h"

namespace 数值 {
namespace {

// Whole-number stats share the coins' saturating conversions.
using 金币算术::取下整;
using 金币算术::取最近;

}  // namespace

bool _科(const 游戏状态& 状态, std::string_view 编号) { return 状态.科技.已有.contains(编号); }

int _天赋等级(const 游戏状态& 状态, std::string_view 编号) {
  auto 项 = 状态.科技.天赋.find(编号);
  return 项 == 状态.科技.天赋.end() ? 0 : std::max(项->second, 0);
}

double _特殊加成(const 游戏状态& 状态, std::string_view 键) {
  auto 项 = 状态.宝藏.特殊加成.find(键);
  return 项 == 状态.宝藏.特殊加成.end() ? 0.0 : 项->second;
}

// Integer division makes this step by whole tens of summed levels: 29 levels give 1.2, the same as
// 20.
double _天赋共鸣倍(const 游戏状态& 状态) {
  int64_t 总 = 0;
  for (std::string_view 编号 : {"tempo", "greed", "fortune", "junkprice", "cherry"})
    总 += _天赋等级(状态, 编号);
  return 1.0 + 0.1 * static_cast<double>(总 / 10);
}

int _当前石头数量(const 游戏状态& 状态) {
  const double 基数 = static_cast<double>(状态.矿场.石头数量) + (状态.矿石._矿石等级 - 1) +
                      状态.楼层.石头加成 + (_科(状态, "scan") ? 2 : 0);
  // A field smaller than 640 by 815 holds proportionally fewer rocks, down to 0.45; a larger one
  // gets no extra. A base of 10 on half the area gives 5, and the result is at least 3.
  const double 比 = std::clamp((状态.矿场.区域宽 * 状态.矿场.区域高) / (640.0 * 815.0), 0.45, 1.0);
  return static_cast<int>(std::clamp<int64_t>(取最近(基数 * 比), 3, INT32_MAX));
}

int64_t _当前硬度(const 游戏状态& 状态, int64_t 基础硬度) {
  int64_t 硬 = std::max<int64_t>(取下整((static_cast<double>(基础硬度) + 5.0 * 状态.楼层.敲击加成) *
                                        (1.0 - _特殊加成(状态, "敲击"))),
                                 1);
  // Applied to the already rounded hardness and rounded down again: 11 becomes 8.8, then 8.
  if (_科(状态, "armor_pierce")) 硬 = std::max<int64_t>(取下整(static_cast<double>(硬) * 0.8), 1);
  return 硬;
}

// Rounded once, after all factors, so no fraction is lost between them: pick and double alone give
// 5 × 1.8 × 2 = 18.
int64_t _当前镐力(const 游戏状态& 状态) {
  double 力 = 镐力基础;
  if (_科(状态, "pick")) 力 *= 1.8;
  if (_科(状态, "gem")) 力 *= 1.7;
  if (_科(状态, "double")) 力 *= 2.0;
  力 *= 1.0 + _特殊加成(状态, "敲击");
  力 *= 1.0 + 0.25 * 状态.转生._转生次数;
  if (_科(状态, "abyss_pick")) 力 *= 1.5;
  if (_科(状态, "heavy")) 力 *= 1.5;
  if (_科(状态, "fine")) 力 *= 0.8;
  力 *= _连击镐力倍(状态);
  return std::max<int64_t>(取最近(力), 1);
}

double _连击镐力倍(const 游戏状态& 状态) {
  if (!_科(状态, "combo_power")) return 1.0;
  // Only full tens of the combo count: 37 gives 1.15, and from 100 on it stays at 1.5.
  return 1.0 + std::min(0.5, (状态.连击._连击 / 10) * 0.05);
}

double _连击金币倍(const 游戏状态& 状态) {
  if (!_科(状态, "combo_coin")) return 1.0;
  return 1.0 + std::min(0.3, (状态.连击._连击 / 10) * 0.03);
}

double _连击窗口(const 游戏状态& 状态) {
  return _科(状态, "wide_window") ? 状态.连击.连击窗口 * 1.67 : 状态.连击.连击窗口;
}

int64_t _暴击倍(const 游戏状态& 状态) {
  if (_科(状态, "deadly")) return 4;
  if (_科(状态, "crit")) return 3;
  return 2;
}

double _暴击率(const 游戏状态& 状态) {
  double 率 = 暴击基础 + 玩家天赋::算双响(_天赋等级(状态, "tempo")) * _天赋共鸣倍(状态);
  if (_科(状态, "sharp")) 率 += 0.1;
  率 += _特殊加成(状态, "暴击");
  return std::clamp(率, 0.0, 1.0);
}

int _金币科技加成(const 游戏状态& 状态) { return _科(状态, "coin") ? 1 : 0; }

double _拾金加成(const 游戏状态& 状态) {
  return 玩家天赋::算拾金(_天赋等级(状态, "greed")) * _天赋共鸣倍(状态);
}

// Flat coins are added before any multiplier, so they grow with it. A base of 10 at ore level 20
// after one rebirth, with nothing else, pays 10 × 2.25 × 2 = 45.
int64_t _当前金币产出(const 游戏状态& 状态, int64_t 基础金币) {
  const int64_t 基数 =
      金币算术::相加(金币算术::相加(基础金币, 状态.楼层.金币加成), _金币科技加成(状态));
  // 1.5 per full ten ore levels; 2 per rebirth, exact and overflowing to
  // infinity (then saturating below) rather than wrapping.
  double 倍 = std::pow(1.5, std::floor(状态.矿石._矿石等级 / 10.0));
  if (_科(状态, "heavy")) 倍 *= 0.75;
  if (_科(状态, "fine")) 倍 *= 1.45;
  倍 *= std::ldexp(1.0, std::max(状态.转生._转生次数, 0));
  倍 *= _连击金币倍(状态);
  const double 加成 = _拾金加成(状态) + _特殊加成(状态, "金币");
  const int64_t 金币 = 金币算术::取下整(static_cast<double>(基数) * (1.0 + 加成) * 倍);
  return std::max<int64_t>(金币, 1);
}

double _当前补石间隔(const 游戏状态& 状态) {
  return _科(状态, "cart") ? 状态.矿场.补石间隔 * 0.5 : 状态.矿场.补石间隔;
}

int64_t _恐龙啄伤害(const 游戏状态& 状态) {
  int64_t 伤 = _科(状态, "dino_dmg") ? 10 : 5;
  if (_科(状态, "dino_lead")) 伤 = 取最近(static_cast<double>(伤) * 1.5);
  return 伤;
}

}  // namespace 数值
