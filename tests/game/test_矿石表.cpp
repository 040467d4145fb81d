/*
 * Pins the ore table's contents and checks the rules that read it. The first tests fix the row
 * order and sample the values, and a third collects traits over the whole table so that a stray
 * change in an unsampled row shows too. The vein tests turn names back into row numbers, so they
 * depend on that order. The floor tests run on small hand-made floor tables or on one built from
 * the vein tables, which keeps them independent of the real floor data.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "游戏代码/规则/楼层行.h"
#include "游戏代码/规则/矿石表.h"
#include "游戏代码/规则/矿脉表.h"

namespace {

using namespace 矿石表;

TEST(矿石表, 行数与顺序) {
  const std::vector<std::string_view> 顺序 = {
      "石头",   "粘土矿", "沙砾石", "砂岩",   "煤矿",   "石英",   "紫水晶", "琥珀",   "熔岩石",
      "绿水晶", "绿宝石", "橙宝石", "红宝石", "蓝水晶", "金矿",   "陨石",   "黑金石", "奇异矿",
      "年轮石", "贝壳矿", "珊瑚矿", "血矿石", "青石",   "青苔石", "虫石"};
  // This must stop the test on a mismatch, because the loop below indexes 顺序 by the table's size
  // and would read past its end.
  ASSERT_EQ(表.size(), 顺序.size());
  for (size_t i = 0; i < 表.size(); ++i) EXPECT_EQ(表[i].名字, 顺序[i]) << "第 " << i + 1 << " 行";
  EXPECT_EQ(后备矿种.名字, "石头");
}

TEST(矿石表, 抽查各行) {
  struct 例 {
    std::string_view 名字;
    int 硬度, 金币;
    double 音调;
    int 权重;
    std::string_view 效果;
    bool 稀有;
  };
  const 例 表例[] = {
      {"石头", 15, 1, 1.0, 42, "", false},      {"粘土矿", 5, 1, 1.18, 15, "", false},
      {"煤矿", 20, 3, 0.82, 8, "", false},      {"紫水晶", 20, 7, 1.3, 0, "迷幻", false},
      {"熔岩石", 25, 9, 0.7, 0, "爆裂", false}, {"绿水晶", 25, 11, 1.4, 0, "弹簧", false},
      {"蓝水晶", 25, 18, 1.44, 0, "", false},   {"金矿", 35, 30, 0.88, 0, "", false},
      {"陨石", 30, 14, 1.02, 0, "变身", true},  {"黑金石", 55, 34, 0.62, 0, "", true},
      {"血矿石", 55, 34, 0.72, 0, "", false},   {"虫石", 50, 30, 0.85, 0, "", false},
  };
  for (const 例& 项 : 表例) {
    const 矿种* 种 = _找矿种(项.名字);
    ASSERT_NE(种, nullptr) << 项.名字;
    EXPECT_EQ(种->硬度, 项.硬度) << 项.名字;
    EXPECT_EQ(种->金币, 项.金币) << 项.名字;
    EXPECT_DOUBLE_EQ(种->音调, 项.音调) << 项.名字;
    EXPECT_EQ(种->权重, 项.权重) << 项.名字;
    EXPECT_EQ(种->效果, 项.效果) << 项.名字;
    EXPECT_EQ(种->稀有, 项.稀有) << 项.名字;
  }
  // An unknown or empty name gives a null pointer, so callers have to check before reading a row.
  EXPECT_EQ(_找矿种("不存在"), nullptr);
  EXPECT_EQ(_找矿种(""), nullptr);
}

TEST(矿石表, 每行的共同约定) {
  std::set<std::string_view> 有效果, 稀有的, 有后备权重;
  for (const 矿种& 种 : 表) {
    // The picture path is built from the name, so renaming a row means renaming its image: 石头
    // needs 游戏图片/矿石图片/石头.png.
    EXPECT_EQ(种.贴图, "游戏图片/矿石图片/" + std::string(种.名字) + ".png");
    EXPECT_EQ(种.染色, eng::Color(1, 1, 1, 1)) << 种.名字;
    if (!种.效果.empty()) 有效果.insert(种.名字);
    if (种.稀有) 稀有的.insert(种.名字);
    if (种.权重 > 0) 有后备权重.insert(种.名字);
  }
  // These sets come from every row, so a new row with an effect, a rare flag or a positive weight
  // fails here until it is listed.
  EXPECT_EQ(有效果, (std::set<std::string_view>{"紫水晶", "熔岩石", "绿水晶", "陨石"}));
  EXPECT_EQ(稀有的, (std::set<std::string_view>{"陨石", "黑金石"}));
  EXPECT_EQ(有后备权重, (std::set<std::string_view>{"石头", "粘土矿", "沙砾石", "砂岩", "煤矿"}));
}

// Which rows each stage brings in: first life 1–15 and 17, a rebirth 18–22,
// a mutation 23–25; the meteor is in none.
TEST(矿石表, 矿脉表只用表中的矿种) {
  // Turns a vein table into 1-based row numbers by pointer distance, which works because the
  // lookup returns a pointer into 表 itself. 石头 at index 0 gives 1, and 血矿石 at index 21 gives 22.
  auto 行号 = [](std::span<const 矿脉表::矿脉行> 矿脉) {
    std::set<int> 号;
    for (const auto& 行 : 矿脉) {
      const 矿种* 种 = _找矿种(行.名字);
      EXPECT_NE(种, nullptr) << 行.名字;
      if (种) 号.insert(static_cast<int>(种 - 表.data()) + 1);
    }
    EXPECT_EQ(号.size(), 矿脉.size()) << "a kind twice in one vein table";
    return 号;
  };
  std::set<int> 首世{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
  EXPECT_EQ(行号(矿脉表::_当前矿脉(0, false)), 首世);
  std::set<int> 转生 = 首世;
  转生.insert({18, 19, 20, 21, 22});
  EXPECT_EQ(行号(矿脉表::_当前矿脉(1, false)), 转生);
  std::set<int> 异化 = 转生;
  异化.insert({23, 24, 25});
  // The mutation flag decides over the rebirth count: with 0 or 3 rebirths the result is the same
  // full set.
  EXPECT_EQ(行号(矿脉表::_当前矿脉(0, true)), 异化);
  EXPECT_EQ(行号(矿脉表::_当前矿脉(3, true)), 异化);
}

楼层行 层(矿权重表 权重, 稀有千分表 稀有 = {}) {
  楼层行 行;
  行.权重 = std::move(权重);
  行.稀有率 = std::move(稀有);
  return 行;
}

// A floor table in which each vein kind weighs 1 from its debut floor up to
// (not including) its exit, and every floor can roll a meteor.
std::vector<楼层行> 按矿脉成表(std::span<const 矿脉表::矿脉行> 矿脉) {
  std::vector<楼层行> 表;
  for (int n = 1; n <= 100; ++n) {
    矿权重表 权重;
    for (const auto& 行 : 矿脉)
      if (n >= 行.登场 && n < 行.退场) 权重.emplace_back(std::string(行.名字), 1);
    表.push_back(层(std::move(权重), {{"陨石", 0.5}}));
  }
  return 表;
}

TEST(矿石表, 登场层) {
  EXPECT_EQ(_矿种登场层("石头", {}), 0) << "no floor table yet: no debut";

  const auto 首世 = 按矿脉成表(矿脉表::矿脉);
  const auto 转生 = 按矿脉成表(矿脉表::矿脉科技);
  struct 例 {
    std::string_view 名字;
    int 首世层, 转生层;
  };
  // Floors count from 1, and 0 means the kind never appears. 奇异矿 is missing from the first-life
  // veins but debuts on floor 30 after a rebirth.
  const 例 表例[] = {
      {"石头", 1, 1},     {"石英", 6, 6},    {"金矿", 66, 60}, {"陨石", 1, 1},
      {"黑金石", 74, 74}, {"奇异矿", 0, 30}, {"虫石", 0, 0},   {"不存在", 0, 0},
  };
  for (const 例& 项 : 表例) {
    EXPECT_EQ(_矿种登场层(项.名字, 首世), 项.首世层) << 项.名字;
    EXPECT_EQ(_矿种登场层(项.名字, 转生), 项.转生层) << 项.名字;
  }

  // A zero weight or per-mille does not count as naming the kind.
  const std::vector<楼层行> 零 = {层({{"石英", 0}}, {{"陨石", 0}}),
                                  层({{"石英", 3}}, {{"陨石", 1}})};
  // Floor 1 names 石英 with weight 0 and is passed over; floor 2 gives it 3, so the debut is 2.
  EXPECT_EQ(_矿种登场层("石英", 零), 2);
  EXPECT_EQ(_矿种登场层("陨石", 零), 2);
}

// The list joins the kinds of floors 1 to n in the order first met, without repeats, leaving out
// zero weights and rare kinds.
TEST(矿石表, 浅层矿种) {
  const std::vector<楼层行> 楼层 = {
      层({{"砂岩", 5}, {"石头", 9}, {"黑金石", 2}}, {{"陨石", 0.5}}),
      层({{"石头", 0}, {"陨石", 4}, {"煤矿", 3}}),
      楼层行{},  // no weight map: names nothing
      层({{"煤矿", 1}, {"粘土矿", 1}, {"砂岩", 2}}),
  };
  using 名单 = std::vector<std::string>;
  EXPECT_EQ(_浅层矿种(0, 楼层), 名单{});
  EXPECT_EQ(_浅层矿种(-3, 楼层), 名单{});
  EXPECT_EQ(_浅层矿种(1, 楼层), (名单{"砂岩", "石头"}));
  // Floor 2 adds just 煤矿: 石头 has weight 0 there, and 陨石 is rare even when it sits in the ordinary
  // weights.
  EXPECT_EQ(_浅层矿种(3, 楼层), (名单{"砂岩", "石头", "煤矿"}));
  EXPECT_EQ(_浅层矿种(4, 楼层), (名单{"砂岩", "石头", "煤矿", "粘土矿"}));
  EXPECT_EQ(_浅层矿种(1000, 楼层), _浅层矿种(4, 楼层)) << "clamped to the table";
  EXPECT_EQ(_浅层矿种(5, {}), 名单{});

  const auto 首世 = 按矿脉成表(矿脉表::矿脉);
  for (const std::string& 名 : _浅层矿种(100, 首世)) {
    EXPECT_NE(名, "陨石");
    EXPECT_NE(名, "黑金石");
  }
  // The first-life veins hold 16 kinds, and dropping the rare 黑金石 leaves 15.
  EXPECT_EQ(_浅层矿种(100, 首世).size(), 15u);
}

TEST(矿石表, 新矿提示文字) {
  // With no floor table the debut is 0, and the detail line ends after the coins instead of naming
  // a floor.
  const auto 无层 = 新矿提示文字("石头", {});
  ASSERT_TRUE(无层.has_value());
  EXPECT_EQ(无层->标题, "新矿石！");
  EXPECT_EQ(无层->名字, "石头");
  EXPECT_EQ(无层->详情, "硬度 15 · 1 金币");

  const auto 首世 = 按矿脉成表(矿脉表::矿脉);
  EXPECT_EQ(新矿提示文字("石头", 首世)->详情, "硬度 15 · 1 金币 · 第 1 层起出现");
  EXPECT_EQ(新矿提示文字("陨石", 首世)->详情, "硬度 30 · 14 金币 · 第 1 层起出现");
  EXPECT_EQ(新矿提示文字("金矿", 首世)->详情, "硬度 35 · 30 金币 · 第 66 层起出现");
  EXPECT_EQ(新矿提示文字("虫石", 首世)->详情, "硬度 50 · 30 金币") << "vein table not in force";
  EXPECT_FALSE(新矿提示文字("不存在", 首世).has_value());
}

}  // namespace
