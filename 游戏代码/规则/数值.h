// Every number that decides how fast the player mines and earns, derived on
// demand from the game state. Techs, talents and bonuses that are absent read
// as not owned, level 0 and sum 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "游戏代码/主界面/游戏状态.h"

namespace 数值 {

inline constexpr double 镐力基础 = 5.0;
inline constexpr double 暴击基础 = 0.05;

bool _科(const 游戏状态& 状态, std::string_view 编号);
int _天赋等级(const 游戏状态& 状态, std::string_view 编号);  // at least 0
double _特殊加成(const 游戏状态& 状态, std::string_view 键);

double _天赋共鸣倍(const 游戏状态& 状态);
int _当前石头数量(const 游戏状态& 状态);
int64_t _当前硬度(const 游戏状态& 状态, int64_t 基础硬度);
int64_t _当前镐力(const 游戏状态& 状态);
double _连击镐力倍(const 游戏状态& 状态);
double _连击金币倍(const 游戏状态& 状态);
double _连击窗口(const 游戏状态& 状态);  // seconds
int64_t _暴击倍(const 游戏状态& 状态);
double _暴击率(const 游戏状态& 状态);  // 0..1
int _金币科技加成(const 游戏状态& 状态);
double _拾金加成(const 游戏状态& 状态);
// Never below 1 and never above the coin limit, however many rebirths.
int64_t _当前金币产出(const 游戏状态& 状态, int64_t 基础金币);
double _当前补石间隔(const 游戏状态& 状态);  // seconds
int64_t _恐龙啄伤害(const 游戏状态& 状态);

}  // namespace 数值
