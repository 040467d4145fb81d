// Junk: the commonest loot, thrown out of broken rocks once scavenging is
// learned, and its four qualities (best last). Rows are looked up by their
// exact name, first match winning; the warehouse lists them in this order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

struct 游戏状态;

namespace 杂物表 {

struct 品质行 {
  std::string_view 名字;
  eng::Color 色;
  int 权重 = 0;
};

struct 杂物行 {
  std::string_view 名字;
  std::string_view 品质;
  int64_t 价 = 0;  // base price, coins
};

// What is written in it when the name is no junk (or its quality is unknown).
inline constexpr eng::Color 暖白{1.0f, 0.95f, 0.8f, 1};
inline constexpr double 拾荒掉率 = 0.05;

// clang-format off
inline constexpr std::array<品质行, 4> 品质表{{
    {"破旧", {0.78f, 0.74f, 0.66f, 1}, 50},
    {"寻常", {0.72f, 0.87f, 0.6f, 1}, 30},
    {"精良", {0.58f, 0.8f, 0.98f, 1}, 15},
    {"稀罕", {1.0f, 0.82f, 0.36f, 1}, 5},
}};

inline constexpr std::array<杂物行, 13> 表{{
    {"烂木板", "破旧", 2},
    {"破布", "破旧", 3},
    {"碎玻璃", "破旧", 4},
    {"粘土", "破旧", 5},
    {"鱼骨", "寻常", 7},
    {"生锈钉子", "寻常", 8},
    {"罐头", "寻常", 9},
    {"生锈铁皮", "精良", 13},
    {"陶瓷碎片", "精良", 15},
    {"开裂水杯", "精良", 17},
    {"皮质皮带", "精良", 20},
    {"断裂弹簧", "稀罕", 30},
    {"生锈齿轮", "稀罕", 38},
}};
// clang-format on

// Null when the name is not junk.
const 杂物行* 找(std::string_view 名字);
const 品质行* 找品质(std::string_view 品质名);
// The quality row of a junk name; null when there is none.
const 品质行* 杂物品质(std::string_view 名字);
// That quality's colour; warm white when the name is not junk.
eng::Color 品质颜色(std::string_view 名字);
// "游戏图片/杂物图片/<名字>.png"
std::string 贴图(std::string_view 名字);

// The quality a draw r in [1, total weight] lands on, walking the table in
// its order (negative weights count as 0; with a total of 0, the first).
int64_t 总权重();
const 品质行& 按数取品质(int64_t r);
// A random quality, then a random row of it; null when that quality has none.
const 品质行& 抽品质();
const 杂物行* 抽一件();

// What one piece sells for right now: the base price times the talent, the
// special treasures' sale bonus and the appraisal tech; at least 1, and 0 for
// a name that is not junk.
int64_t 单价(const 游戏状态& 状态, std::string_view 名字);

}  // namespace 杂物表
