// Treasures, special and interactive treasures: the tables, grades, drops,
// the bonus sums, and on the main screen the records, appraisal, sales and
// the encyclopedia's treasure page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/图鉴界面.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/规则/宝藏表.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/特殊宝藏表.h"

#ifndef KD_SOURCE_DIR
// Fallback for a build that does not pass the source path: the picture checks below then look
// relative to the working directory, so they hold only when the tests run from the source root.
#define KD_SOURCE_DIR "."
#endif

namespace {

// Row order is part of what is checked: rows are matched by index, and later tests here also rely
// on it, taking 表[0] as 金币堆 and 表[2] as 怀表.
TEST(宝藏表, 各行照表) {
  struct 例 {
    std::string_view 名字;
    int64_t 下限, 上限;
    int 楼层, 权重;
  };
  const 例 表例[] = {{"金币堆", 60, 220, 1, 30},     {"金杯", 120, 420, 2, 26},
                     {"怀表", 200, 700, 3, 20},      {"短刃匕首", 320, 1100, 4, 15},
                     {"珍珠项链", 520, 1700, 5, 11}, {"海蓝戒指", 800, 2600, 5, 8},
                     {"宝石项链", 1200, 4000, 6, 5}, {"神秘化石", 1800, 6000, 6, 3}};
  // A fatal check, because the loop indexes both arrays with the same i and a shorter table would
  // be read past its end.
  ASSERT_EQ(宝藏表::表.size(), std::size(表例));
  for (size_t i = 0; i < std::size(表例); ++i) {
    const auto& 行 = 宝藏表::表[i];
    const 例& e = 表例[i];
    EXPECT_EQ(行.名字, e.名字);
    EXPECT_EQ(行.下限, e.下限) << e.名字;
    EXPECT_EQ(行.上限, e.上限) << e.名字;
    EXPECT_EQ(行.楼层, e.楼层) << e.名字;
    EXPECT_EQ(行.权重, e.权重) << e.名字;
    // For plain treasures the picture path follows from the name, so 金杯 must be at
    // 游戏图片/宝藏图片/金杯.png. Renaming a row means renaming its picture too.
    EXPECT_EQ(行.贴图, "游戏图片/宝藏图片/" + std::string(e.名字) + ".png");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KD_SOURCE_DIR) / 行.贴图)) << 行.贴图;
  }
  // Each number is where a grade starts, as a fraction of the row's price range, from the highest
  // grade down. The last starts at 0.0, so a price at the lower bound still has a grade.
  const std::pair<std::string_view, double> 段例[] = {
      {"传世", 0.96}, {"珍奇", 0.86}, {"上乘", 0.66}, {"不错", 0.36}, {"寻常", 0.0}};
  ASSERT_EQ(宝藏表::成色段.size(), std::size(段例));
  for (size_t i = 0; i < std::size(段例); ++i) {
    EXPECT_EQ(宝藏表::成色段[i].名字, 段例[i].first);
    EXPECT_DOUBLE_EQ(宝藏表::成色段[i].从, 段例[i].second);
  }
  EXPECT_EQ(宝藏表::_成色颜色("上乘"), (eng::Color{0.6f, 0.84f, 1.0f}));
  // An empty grade is how an unappraised record is stored, so it must give the unappraised colour.
  // A grade name missing from the table gets the same colour.
  EXPECT_EQ(宝藏表::_成色颜色(""), 宝藏表::未检查色);
  EXPECT_EQ(宝藏表::_成色颜色("假的"), 宝藏表::未检查色);
}

// The grade comes from (价 - 下限) / (上限 - 下限), compared with the start of each grade. The row 百 runs
// from 0 to 100, so its prices read directly as percentages and show both sides of each threshold.
TEST(宝藏表, 成色按价在区间里的位置) {
  const 宝藏表::宝藏 百{"百", "", 0, 100, 1, 1};
  const 宝藏表::宝藏 倒{"倒", "", 100, 50, 1, 1};  // upper below lower: always the start
  struct 例 {
    const 宝藏表::宝藏& 行;
    int64_t 价;
    std::string_view 成色;
  };
  const 宝藏表::宝藏& 堆 = *宝藏表::_找宝藏("金币堆");
  // Worked case: 190 in 金币堆 is (190 - 60) / 160 = 0.8125, past 0.66 but short of 0.86, hence 上乘.
  // Starts are inclusive, so 96 of 100 is already 传世. Prices outside the range, such as 9999 or 0,
  // get the grade at the nearer end.
  const 例 表例[] = {{堆, 220, "传世"}, {堆, 60, "寻常"},  {堆, 190, "上乘"}, {堆, 9999, "传世"},
                     {堆, 0, "寻常"},   {百, 96, "传世"},  {百, 95, "珍奇"},  {百, 86, "珍奇"},
                     {百, 85, "上乘"},  {百, 66, "上乘"},  {百, 65, "不错"},  {百, 36, "不错"},
                     {百, 35, "寻常"},  {倒, 100, "寻常"}, {倒, 1000, "寻常"}};
  for (const 例& e : 表例)
    EXPECT_EQ(宝藏表::_宝藏成色(e.行, e.价).名字, e.成色) << e.行.名字 << " " << e.价;
}

TEST(宝藏表, 鉴定的价落在区间内两端都能到成色比例如表) {
  // A fixed seed makes the draws repeatable, so the sampled shares below do not vary from run to
  // run.
  eng::Random r(11);
  const 宝藏表::宝藏 小{"小", "", 3, 5, 1, 1};
  std::set<int64_t> 见过;
  for (int i = 0; i < 200; ++i) {
    auto d = 宝藏表::_掷成色(小, r);
    EXPECT_GE(d.价, 3);
    EXPECT_LE(d.价, 5);
    见过.insert(d.价);
  }
  EXPECT_EQ(见过.size(), 3u) << "both bounds are included";
  // Both bounds are below zero and also reversed, so this one row covers the floor at 0 together
  // with a range whose upper bound is under its lower.
  const 宝藏表::宝藏 负{"负", "", -50, -80, 1, 1};
  EXPECT_EQ(宝藏表::_掷成色(负, r).价, 0) << "a price is never below 0";

  std::map<std::string_view, int> 数;
  const int 次 = 20000;
  // 神秘化石 has a wide range, 1800 to 6000, so whole-coin prices hardly distort the shares. A narrow
  // row such as 小, with three possible prices, could not show them.
  for (int i = 0; i < 次; ++i) ++数[宝藏表::_掷成色(*宝藏表::_找宝藏("神秘化石"), r).段->名字];
  // Each share is the width of the grade's segment: 传世 1 - 0.96 = 0.04, 珍奇 0.96 - 0.86 = 0.10, and
  // so on down to 寻常 0.36. Moving a threshold changes two shares. With 20000 draws the spread at
  // 0.36 is about 0.0034, so 0.015 leaves ample room.
  const std::pair<std::string_view, double> 比例[] = {
      {"传世", 0.04}, {"珍奇", 0.10}, {"上乘", 0.20}, {"不错", 0.30}, {"寻常", 0.36}};
  for (auto [名, p] : 比例) EXPECT_NEAR(数[名] / double(次), p, 0.015) << 名;
}

TEST(宝藏表, 掉率与按层挑选) {
  // The base rate is 0.002, or 0.005 when the last argument is true. The third argument is added
  // as it stands: 0.002 + 0.05 = 0.052.
  EXPECT_DOUBLE_EQ(宝藏表::_掉率(0, 1.0, 0, false), 0.002);
  EXPECT_DOUBLE_EQ(宝藏表::_掉率(0, 1.0, 0, true), 0.005);
  EXPECT_DOUBLE_EQ(宝藏表::_掉率(0, 1.0, 0.05, false), 0.052);
  // A first argument of 2 adds 0.001, and the second argument scales only that part: 0.002 + 0.001
  // * 1.1 = 0.0031. A negative first argument adds nothing rather than lowering the rate.
  EXPECT_DOUBLE_EQ(宝藏表::_掉率(2, 1.1, 0, false), 0.002 + 0.001 * 1.1);
  EXPECT_DOUBLE_EQ(宝藏表::_掉率(-3, 1.0, 0, false), 0.002);

  struct 例 {
    int 层;
    int64_t 第几;
    const char* 名字;  // null: nothing
  };
  // The pick number counts from 1 through the weights of the rows open at that floor. On floor 6,
  // 1 to 30 is 金币堆, 31 to 56 金杯, 57 starts 怀表, 111 to 115 is 宝石项链 and 116 to 118 神秘化石. On floor 1
  // only 30 is open, so 31 finds nothing.
  const 例 表例[] = {{1, 1, "金币堆"},     {1, 30, "金币堆"},    {1, 31, nullptr},
                     {6, 31, "金杯"},      {6, 56, "金杯"},      {6, 57, "怀表"},
                     {6, 118, "神秘化石"}, {6, 115, "宝石项链"}, {5, 110, "海蓝戒指"},
                     {0, 1, nullptr}};
  for (const 例& e : 表例) {
    const auto* 行 = 宝藏表::_按权重挑(e.层, e.第几);
    // A null row and a null expectation both become "<无>", so the comparison is between texts and
    // no null pointer is read.
    EXPECT_EQ(行 ? 行->名字 : std::string_view("<无>"), e.名字 ? e.名字 : "<无>")
        << e.层 << " 层第 " << e.第几;
  }
  // Totals add the weights of rows whose floor is at or below the given one: floor 2 has 30 + 26 =
  // 56, and floor 6 has them all, 118. Deeper floors add nothing, so 99 gives the same total.
  const std::pair<int, int64_t> 总例[] = {{0, 0}, {1, 30}, {2, 56}, {5, 110}, {6, 118}, {99, 118}};
  for (auto [层, 总] : 总例) EXPECT_EQ(宝藏表::_候选总权重(层), 总) << 层;
  eng::Random r(3);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(宝藏表::_抽一件宝藏(1, r)->名字, "金币堆");
    EXPECT_LE(宝藏表::_抽一件宝藏(5, r)->楼层, 5);
  }
  // With no row open the draw returns null instead of a default row, so a caller has to check
  // before using the result.
  EXPECT_EQ(宝藏表::_抽一件宝藏(0, r), nullptr);
}

TEST(特殊宝藏表, 两张表照表且图都在) {
  const std::vector<std::string_view> 特殊 = {
      "恐龙蛋",   "飞船碎片", "魔能香蕉", "星能苹果", "史莱姆液",   "云朵", "古代板斧", "史莱姆",
      "潮汐贝壳", "甜甜圈",   "花盆",     "蜂蜜",     "远古机械眼", "鱼",   "鹿角化石"};
  const std::vector<std::string_view> 交互 = {"远古巨肉", "谜之蘑菇",   "奇妙水晶", "筛子",
                                              "玩具枪",   "白色小羊",   "坠落星星", "庄园密码机",
                                              "燃油桶",   "长长长蛋挞", "梯子",     "泡泡"};
  ASSERT_EQ(特殊宝藏表::表.size(), 特殊.size());
  ASSERT_EQ(交互宝藏表::表.size(), 交互.size());
  for (size_t i = 0; i < 特殊.size(); ++i) {
    const 特殊宝藏& 行 = 特殊宝藏表::表[i];
    EXPECT_EQ(行.名字, 特殊[i]);
    // Comparing the two empty() results with != is an exclusive or: a row must have an effect or a
    // bonus key, and having both or neither fails.
    EXPECT_TRUE(行.效果.empty() != 行.加成键.empty()) << 行.名字 << ": an effect or a bonus";
    // The chest-only treasures are the first four rows, 恐龙蛋 to 星能苹果, so a new row put among them
    // shifts this check.
    EXPECT_EQ(行.只从宝箱来, i < 4) << 行.名字;
    EXPECT_FALSE(行.说明.empty() || 行.效果说明.empty()) << 行.名字;
    EXPECT_FALSE(特殊宝藏表::_是交互宝藏(行.名字));
  }
  for (size_t i = 0; i < 交互.size(); ++i) {
    const 特殊宝藏& 行 = 交互宝藏表::表[i];
    EXPECT_EQ(行.名字, 交互[i]);
    EXPECT_TRUE(行.效果.empty() && !行.加成键.empty() && !行.玩法.empty()) << 行.名字;
    EXPECT_TRUE(特殊宝藏表::_是交互宝藏(行.名字));
  }
  // Building a set drops repeated keys, so two constants with the same text would leave fewer than
  // twelve.
  const std::set<std::string_view> 键(加成键们.begin(), 加成键们.end());
  EXPECT_EQ(键.size(), 12u);
  auto 贴图 = 特殊宝藏表::_宝藏贴图表();
  // 15 special and 12 interactive rows make 27. A name used in both tables would collapse into one
  // entry, and the lookup by name could no longer tell the two apart.
  EXPECT_EQ(贴图.size(), 27u) << "names are unique across both tables";
  for (const auto& [名, 图] : 贴图) {
    const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
    ASSERT_TRUE(行);
    EXPECT_EQ(行->贴图, 图);
    EXPECT_TRUE(行->加成键.empty() || 键.contains(行->加成键)) << 名;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KD_SOURCE_DIR) / 图)) << 图;
  }
  // These three show that the path is stored in the row and cannot be built from the table or the
  // name: the file name can differ from the treasure's, and 魔能香蕉 lies in the item picture folder.
  EXPECT_EQ(贴图["燃油桶"], "游戏图片/交互宝藏/燃油通.png");
  EXPECT_EQ(贴图["魔能香蕉"], "游戏图片/道具图片/魔能香蕉.png");
  EXPECT_EQ(贴图["云朵"], "游戏图片/特殊宝藏/云朵.png");
  EXPECT_EQ(特殊宝藏表::_找特殊宝藏("金币堆"), nullptr) << "plain treasures are not special";

  struct 例 {
    std::string_view 名字, 键;
    double 值;
  };
  // Most values are fractions, 0.05 meaning 5%. The helper cap bonus is a whole count, so 1.0
  // means one more helper.
  for (const 例& e : {例{"云朵", 金币加成, 0.05}, 例{"古代板斧", 敲击加成, 0.05},
                      例{"鹿角化石", 助手上限加成, 1.0}, 例{"鱼", 杂物掉落加成, 0.05},
                      例{"玩具枪", 暴击加成, 0.02}, 例{"白色小羊", 移速加成, 0.04},
                      例{"燃油桶", 宝箱掉落加成, 0.04}}) {
    const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(e.名字);
    ASSERT_TRUE(行) << e.名字;
    EXPECT_EQ(行->加成键, e.键) << e.名字;
    EXPECT_DOUBLE_EQ(行->加成值, e.值) << e.名字;
  }
}

// The two sets have separate roles: a special treasure counts through 已发现 and an interactive one
// through 解密过. A name in the wrong set adds nothing.
TEST(特殊宝藏表, 加成只算发现的特殊宝藏和解密过的交互宝藏) {
  using 集 = 特殊宝藏表::名字集;
  struct 例 {
    const char* 情形;
    集 已发现, 解密过;
    std::string_view 键;
    double 和;
  };
  // In the first case 云朵 gives 0.05 from the found set, while 远古巨肉 and 长长长蛋挞 give 0.04 each from
  // the decrypted set, 0.13 in all. Their presence in the found set as well adds nothing.
  const 例 表例[] = {
      {"云朵、远古巨肉、长长长蛋挞",
       {"云朵", "远古巨肉", "长长长蛋挞"},
       {"远古巨肉", "长长长蛋挞"},
       金币加成,
       0.13},
      {"远古巨肉只是露了面", {"远古巨肉"}, {}, 金币加成, 0},
      {"解密过里的特殊宝藏只算一次", {"云朵"}, {"云朵"}, 金币加成, 0.05},
      {"解密过不让没发现的特殊宝藏生效", {}, {"云朵"}, 金币加成, 0},
      {"解密过里不认识的名字", {}, {"金币", "金币堆"}, 金币加成, 0},
      {"板斧与星星与梯子", {"古代板斧"}, {"坠落星星", "梯子"}, 敲击加成, 0.13},
      {"鹿角化石", {"鹿角化石", "恐龙蛋"}, {}, 助手上限加成, 1.0},
      {"不认识的键", {"云朵"}, {"远古巨肉"}, "没这个键", 0},
  };
  for (const 例& e : 表例)
    EXPECT_NEAR(特殊宝藏表::_特殊加成(e.已发现, e.解密过, e.键), e.和, 1e-12) << e.情形;

  // 云朵 gives the coin sum from the found set, and its second mention among the decrypted is
  // ignored. 蜂蜜 and 筛子 share the sale price key and add up to 0.09. 远古巨肉 is found but not
  // decrypted, so it gives nothing.
  auto 全 = 特殊宝藏表::_算特殊加成({"云朵", "蜂蜜", "远古巨肉"}, {"筛子", "云朵"});
  EXPECT_EQ(全.size(), 2u) << "keys with no sum are left out";
  EXPECT_NEAR(全[std::string(金币加成)], 0.05, 1e-12);
  EXPECT_NEAR(全[std::string(卖价加成)], 0.09, 1e-12);

  const 集 有蛋{"恐龙蛋", "飞船碎片", "史莱姆液"};
  EXPECT_EQ(特殊宝藏表::_数特殊宝藏(有蛋, 恐龙蛋效果), 1);
  EXPECT_TRUE(特殊宝藏表::_有特殊宝藏(有蛋, 科技分支效果));
  EXPECT_TRUE(特殊宝藏表::_有特殊宝藏(有蛋, 友军效果));
  EXPECT_FALSE(特殊宝藏表::_有特殊宝藏(有蛋, 星能苹果效果));
  EXPECT_EQ(特殊宝藏表::_数特殊宝藏(有蛋, ""), 0);
}

TEST(特殊宝藏表, 图鉴宝藏页的项与应有数) {
  auto 开 = 特殊宝藏表::_图鉴宝藏项(true);
  auto 关 = 特殊宝藏表::_图鉴宝藏项(false);
  ASSERT_EQ(开.size(), 27u);
  // Passing false leaves out the three mutation entries. All three are special treasures, which is
  // why the expected special count below also falls by three, from 15 to 12.
  ASSERT_EQ(关.size(), 24u);
  EXPECT_EQ(开.front().名字, "恐龙蛋");
  EXPECT_EQ(开[15].名字, "远古巨肉") << "the interactive ones follow the special ones";
  EXPECT_EQ(开.back().名字, "泡泡");
  EXPECT_EQ(开[0].说明, "一颗壳还带着温度的蛋 —— 不是从哪窝里捡的");
  for (const 图鉴宝藏& 项 : 关) EXPECT_FALSE(是异化图鉴项(项.名字)) << 项.名字;
  EXPECT_EQ(特殊宝藏表::_应有特殊数(true), 15);
  EXPECT_EQ(特殊宝藏表::_应有特殊数(false), 12);
  // Only two of these four names can count: 远古巨肉 is interactive and 石头 is no treasure. With false
  // one of the remaining two goes as well, being a mutation entry.
  const 特殊宝藏表::名字集 见{"恐龙蛋", "史莱姆液", "远古巨肉", "石头"};
  EXPECT_EQ(特殊宝藏表::_已发现特殊数(见, true), 2);
  EXPECT_EQ(特殊宝藏表::_已发现特殊数(见, false), 1);
}

// ---------------------------------------------------------------- on the main screen

class 宝藏测试 : public 主界面测试 {
 protected:
  // Builds a record without a floor, which keeps its default. Left at their defaults, the empty
  // grade and price 0 describe an unappraised treasure.
  static 宝藏记录 记(int64_t 序号, std::string 名字, std::string 成色 = "", int64_t 价 = 0) {
    宝藏记录 r;
    r.序号 = 序号;
    r.名字 = std::move(名字);
    r.成色 = std::move(成色);
    r.价 = 价;
    return r;
  }
};

TEST_F(宝藏测试, 读档过滤记录并重新编号下一件接着编) {
  // Of the eight entries three are dropped: the bare string, the bare number and the unknown name.
  // The five kept are numbered 1 to 5 in file order, so the repeated serials 9 and 3 cannot leave
  // two records with the same number.
  写存档(R"({"层数":4,"宝藏":[
      {"序号":7,"名字":"金杯","成色":"上乘","价":333,"层":2},
      "金币堆", 12,
      {"序号":9,"名字":"不存在","成色":"寻常","价":5,"层":1},
      {"序号":9,"名字":"怀表","成色":"假成色","价":400,"层":0},
      {"名字":"金币堆","成色":"传世","价":-5},
      {"序号":3,"名字":"短刃匕首","成色":"珍奇","价":"900","层":"3"},
      {"序号":3,"名字":"金币堆","成色":"","价":150,"层":2.9}],
    "已发现":["云朵","远古巨肉","石头"],
    "解密过":{"远古巨肉":true,"云朵":true,"金币":true,"石头":true}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  const auto& 宝 = s->_状态.宝藏;
  struct 例 {
    int64_t 序号;
    const char* 名字;
    const char* 成色;
    int64_t 价;
    int 层;
  };
  // Grade and price stand or fall together: an unknown grade, a price of -5 or a price written as
  // text resets both, and a price without a grade is cleared. A floor of 0, a missing one or one
  // written as text becomes 1, and 2.9 is cut to 2.
  const 例 应有[] = {{1, "金杯", "上乘", 333, 2},
                     {2, "怀表", "", 0, 1},
                     // A grade at no price could never be sold: unappraised.
                     {3, "金币堆", "", 0, 1},
                     {4, "短刃匕首", "", 0, 1},
                     {5, "金币堆", "", 0, 2}};
  ASSERT_EQ(宝._宝藏.size(), std::size(应有));
  for (size_t i = 0; i < std::size(应有); ++i) {
    const 宝藏记录& r = 宝._宝藏[i];
    EXPECT_EQ(r.序号, 应有[i].序号);
    EXPECT_EQ(r.名字, 应有[i].名字);
    EXPECT_EQ(r.成色, 应有[i].成色) << 应有[i].名字;
    EXPECT_EQ(r.价, 应有[i].价) << 应有[i].名字;
    EXPECT_EQ(r.层, 应有[i].层) << 应有[i].名字;
  }
  EXPECT_EQ(宝._宝藏序号, 5);
  // Loading keeps the names found in either special table and drops 金币 and 石头. 云朵 stays in the set
  // although it is not interactive; the bonus sum is what ignores it there.
  EXPECT_EQ(宝._解密过, (std::set<std::string, std::less<>>{"云朵", "远古巨肉"}));
  // The sums are there from the load on, a special one counted once.
  EXPECT_NEAR(数值::_特殊加成(s->_状态, 金币加成), 0.09, 1e-12);

  杂物* 物 = s->宝藏->_抛出宝藏(宝藏表::表[0], {360, 600});
  ASSERT_TRUE(物);
  EXPECT_EQ(宝._宝藏.size(), 5u) << "it lies on the field until picked up";
  秒(1);
  ASSERT_TRUE(物->捡起());
  EXPECT_EQ(宝._宝藏.size(), 6u);
  EXPECT_EQ(宝._宝藏.back().序号, 6);
  // The floor recorded is the one being mined, 4 in the save above, not the floor from which the
  // row can drop.
  EXPECT_EQ(宝._宝藏.back().层, 4);
  EXPECT_TRUE(有字(s, "金币堆 · 回仓库里检查"));

  eng::Json o = 存下的();
  ASSERT_TRUE(o["宝藏"].is_array());
  ASSERT_EQ(o["宝藏"].size(), 6u);
  // Compared as text, so the key names and their order in the written record are fixed along with
  // the values.
  EXPECT_EQ(o["宝藏"][0].dump(), R"({"序号":1,"名字":"金杯","成色":"上乘","价":333,"层":2})");
  EXPECT_EQ(o["解密过"], eng::Json::parse(R"({"云朵":true,"远古巨肉":true})"));
}

TEST_F(宝藏测试, 检查一件与一键鉴定) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  auto& 列 = s->_状态.宝藏._宝藏;
  列 = {记(1, "金币堆"), 记(2, "神秘化石", "寻常", 1900), 记(3, "金杯")};
  std::vector<int64_t> 亮出;
  s->事件.亮出宝藏.connect([&](int64_t 号) { 亮出.push_back(号); });
  int 变了 = 0;
  s->事件.宝藏变了.connect([&] { ++变了; });

  // Serial 2 is already appraised and 99 does not exist. Appraising 2 again would redraw its
  // price, so the call has to leave it alone.
  for (int64_t 不动 : {2, 99}) s->宝藏->_on_仓库检查宝藏(不动);
  EXPECT_EQ(变了, 0) << "an appraised or missing record changes nothing";
  EXPECT_EQ(列[1].价, 1900);

  s->宝藏->_on_仓库检查宝藏(1);
  ASSERT_FALSE(列[0].成色.empty());
  EXPECT_GE(列[0].价, 60);
  EXPECT_LE(列[0].价, 220);
  // Grade and price come from one draw and must agree: working the grade out again from the stored
  // price gives the stored grade.
  EXPECT_EQ(宝藏表::_宝藏成色(宝藏表::表[0], 列[0].价).名字, 列[0].成色);
  EXPECT_EQ(亮出, std::vector<int64_t>{1});
  EXPECT_EQ(变了, 1);
  EXPECT_TRUE(s->存档脏());
  EXPECT_TRUE(有字(s, "金币堆 · " + 列[0].成色 + " · " + std::to_string(列[0].价) + " 金币"));
  auto 格 = s->宝藏->_仓库宝藏();
  ASSERT_EQ(格.size(), 3u);
  EXPECT_TRUE(格[0].已检查);
  EXPECT_EQ(格[0].颜色, 宝藏表::_成色颜色(列[0].成色));
  EXPECT_FALSE(格[2].已检查);
  EXPECT_EQ(格[2].颜色, 宝藏表::未检查色);
  EXPECT_EQ(格[2].贴图, "游戏图片/宝藏图片/金杯.png");

  s->宝藏->_on_仓库一键鉴定();
  EXPECT_FALSE(列[2].成色.empty());
  EXPECT_TRUE(有字(s, "鉴定完 1 件 · 共 " + std::to_string(列[2].价) + " 金币"));
  // One frame lets the pending save be written, so a dirty flag seen after the next call could
  // only come from that call.
  帧();
  ASSERT_FALSE(s->存档脏());
  s->宝藏->_on_仓库一键鉴定();
  EXPECT_TRUE(有字(s, "没有待鉴定的宝藏"));
  EXPECT_FALSE(s->存档脏()) << "nothing to appraise: nothing saved";
  // One change from the single appraisal and one from the batch. The batch that found nothing sent
  // no signal.
  EXPECT_EQ(变了, 2);
}

TEST_F(宝藏测试, 卖出按鉴定价直接入账) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  auto& 币 = s->_状态.金币._金币;
  币 = 1000;
  s->_状态.科技.天赋["greed"] = 5;  // coin multipliers do not touch a sale
  s->_状态.科技.已有.insert("appraise");
  auto& 列 = s->_状态.宝藏._宝藏;
  列 = {记(1, "金币堆"), 记(2, "金杯", "不错", 250), 记(3, "怀表", "寻常", 0),
        记(4, "神秘化石", "传世", 5650)};

  // Three reasons to refuse: 1 has no grade, 3 has a grade but a price of 0, and 99 is not in the
  // list.
  for (int64_t 不卖 : {1, 3, 99}) s->宝藏->_on_仓库卖出宝藏(不卖);
  EXPECT_EQ(币, 1000) << "unappraised, priced 0 or missing: nothing sold";
  EXPECT_EQ(列.size(), 4u);

  s->宝藏->_on_仓库卖出宝藏(2);
  EXPECT_EQ(币, 1250);
  // The coin label is read with no frame in between, so the sale itself has to refresh the
  // display.
  EXPECT_EQ(s->金币->部件.金币数值->text(), 数字格式::短(1250));
  EXPECT_TRUE(有字(s, "卖出 金杯 · +250 金币"));
  ASSERT_EQ(列.size(), 3u);

  列.push_back(记(5, "金杯", "上乘", 350));
  s->宝藏->_on_仓库一键卖出();
  EXPECT_EQ(币, 1250 + 5650 + 350);
  // The sum shown is what this sale brought in, 5650 + 350 = 6000, not the new balance of 7250.
  // The junk part stays in the text even at 0 when treasures were sold.
  EXPECT_TRUE(有字(s, "一键卖出 杂物 0 件 · 宝藏 2 件 · +6K 金币"));
  ASSERT_EQ(列.size(), 2u) << "the unappraised and the unpriced stay";
  EXPECT_EQ(列[0].序号, 1);
  EXPECT_EQ(列[1].序号, 3);
  帧();
  s->宝藏->_on_仓库一键卖出();
  EXPECT_FALSE(s->存档脏()) << "nothing to sell: nothing happens";
  EXPECT_EQ(币, 7250);
}

TEST_F(宝藏测试, 地上最多四件金色光晕最老的没捡就消失清场全收走) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  // Raw pointers into the scene, valid only while the thrown items live. Once the oldest has faded
  // out its entry here must not be used again.
  std::vector<杂物*> 扔;
  for (int i = 0; i < 5; ++i)
    扔.push_back(s->宝藏->_抛出宝藏(宝藏表::表[i], {200.0f + 60 * i, 500}));
  for (杂物* 物 : 扔) ASSERT_TRUE(物);
  EXPECT_EQ(扔[4]->颜色(), 宝藏表::宝藏光晕色);
  EXPECT_EQ(扔[4]->名字(), 宝藏表::表[4].名字);
  EXPECT_TRUE(扔[0]->没了()) << "the fifth pushes the oldest out";
  EXPECT_EQ(s->宝藏->地上().size(), 4u);
  EXPECT_FALSE(扔[0]->捡起()) << "it went uncollected";
  // Taken while the item still exists, because the weak handle is the only way to ask about it
  // after it has been freed.
  auto 最老 = 扔[0]->weak<杂物>();
  秒(1);
  EXPECT_FALSE(最老) << "and faded out";
  ASSERT_TRUE(扔[2]->捡起());
  EXPECT_FALSE(扔[2]->捡起()) << "picked up once";
  const auto& 列 = s->_状态.宝藏._宝藏;
  ASSERT_EQ(列.size(), 1u);
  // Serials are given in throwing order, 1 to 5, so the third item keeps 3 although it is the
  // first record. Gaps in the list are normal.
  EXPECT_EQ(列[0].序号, 3) << "the serial given at the throw";
  EXPECT_EQ(列[0].名字, "怀表");

  s->事件.地上掉落收走.emit();  // the field cleared: what lies there is lost
  // The items count as gone as soon as the signal returns. No frame runs in between, so these
  // pointers can still be read.
  for (杂物* 物 : {扔[1], 扔[3], 扔[4]}) EXPECT_TRUE(物->没了());
  EXPECT_EQ(列.size(), 1u);
  // The counter does not fall back for lost items, so the next throw cannot reuse the serial of
  // one that vanished.
  EXPECT_EQ(s->_状态.宝藏._宝藏序号, 5);
}

TEST_F(宝藏测试, 一键卖出连杂物一起按此刻单价) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏 && s->杂物);
  auto& 币 = s->_状态.金币._金币;
  币 = 0;
  s->_状态.杂物._杂物 = {{"烂木板", 3}};
  s->_状态.宝藏._宝藏 = {记(1, "金杯", "不错", 250), 记(2, "怀表")};
  s->_状态.科技.已有.insert("appraise");
  // The unit price is asked from the junk system rather than written as a number, so the test
  // holds when prices are retuned. The check that it is above 0 keeps the sums below from passing
  // trivially.
  const int64_t 单价 = s->杂物->_杂物单价("烂木板");
  ASSERT_GT(单价, 0);
  s->宝藏->_on_仓库一键卖出();
  EXPECT_EQ(币, 3 * 单价 + 250);
  EXPECT_TRUE(s->_状态.杂物._杂物.empty());
  ASSERT_EQ(s->_状态.宝藏._宝藏.size(), 1u);
  EXPECT_TRUE(
      有字(s, "一键卖出 杂物 3 件 · 宝藏 1 件 · +" + 数字格式::短(3 * 单价 + 250) + " 金币"));

  // Only the unappraised 怀表 is left among the treasures, so this sale has no treasure part and the
  // message drops it.
  s->_状态.杂物._杂物 = {{"烂木板", 1}};
  s->宝藏->_on_仓库一键卖出();
  EXPECT_TRUE(有字(s, "一键卖出 杂物 1 件 · +" + 数字格式::短(单价) + " 金币"))
      << "no treasure sold: the junk alone";
}

TEST_F(宝藏测试, 发现特殊宝藏当即生效并提示解密后交互宝藏才算) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏 && s->助手);
  int 科技变了 = 0;
  s->事件.科技变了.connect([&] { ++科技变了; });
  s->图鉴->_记入图鉴("恐龙蛋");
  // 恐龙蛋 carries an effect, not a cap bonus, so the cap stays at 4. The next find, 鹿角化石, is what
  // raises it by one.
  EXPECT_EQ(s->_状态.助手.助手上限, 4);
  EXPECT_TRUE(s->宝藏->_有特殊宝藏(恐龙蛋效果));
  s->图鉴->_记入图鉴("鹿角化石");
  EXPECT_EQ(s->_状态.助手.助手上限, 5) << "the cap follows at once";
  EXPECT_TRUE(有字(s, "找到了 鹿角化石 · 恐龙能多雇一只"));
  EXPECT_FALSE(s->_特效层->find_child("新矿提示", true)) << "no new-ore card for a treasure";
  s->图鉴->_记入图鉴("古代板斧");
  EXPECT_NEAR(数值::_特殊加成(s->_状态, 敲击加成), 0.05, 1e-12);
  // One signal for each of the three special treasures found so far, since their effects and
  // bonuses feed the same values as the tech.
  EXPECT_EQ(科技变了, 3);

  s->图鉴->_记入图鉴("远古巨肉");
  EXPECT_TRUE(有字(s, "找到了 远古巨肉 · 金币 +4%"));
  EXPECT_EQ(数值::_特殊加成(s->_状态, 金币加成), 0) << "revealed, not decrypted";
  s->宝藏->_记下解密("远古巨肉");
  s->宝藏->_记下解密("云朵");  // not an interactive one: no decryption to record
  EXPECT_NEAR(数值::_特殊加成(s->_状态, 金币加成), 0.04, 1e-12);
  EXPECT_EQ(s->_状态.宝藏._解密过.size(), 1u);
  // The three are 恐龙蛋, 鹿角化石 and 古代板斧. 远古巨肉 is found and decrypted, but interactive treasures are
  // left out of this count.
  EXPECT_EQ(s->宝藏->_已发现特殊宝藏数(), 3);
  EXPECT_EQ(s->宝藏->_应有特殊宝藏数(), 15);

  // A rebirth takes the treasures held, never what was found or won.
  s->_状态.宝藏._宝藏 = {记(1, "金杯")};
  s->_状态.宝藏._宝藏序号 = 1;
  s->_重开(保留::长久);
  EXPECT_TRUE(s->_状态.宝藏._宝藏.empty());
  // The serial counter can restart at 0 because the records are cleared with it; keeping old
  // records would let new serials repeat theirs.
  EXPECT_EQ(s->_状态.宝藏._宝藏序号, 0);
  EXPECT_NEAR(数值::_特殊加成(s->_状态, 敲击加成), 0.05, 1e-12);
  EXPECT_NEAR(数值::_特殊加成(s->_状态, 金币加成), 0.04, 1e-12);
  EXPECT_EQ(s->_状态.助手.助手上限, 5);
}

TEST_F(宝藏测试, 掉落看层与掉率) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  EXPECT_DOUBLE_EQ(s->宝藏->_宝藏掉率(), 0.002);
  s->_状态.科技.已有.insert("treasure");
  EXPECT_DOUBLE_EQ(s->宝藏->_宝藏掉率(), 0.005);
  s->图鉴->_记入图鉴("潮汐贝壳");
  // The tech raises the base from 0.002 to 0.005 and the shell adds 0.05 on top, giving 0.055.
  EXPECT_DOUBLE_EQ(s->宝藏->_宝藏掉率(), 0.055);
  int 次 = 4000;
  for (int i = 0; i < 次; ++i) {
    s->宝藏->_撒落宝藏({360, 600});
    // Each drop is picked up at once, so the limit of four on the ground never pushes one out and
    // the record count equals the drop count. About 4000 * 0.055 = 220 are expected.
    for (const auto& w : s->宝藏->地上())
      if (w) w->捡起();
  }
  const auto& 列 = s->_状态.宝藏._宝藏;
  EXPECT_NEAR(列.size() / double(次), 0.055, 0.015);
  for (size_t i = 0; i < 列.size(); ++i) {
    EXPECT_EQ(列[i].名字, "金币堆") << "floor 1 drops only the first row";
    // The serials run without gaps here because no thrown treasure was lost.
    EXPECT_EQ(列[i].序号, static_cast<int64_t>(i) + 1);
  }
}

TEST_F(宝藏测试, 图鉴宝藏页列出二十七项没见过的给剪影和说明) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->_状态.图鉴._图鉴已见.insert({"云朵", "远古巨肉"});
  s->图鉴->_打开图鉴();
  auto* 图鉴 = s->get<图鉴界面>("图鉴界面");
  ASSERT_TRUE(图鉴);
  图鉴->切到页(1);
  秒(1);
  auto 格们 = 图鉴->格子();
  ASSERT_EQ(格们.size(), 27u);
  EXPECT_EQ(s->get<eng::Label>("图鉴界面/面板/顶栏/进度")->text(), "2/27");
  // Cells are found by node name, which remains the treasure's real name even when the label shows
  // ？？？ for one not yet seen.
  auto 字 = [&](std::string_view 名, const char* 子) {
    for (eng::Control* c : 格们)
      if (c->name() == 名) return c->get<eng::Label>(子)->text();
    return std::string("<无>");
  };
  EXPECT_EQ(字("云朵", "名字"), "云朵");
  EXPECT_EQ(字("远古巨肉", "名字"), "远古巨肉");
  EXPECT_EQ(字("燃油桶", "名字"), "？？？");
  // An unseen interactive treasure hides its name but still shows its puzzle text.
  EXPECT_EQ(字("燃油桶", "说明"), "三个杯子 8 / 5 / 3 升，倒来倒去，让其中一杯正好剩 4 升");
  EXPECT_EQ(格们[0]->name(), "恐龙蛋");
  EXPECT_EQ(格们[15]->name(), "远古巨肉");
}

// KD_WRITE_DOCS=1: the treasure page with a few found, drawn by the GPU
// canvas to docs/treasure-page.png.

TEST_F(宝藏测试, DocsPictureOfTheTreasurePage) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->_状态.图鉴._图鉴已见.insert({"恐龙蛋", "云朵", "古代板斧", "潮汐贝壳", "远古巨肉"});
  s->图鉴->_打开图鉴();
  s->get<图鉴界面>("图鉴界面")->切到页(1);
  秒(1.0);
  eng::Image img = 文档画布::画(*tree);
  // The font metrics are global, so they are cleared before the next check: a failing ASSERT
  // returns from the test and would leave them set for later ones.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/treasure-page.png");
}

}  // namespace
