// What one talent level is worth: pure functions of a level (a negative level
// counts as 0). The player talents' values are before the talent resonance,
// which 数值 applies.
#pragma once

namespace 玩家天赋 {

inline constexpr double 双响每级 = 0.04;        // crit chance
inline constexpr double 拾金每级 = 0.08;        // coin-yield fraction
inline constexpr double 探宝每级千分 = 1.5;     // per mille on the rare-ore roll
inline constexpr double 探宝宝藏每级 = 0.0005;  // treasure drop chance
inline constexpr double 樱桃每级 = 0.0035;      // cherry drop chance per broken rock
inline constexpr double 回收每级 = 0.06;        // junk price fraction

double 算双响(int 级);      // tempo
double 算拾金(int 级);      // greed
double 算探宝千分(int 级);  // fortune
double 算探宝宝藏(int 级);  // fortune
double 算樱桃掉率(int 级);  // cherry
double 算回收(int 级);      // junkprice

}  // namespace 玩家天赋

// The assistants' talents.
namespace 助手天赋 {

double 算速度(int 级);  // leg: walking speed, pixels per second
double 算间隔(int 级);  // hand: rest between pecks, seconds
int 算多掉(int 级);     // power: extra coins on a rock an assistant breaks

}  // namespace 助手天赋

// The alien ship's talents.
namespace 外星人天赋 {

int 算力度(int 级);     // alien_power: the strike of one laser
double 算间隔(int 级);  // alien_freq: seconds between runs
double 算半径(int 级);  // alien_sweep: laser radius

}  // namespace 外星人天赋
