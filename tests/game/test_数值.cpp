/*
 * Checks the formulas behind the game's derived numbers, such as pickaxe power, crit, hardness,
 * coins and rock count, as plain queries on a game state, with no scene running. A row of the
 * table gives conditions, a query and the expected result; the conditions turn into a fresh state,
 * the query reads it, and the two numbers are compared. Rows state just what differs from a new
 * game. Expected values are literals, so a change to a base value in the ore table or to a factor
 * shows up here as failing rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏状态.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/规则/矿石表.h"

namespace {

using namespace 数值;

// The name must be in the ore table, because the result of the lookup is dereferenced at once. The
// same holds for the coin lookup below.
int64_t 基础硬度(std::string_view 名) { return 矿石表::_找矿种(名)->硬度; }
int64_t 基础金币(std::string_view 名) { return 矿石表::_找矿种(名)->金币; }

// The table's conditions, flat; the state they stand for is built from them.
struct 条件 {
  // The defaults describe a new game. Rows use designated initialisers, which must follow the
  // order of declaration, so moving a field here stops rows that set it from compiling.
  int 矿石等级 = 1;
  int 转生次数 = 0;
  int 连击 = 0;
  std::set<std::string, std::less<>> 科技{};
  std::map<std::string, int, std::less<>> 天赋{};
  std::map<std::string, double, std::less<>> 特殊加成{};
  int 敲击加成 = 0;
  int 金币加成 = 0;
  int 石头加成 = 0;
  // A field of 640 by 815 counts as full size: at ore level 30 it holds 32 rocks, half the width
  // holds 16, and a larger field adds none.
  double 区域宽 = 640;
  double 区域高 = 815;
  int 石头数量 = 3;
  double 连击窗口 = 1.2;
  // The conversion is implicit so that a row's conditions can be handed straight to a query. Each
  // conversion builds a new state, so no row can influence another.
  operator 游戏状态() const {
    游戏状态 s;
    s.矿石._矿石等级 = 矿石等级;
    s.转生._转生次数 = 转生次数;
    s.连击._连击 = 连击;
    s.连击.连击窗口 = 连击窗口;
    s.科技.已有 = 科技;
    s.科技.天赋 = 天赋;
    s.宝藏.特殊加成 = 特殊加成;
    s.楼层.敲击加成 = 敲击加成;
    s.楼层.金币加成 = 金币加成;
    s.楼层.石头加成 = 石头加成;
    s.矿场.区域宽 = 区域宽;
    s.矿场.区域高 = 区域高;
    s.矿场.石头数量 = 石头数量;
    return s;
  }
};

// The expected value is a double for integer queries too, so that one table can hold them all.
struct 例 {
  std::string 名;
  条件 状态;
  std::function<double(const 游戏状态&)> 查询;
  double 期望;
};

// Integer results are cast to double to fit the common query type. The coin cap is cast the same
// way, so saturated rows still compare equal.
const auto 镐力 = [](const 游戏状态& s) { return static_cast<double>(_当前镐力(s)); };
const auto 暴击率 = [](const 游戏状态& s) { return _暴击率(s); };
const auto 暴击倍 = [](const 游戏状态& s) { return static_cast<double>(_暴击倍(s)); };
const auto 石头数 = [](const 游戏状态& s) { return static_cast<double>(_当前石头数量(s)); };
const auto 共鸣 = [](const 游戏状态& s) { return _天赋共鸣倍(s); };
const auto 连击镐力 = [](const 游戏状态& s) { return _连击镐力倍(s); };
const auto 连击金币 = [](const 游戏状态& s) { return _连击金币倍(s); };
const auto 窗口 = [](const 游戏状态& s) { return _连击窗口(s); };
const auto 补石 = [](const 游戏状态& s) { return _当前补石间隔(s); };
const auto 啄 = [](const 游戏状态& s) { return static_cast<double>(_恐龙啄伤害(s)); };
// The lambda keeps a view, not a copy, of the name, so the characters must outlive it. The string
// literals in the table do.
auto 硬度(std::string_view 名) {
  return [名](const 游戏状态& s) { return static_cast<double>(_当前硬度(s, 基础硬度(名))); };
}
auto 产出(std::string_view 名) {
  return [名](const 游戏状态& s) { return static_cast<double>(_当前金币产出(s, 基础金币(名))); };
}

TEST(数值, 公式表) {
  const double 上限 = static_cast<double>(金币算术::金币上限);
  const 例 表[] = {
      // A new game.
      {"新游戏 镐力", {}, 镐力, 5},
      {"新游戏 暴击率", {}, 暴击率, 0.05},
      {"新游戏 暴击倍", {}, 暴击倍, 2},
      {"新游戏 石头硬度", {}, 硬度("石头"), 15},
      {"新游戏 石头金币", {}, 产出("石头"), 1},
      {"新游戏 石头数", {}, 石头数, 3},
      {"新游戏 连击窗口", {}, 窗口, 1.2},
      {"新游戏 补石间隔", {}, 补石, 6},
      {"新游戏 啄", {}, 啄, 5},

      // Pickaxe power, factors in their order.
      {"pick gem double: 30.6", {.科技 = {"pick", "gem", "double"}}, 镐力, 31},
      {"加 heavy: 45.9", {.科技 = {"pick", "gem", "double", "heavy"}}, 镐力, 46},
      {"再加 fine: 36.72", {.科技 = {"pick", "gem", "double", "heavy", "fine"}}, 镐力, 37},
      {"转生 2 次", {.转生次数 = 2}, 镐力, 8},  // 7.5 rounds away from zero
      {"abyss_pick", {.科技 = {"abyss_pick"}}, 镐力, 8},
      {"特殊敲击 +20%", {.特殊加成 = {{"敲击", 0.2}}}, 镐力, 6},
      {"特殊敲击 −100% 仍有 1", {.特殊加成 = {{"敲击", -1.0}}}, 镐力, 1},
      {"连击 100 +50%", {.连击 = 100, .科技 = {"pick", "gem", "double", "combo_power"}}, 镐力, 46},

      // Combo factors step every 10 strikes.
      {"连击 9 无加成", {.连击 = 9, .科技 = {"combo_power"}}, 连击镐力, 1.0},
      {"连击 10", {.连击 = 10, .科技 = {"combo_power"}}, 连击镐力, 1.05},
      {"连击 19", {.连击 = 19, .科技 = {"combo_power"}}, 连击镐力, 1.05},
      {"连击 100 封顶", {.连击 = 100, .科技 = {"combo_power"}}, 连击镐力, 1.5},
      {"连击 5000 封顶", {.连击 = 5000, .科技 = {"combo_power"}}, 连击镐力, 1.5},
      {"无 combo_power", {.连击 = 100}, 连击镐力, 1.0},
      {"金币 连击 10", {.连击 = 10, .科技 = {"combo_coin"}}, 连击金币, 1.03},
      {"金币 连击 100 封顶", {.连击 = 100, .科技 = {"combo_coin"}}, 连击金币, 1.3},
      {"无 combo_coin", {.连击 = 100}, 连击金币, 1.0},

      // Hardness.
      {"100 层石头", {.敲击加成 = 6}, 硬度("石头"), 45},
      {"100 层石头 armor_pierce", {.科技 = {"armor_pierce"}, .敲击加成 = 6}, 硬度("石头"), 36},
      {"特殊敲击减硬度", {.特殊加成 = {{"敲击", 0.2}}}, 硬度("石头"), 12},
      {"硬度至少 1", {.特殊加成 = {{"敲击", 1.0}}}, 硬度("石头"), 1},
      {"armor_pierce 后至少 1", {.科技 = {"armor_pierce"}}, 硬度("粘土矿"), 4},

      // Crit.
      {"crit", {.科技 = {"crit"}}, 暴击倍, 3},
      {"deadly 胜过 crit", {.科技 = {"crit", "deadly"}}, 暴击倍, 4},
      {"tempo 5", {.天赋 = {{"tempo", 5}}}, 暴击率, 0.25},
      {"tempo 10 共鸣 1.1", {.天赋 = {{"tempo", 10}}}, 暴击率, 0.05 + 0.4 * 1.1},
      {"sharp", {.科技 = {"sharp"}}, 暴击率, 0.15},
      {"特殊暴击封顶 1", {.科技 = {"sharp"}, .特殊加成 = {{"暴击", 2.0}}}, 暴击率, 1.0},
      {"负暴击夹到 0", {.特殊加成 = {{"暴击", -1.0}}}, 暴击率, 0.0},

      // Talent resonance over the five talents only.
      {"共鸣 25 级",
       {.天赋 = {{"tempo", 5}, {"greed", 5}, {"fortune", 5}, {"junkprice", 5}, {"cherry", 5}}},
       共鸣,
       1.2},
      {"共鸣 9 级", {.天赋 = {{"tempo", 4}, {"cherry", 5}}}, 共鸣, 1.0},
      {"别的天赋不共鸣", {.天赋 = {{"miasma", 20}, {"tempo", 9}}}, 共鸣, 1.0},
      {"负等级算 0", {.天赋 = {{"tempo", -30}, {"greed", 10}}}, 共鸣, 1.1},

      // Coins per rock.
      {"100 层金矿 coin 30 级 转生 1: floor(71 × 3.375 × 2)",
       {.矿石等级 = 30, .转生次数 = 1, .科技 = {"coin"}, .金币加成 = 40},
       产出("金矿"),
       479},
      {"10 级 ×1.5", {.矿石等级 = 10}, 产出("金矿"), 45},
      {"20 级 ×2.25", {.矿石等级 = 20}, 产出("金矿"), 67},
      {"9 级仍 ×1", {.矿石等级 = 9}, 产出("金矿"), 30},
      {"heavy ×0.75", {.科技 = {"heavy"}}, 产出("金矿"), 22},
      {"fine ×1.45", {.科技 = {"fine"}}, 产出("金矿"), 43},
      {"greed 5: +40%", {.天赋 = {{"greed", 5}}}, 产出("金矿"), 42},
      {"特殊金币 +50%", {.特殊加成 = {{"金币", 0.5}}}, 产出("金矿"), 45},
      {"连击献金 +30%", {.连击 = 100, .科技 = {"combo_coin"}}, 产出("金矿"), 39},
      {"至少 1", {.科技 = {"heavy"}}, 产出("石头"), 1},
      {"NaN 加成算 0 再取 1", {.特殊加成 = {{"金币", std::nan("")}}}, 产出("金矿"), 1},
      {"转生 52 次仍精确", {.转生次数 = 52}, 产出("石头"), std::ldexp(1.0, 52)},
      {"转生 53 次到上限", {.转生次数 = 53}, 产出("石头"), 上限},
      {"转生 80 次饱和", {.转生次数 = 80}, 产出("金矿"), 上限},
      {"转生 2000 次饱和", {.矿石等级 = 30, .转生次数 = 2000, .金币加成 = 40}, 产出("金矿"), 上限},

      // Rock count by field size.
      {"小区域仍 3", {.区域宽 = 100, .区域高 = 100}, 石头数, 3},
      {"30 级满区域", {.矿石等级 = 30}, 石头数, 32},
      {"30 级半区域", {.矿石等级 = 30, .区域宽 = 320}, 石头数, 16},
      {"30 级小区域按 45%", {.矿石等级 = 30, .区域宽 = 10, .区域高 = 10}, 石头数, 14},
      {"大区域不超过 100%", {.区域宽 = 2000, .区域高 = 2000}, 石头数, 3},
      {"100 层 30 级 scan", {.矿石等级 = 30, .科技 = {"scan"}, .石头加成 = 6}, 石头数, 40},
      {"可调基数", {.石头数量 = 5}, 石头数, 5},

      // Timers and the assistant.
      {"wide_window", {.科技 = {"wide_window"}}, 窗口, 1.2 * 1.67},
      {"可调窗口", {.科技 = {"wide_window"}, .连击窗口 = 1.0}, 窗口, 1.67},
      {"cart", {.科技 = {"cart"}}, 补石, 3},
      {"dino_dmg", {.科技 = {"dino_dmg"}}, 啄, 10},
      {"dino_lead 7.5 → 8", {.科技 = {"dino_lead"}}, 啄, 8},
      {"dino_dmg dino_lead", {.科技 = {"dino_dmg", "dino_lead"}}, 啄, 15},
  };
  // The tolerance absorbs binary fractions but is far too small to hide a wrong rounding of an
  // integer result. A NaN result fails as well, since no comparison with NaN holds.
  for (const 例& 项 : 表) EXPECT_NEAR(项.查询(项.状态), 项.期望, 1e-9) << 项.名;
}

// A tech, talent or bonus that the state does not hold must read as false or 0, so that the
// formulas need no special case for it.
TEST(数值, 查询缺省为中性) {
  const 游戏状态 状态 =
      条件{.科技 = {"pick"}, .天赋 = {{"tempo", 3}}, .特殊加成 = {{"金币", 0.25}}};
  EXPECT_TRUE(_科(状态, "pick"));
  EXPECT_FALSE(_科(状态, "gem"));
  EXPECT_EQ(_天赋等级(状态, "tempo"), 3);
  EXPECT_EQ(_天赋等级(状态, "greed"), 0);
  EXPECT_DOUBLE_EQ(_特殊加成(状态, "金币"), 0.25);
  EXPECT_DOUBLE_EQ(_特殊加成(状态, "敲击"), 0.0);
  EXPECT_EQ(_金币科技加成(状态), 0);
  // This is the +1 inside the 71 of the gold row above.
  EXPECT_EQ(_金币科技加成(条件{.科技 = {"coin"}}), 1);
  // Ten levels at 0.08 give 0.8, and ten talent levels in total already bring a resonance of 1.1.
  EXPECT_DOUBLE_EQ(_拾金加成(条件{.天赋 = {{"greed", 10}}}), 0.8 * 1.1);
}

}  // namespace
