// Treasures: the old valuables a broken rock now and then throws out, and the
// grades an appraisal names from where its price falls in the row's range.
// Plain data and pure rules; the records and the rolls live in 宝藏系统.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Random;
}

namespace 宝藏表 {

struct 宝藏 {
  std::string_view 名字;
  std::string_view 贴图;
  int64_t 下限 = 0;  // coins
  int64_t 上限 = 0;
  int 楼层 = 1;  // the first floor it can drop on
  int 权重 = 0;
};

// clang-format off
inline constexpr std::array<宝藏, 8> 表{{
    {"金币堆",   "游戏图片/宝藏图片/金币堆.png",   60,   220,  1, 30},
    {"金杯",     "游戏图片/宝藏图片/金杯.png",     120,  420,  2, 26},
    {"怀表",     "游戏图片/宝藏图片/怀表.png",     200,  700,  3, 20},
    {"短刃匕首", "游戏图片/宝藏图片/短刃匕首.png", 320,  1100, 4, 15},
    {"珍珠项链", "游戏图片/宝藏图片/珍珠项链.png", 520,  1700, 5, 11},
    {"海蓝戒指", "游戏图片/宝藏图片/海蓝戒指.png", 800,  2600, 5, 8},
    {"宝石项链", "游戏图片/宝藏图片/宝石项链.png", 1200, 4000, 6, 5},
    {"神秘化石", "游戏图片/宝藏图片/神秘化石.png", 1800, 6000, 6, 3},
}};
// clang-format on

// A band applies from its threshold upward: 0 is the row's lower bound, 1 its
// upper one. Searched in this order.
struct 成色 {
  std::string_view 名字;
  double 从 = 0;
  eng::Color 色;
};

inline constexpr std::array<成色, 5> 成色段{{
    {"传世", 0.96, {1.0f, 0.52f, 0.88f}},
    {"珍奇", 0.86, {1.0f, 0.72f, 0.32f}},
    {"上乘", 0.66, {0.6f, 0.84f, 1.0f}},
    {"不错", 0.36, {0.7f, 0.92f, 0.58f}},
    {"寻常", 0.0, {0.86f, 0.84f, 0.78f}},
}};

inline constexpr eng::Color 未检查色{0.66f, 0.64f, 0.6f};
inline constexpr eng::Color 宝藏光晕色{1.0f, 0.85f, 0.38f};
inline constexpr double 宝藏掉率 = 0.002;      // per broken rock
inline constexpr double 藏宝图加掉率 = 0.003;  // the tech `treasure`

const 宝藏* _找宝藏(std::string_view 名字);
const 成色* _成色段(std::string_view 名字);
eng::Color _成色颜色(std::string_view 名字);  // unappraised grey when none
// The band a price falls in, for this row.
const 成色& _宝藏成色(const 宝藏& 行, int64_t 价);

// The chance of a treasure per broken rock; every bonus is an absolute
// addition, the talent's part scaled by the resonance.
double _掉率(int 探宝级, double 共鸣倍, double 掉落加成, bool 有藏宝图);

// Choosing a row on a floor: the rows open there with a weight above 0;
// 第几 in [1, total] walks them in table order.
int64_t _候选总权重(int 层);
const 宝藏* _按权重挑(int 层, int64_t 第几);
const 宝藏* _抽一件宝藏(int 层, eng::Random& 随机);  // null: nothing can drop here

// One appraisal: a whole price drawn from the row's range, inclusive, and its
// band.
struct 鉴定 {
  int64_t 价 = 0;
  const 成色* 段 = nullptr;
};
鉴定 _掷成色(const 宝藏& 行, eng::Random& 随机);

}  // namespace 宝藏表
