// The ore kinds: fixed data of every kind a rock can be, in the order that the
// weighted pick and the encyclopedia walk them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "游戏代码/规则/楼层行.h"

namespace 矿石表 {

// Special effects when a rock breaks.
inline constexpr std::string_view 迷幻 = "迷幻";  // psychedelic gas
inline constexpr std::string_view 爆裂 = "爆裂";  // blast
inline constexpr std::string_view 弹簧 = "弹簧";  // spring
inline constexpr std::string_view 变身 = "变身";  // meteor transform

struct 矿种 {
  std::string_view 名字;
  std::string_view 贴图;
  int 硬度 = 0;  // hit points before floor and tech scaling
  int 金币 = 0;  // coins before scaling
  double 音调 = 1.0;
  int 权重 = 0;           // only for a floor without a weight map
  std::string_view 效果;  // empty when none
  // Rolled only through a floor's rare map, never a residual vein.
  bool 稀有 = false;
  eng::Color 染色;
};

inline constexpr std::array<矿种, 25> 表{{
    {"石头", "游戏图片/矿石图片/石头.png", 15, 1, 1.0, 42, {}, false, {}},
    {"粘土矿", "游戏图片/矿石图片/粘土矿.png", 5, 1, 1.18, 15, {}, false, {}},
    {"沙砾石", "游戏图片/矿石图片/沙砾石.png", 10, 2, 1.36, 13, {}, false, {}},
    {"砂岩", "游戏图片/矿石图片/砂岩.png", 15, 2, 1.1, 22, {}, false, {}},
    {"煤矿", "游戏图片/矿石图片/煤矿.png", 20, 3, 0.82, 8, {}, false, {}},
    {"石英", "游戏图片/矿石图片/石英.png", 20, 5, 1.24, 0, {}, false, {}},
    {"紫水晶", "游戏图片/矿石图片/紫水晶.png", 20, 7, 1.3, 0, 迷幻, false, {}},
    {"琥珀", "游戏图片/矿石图片/琥珀.png", 25, 9, 1.15, 0, {}, false, {}},
    {"熔岩石", "游戏图片/矿石图片/熔岩石.png", 25, 9, 0.7, 0, 爆裂, false, {}},
    {"绿水晶", "游戏图片/矿石图片/绿水晶.png", 25, 11, 1.4, 0, 弹簧, false, {}},
    {"绿宝石", "游戏图片/矿石图片/绿宝石.png", 30, 14, 1.46, 0, {}, false, {}},
    {"橙宝石", "游戏图片/矿石图片/橙宝石.png", 30, 16, 1.52, 0, {}, false, {}},
    {"红宝石", "游戏图片/矿石图片/红宝石.png", 30, 19, 1.58, 0, {}, false, {}},
    {"蓝水晶", "游戏图片/矿石图片/蓝水晶.png", 25, 18, 1.44, 0, {}, false, {}},
    {"金矿", "游戏图片/矿石图片/金矿.png", 35, 30, 0.88, 0, {}, false, {}},
    {"陨石", "游戏图片/矿石图片/陨石.png", 30, 14, 1.02, 0, 变身, true, {}},
    {"黑金石", "游戏图片/矿石图片/黑金石.png", 55, 34, 0.62, 0, {}, true, {}},
    {"奇异矿", "游戏图片/矿石图片/奇异矿.png", 25, 16, 1.42, 0, {}, false, {}},
    {"年轮石", "游戏图片/矿石图片/年轮石.png", 30, 20, 1.12, 0, {}, false, {}},
    {"贝壳矿", "游戏图片/矿石图片/贝壳矿.png", 25, 23, 1.5, 0, {}, false, {}},
    {"珊瑚矿", "游戏图片/矿石图片/珊瑚矿.png", 35, 27, 1.34, 0, {}, false, {}},
    {"血矿石", "游戏图片/矿石图片/血矿石.png", 55, 34, 0.72, 0, {}, false, {}},
    {"青石", "游戏图片/矿石图片/青石.png", 18, 4, 0.98, 0, {}, false, {}},
    {"青苔石", "游戏图片/矿石图片/青苔石.png", 38, 16, 1.06, 0, {}, false, {}},
    {"虫石", "游戏图片/矿石图片/虫石.png", 50, 30, 0.85, 0, {}, false, {}},
}};

// Where a roll finds nothing.
inline constexpr const 矿种& 后备矿种 = 表[0];

// The row of that name, or null.
const 矿种* _找矿种(std::string_view 名字);

// The floor's weight map gives the name a weight above 0, or its rare map a
// per-mille above 0.
bool _本层点到名(const 楼层行& 层, std::string_view 名字);

// The floor data is a parameter because the screen owns the current table. An
// empty table (the screen's until floors are generated) names no kind: debut
// floor 0 and no shallower kinds, so the popup simply leaves out its debut part.

// The first floor (1-based) of the table on which the name turns up; 0 if none.
int _矿种登场层(std::string_view 名字, std::span<const 楼层行> 楼层表);

// The names with a positive weight on floors 1..n, rare kinds left out, in the
// order first met: floor by floor, and within a floor in its weight map's order.
std::vector<std::string> _浅层矿种(int 层数, std::span<const 楼层行> 楼层表);

// The three lines of the card that greets a newly found kind.
struct 新矿提示 {
  std::string 标题;
  std::string 名字;
  std::string 详情;
};

inline constexpr std::string_view 新矿标题 = "新矿石！";

// "硬度 %d · %d 金币" with the table's base values, then " · 第 %d 层起出现"
// when the debut floor is above 0.
std::string 新矿详情(const 矿种& 种, int 登场层);

// Empty for a name that is not in the table: no popup then.
std::optional<新矿提示> 新矿提示文字(std::string_view 名字, std::span<const 楼层行> 楼层表);

}  // namespace 矿石表
