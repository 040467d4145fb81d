// 成就表: the achievements the store knows, by the code the game saves
// (a Chinese text) and the id the store is told. The lasting ones are proven
// by the state and checked again after every load; the others are reported
// only at the moment they happen.
#pragma once

#include <string_view>

struct 游戏状态;

namespace 成就表 {

struct 成就 {
  std::string_view 代号;  // saved
  std::string_view id;    // reported
};

inline constexpr 成就 表[] = {
    {"第25层", "depth_25"},     {"第50层", "depth_50"},     {"第75层", "depth_75"},
    {"第100层", "depth_100"},   {"碎矿1000", "mine_1000"},  {"碎矿10000", "mine_10000"},
    {"矿石10", "dex_10"},       {"矿石全", "dex_all"},      {"科技全", "tech_all"},
    {"天赋满", "talent_max"},   {"铁臂", "power_100"},      {"三只恐龙", "dino_3"},
    {"宝藏全", "treasure_all"}, {"破而后立", "rebirth_1"},  {"黑金石", "obsidian"},
    {"连环爆", "chain_blast"},  {"连击50", "combo_50"},     {"连击300", "combo_300"},
    {"异化", "abyss_1"},        {"巨史莱姆", "slime_boss"}, {"红恐龙", "red_dino"},
    {"香蕉", "banana"},
};

// The id of a code; empty for a code the table does not have ("第10层").
std::string_view id(std::string_view 代号);

// The techs that make "科技全" (the mutation and star-apple nodes do not
// count), and the talents one of which at its top makes "天赋满".
inline constexpr std::string_view 全科技[] = {"core",       "pick",   "scan", "coin",  "cart",
                                              "auto",       "double", "gem",  "scrap", "bomb",
                                              "bomb_heavy", "hire",   "alien"};
inline constexpr std::string_view 满级天赋[] = {
    "tempo", "greed",  "fortune",     "junkprice",  "leg",        "hand",
    "power", "cherry", "alien_power", "alien_freq", "alien_sweep"};
bool 科技全(const 游戏状态& s);
bool 天赋满(const 游戏状态& s);

}  // namespace 成就表
