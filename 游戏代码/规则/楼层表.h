// The hundred floors of the mine, generated from the vein table in force by
// fixed curves over depth. Nothing here is stored: the screen rebuilds its
// table whenever the veins can have changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "游戏代码/规则/楼层行.h"
#include "游戏代码/规则/矿脉表.h"

namespace 楼层表 {

inline constexpr int 总层数 = 100;
inline constexpr int 基准石头数 = 3;
inline constexpr int 基准满级加成 = 27;

struct 矿带行 {
  std::string_view 名字;
  eng::Color 深度色;
};

// Ten floors each, top to bottom.
inline constexpr std::array<矿带行, 10> 矿带{{
    {"地上矿区", {1.0f, 1.0f, 1.0f}},
    {"浅层矿洞", {0.86f, 0.84f, 0.83f}},
    {"中层矿脉", {0.74f, 0.73f, 0.76f}},
    {"深层矿井", {0.62f, 0.61f, 0.7f}},
    {"熔岩矿脉", {0.83f, 0.62f, 0.52f}},
    {"水晶洞窟", {0.62f, 0.68f, 0.86f}},
    {"黑金矿带", {0.52f, 0.46f, 0.42f}},
    {"陨铁深谷", {0.45f, 0.44f, 0.6f}},
    {"炽热地脉", {0.66f, 0.36f, 0.3f}},
    {"地心宝库", {0.55f, 0.42f, 0.28f}},
}};

// 0 on floor 1, 1 on floor 100.
double 深度(int 层);

// 0..1: how strongly the kind runs on that floor.
double _矿脉形状(int 层, const 矿脉表::矿脉行& 行);
// In the vein table's order; kinds too thin to matter are left out.
矿权重表 _生成权重(int 层, std::span<const 矿脉表::矿脉行> 矿脉, bool 深渊运气);

double _陨石千分(int 层);
int _余脉千分(int 层);
int _层敲击加成(int 层);
int _层金币加成(int 层);
int _层石头加成(int 层);
std::string_view _矿带名(int 层);
eng::Color _层深度色(int 层);
int _下潜轮数(int 层);
int _预算等级加成(int 层);

// Coins one full field pays on that floor at the top ore level.
double _每轮收益(const 楼层行& 行, int 层);
int64_t _层路费(const 楼层行& 行, int 层);
// Up to two significant digits, never below 1.
int64_t _取整价(double 值);

// Floor n at index n − 1; floor 1 costs nothing.
std::vector<楼层行> _生成楼层(std::span<const 矿脉表::矿脉行> 矿脉, bool 深渊运气);

}  // namespace 楼层表
