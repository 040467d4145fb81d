// Floors: the generated table for each vein set, and going down on the main
// screen (the card, the price, clearing and refilling the field, the plate,
// the tint, the completing purchase).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tests/game/主界面测试.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/楼层表.h"
#include "游戏代码/规则/矿石表.h"
#include "游戏代码/规则/科技表.h"

using eng::Color;
using eng::Vec2;
using namespace 楼层表;

namespace {

// Builds the first-life table once and hands out the same one afterwards, so references into it
// stay valid for the whole run. The second argument is the abyss_luck switch, off here.
const std::vector<楼层行>& 首世() {
  static const auto 表 = _生成楼层(矿脉表::矿脉, false);
  return 表;
}

// Mixed colours may differ by rounding, so red, green and blue get a tolerance of 1e-5. Alpha is
// checked against 1 and not against b, because a depth tint has to be opaque.
void 颜色近(Color a, Color b, const std::string& 说明) {
  EXPECT_NEAR(a.r, b.r, 1e-5) << 说明;
  EXPECT_NEAR(a.g, b.g, 1e-5) << 说明;
  EXPECT_NEAR(a.b, b.b, 1e-5) << 说明;
  EXPECT_FLOAT_EQ(a.a, 1) << 说明;
}

}  // namespace

// ---------------------------------------------------------------- the table

TEST(楼层表, TellingRowsOfTheFirstLife) {
  const auto& 表 = 首世();
  ASSERT_EQ(表.size(), 100u);
  struct Case {
    int 层;
    const char* 带;
    int 敲, 币, 石, 预算, 轮;
    double 收益;
    int64_t 路费;
  } cases[] = {
      {1, "地上矿区", 0, 0, 0, 0, 2, 3.92, 0},
      {2, "地上矿区", 0, 0, 0, 3, 2, 8.03, 17},
      {10, "地上矿区", 0, 0, 0, 8, 2, 24.4, 51},
      {25, "中层矿脉", 1, 1, 1, 13, 3, 124.6, 450},
      {50, "熔岩矿脉", 3, 7, 2, 19, 3, 430.1, 2100},
      {75, "陨铁深谷", 5, 19, 4, 23, 5, 1145.1, 12000},
      {100, "地心宝库", 6, 40, 6, 27, 6, 2390.3, 38000},
  };
  for (const Case& c : cases) {
    // Rows count from 0 and floors from 1, so floor 25 is row 24.
    const 楼层行& 行 = 表[static_cast<size_t>(c.层 - 1)];
    std::string 说明 = "floor " + std::to_string(c.层);
    EXPECT_EQ(行.名字, c.带) << 说明;
    EXPECT_EQ(行.敲击加成, c.敲) << 说明;
    EXPECT_EQ(行.金币加成, c.币) << 说明;
    EXPECT_EQ(行.石头加成, c.石) << 说明;
    EXPECT_EQ(_预算等级加成(c.层), c.预算) << 说明;
    EXPECT_EQ(_下潜轮数(c.层), c.轮) << 说明;
    EXPECT_NEAR(_每轮收益(行, c.层), c.收益, 0.05) << 说明;
    EXPECT_EQ(行.花费, c.路费) << 说明;
  }
  // Deeper is never cheaper to reach.
  for (size_t i = 2; i < 表.size(); ++i) EXPECT_GE(表[i].花费, 表[i - 1].花费) << "floor " << i + 1;
}

// The weights are compared as whole lists, so an extra vein or a changed order fails as well as a
// wrong number.
TEST(楼层表, WeightsOfTheTopAndBottomFloors) {
  EXPECT_EQ(*首世()[0].权重,
            (矿权重表{{"石头", 420}, {"粘土矿", 53}, {"沙砾石", 46}, {"砂岩", 77}, {"煤矿", 35}}));
  EXPECT_EQ(*首世()[99].权重,
            (矿权重表{{"红宝石", 5}, {"蓝水晶", 17}, {"金矿", 14}, {"黑金石", 17}}));
  // abyss_luck lifts the abyss kinds by 40 %: 金矿 at its peak, 5 × 1.4.
  auto 运气 = _生成楼层(矿脉表::矿脉, true);
  // Answers 0 for a kind the floor does not have, so a vein that went missing shows up as a wrong
  // weight.
  auto 重 = [](const 楼层行& 行, const std::string& 名) {
    for (auto& [n, w] : *行.权重)
      if (n == 名) return w;
    return 0;
  };
  // Index 83 is floor 84. There 金矿 goes from 50 to 50 × 1.4 = 70, while 蓝水晶 on the same floor
  // keeps its weight, which shows that the luck lifts only certain kinds.
  EXPECT_EQ(重(首世()[83], "金矿"), 50);
  EXPECT_EQ(重(运气[83], "金矿"), 70);
  EXPECT_EQ(重(运气[83], "蓝水晶"), 重(首世()[83], "蓝水晶"));
}

// The row debuts on floor 10, peaks on 20 and is gone on 30. The shape climbs in a straight line
// from 0.35 to 1, then falls in a straight line to 0: floor 15 is halfway up, 0.35 + 0.65 × 0.5 =
// 0.675, and floor 25 is halfway down, 0.5.
TEST(楼层表, VeinShapeEdges) {
  矿脉表::矿脉行 行{"x", 10, 20, 30, 10};
  EXPECT_EQ(_矿脉形状(9, 行), 0);
  EXPECT_DOUBLE_EQ(_矿脉形状(10, 行), 0.35);
  EXPECT_DOUBLE_EQ(_矿脉形状(15, 行), 0.675);
  EXPECT_DOUBLE_EQ(_矿脉形状(20, 行), 1);
  EXPECT_DOUBLE_EQ(_矿脉形状(25, 行), 0.5);
  EXPECT_EQ(_矿脉形状(30, 行), 0) << "gone from the exit floor on";
  // The exit outranks the peak: on a floor that is debut, peak and exit at once the vein is
  // already gone.
  EXPECT_EQ(_矿脉形状(5, {"x", 5, 5, 5, 10}), 0) << "exit at the peak";
  EXPECT_DOUBLE_EQ(_矿脉形状(5, {"x", 5, 8, 6, 10}), 0.35) << "exit before the peak";
}

// Index 1 is floor 2 and index 99 is floor 100. The rebirth set ends up with the same prices as
// the first life at both ends, while the mutation set already asks 21 instead of 17 for floor 2.
TEST(楼层表, OtherVeinSetsPriceTheirFloorsToo) {
  auto 转生 = _生成楼层(矿脉表::矿脉科技, false);
  auto 异化 = _生成楼层(矿脉表::矿脉异化, false);
  EXPECT_EQ(转生[1].花费, 17);
  EXPECT_EQ(转生[99].花费, 38000);
  EXPECT_EQ(异化[1].花费, 21);
}

// Both chances are per mille: the meteor goes from 0.5 ‰ on floor 1 to 60 ‰, or 6 %, on floor 100.
// Residual veins start on floor 3 with 10 ‰ and reach 150 ‰.
TEST(楼层表, RareAndResidualChances) {
  const auto& 表 = 首世();
  for (const 楼层行& 行 : 表) {
    // Stops the test before the lookup of entry 0 could run past an empty list.
    ASSERT_EQ(行.稀有率.size(), 1u);
    EXPECT_EQ(行.稀有率[0].first, "陨石");
  }
  EXPECT_DOUBLE_EQ(表[0].稀有率[0].second, 0.5);
  EXPECT_DOUBLE_EQ(表[99].稀有率[0].second, 60);
  EXPECT_EQ(表[0].余脉率, 0);
  EXPECT_EQ(表[1].余脉率, 0);
  EXPECT_EQ(表[2].余脉率, 10);
  EXPECT_EQ(表[99].余脉率, 150);
}

// A belt spans ten floors, so 10 still belongs to the first and 11 opens the second. Within a belt
// the tint moves a tenth of the way to the next belt per floor, which puts floor 10 at nine
// tenths.
TEST(楼层表, BeltsAndTheirTint) {
  EXPECT_EQ(_矿带名(10), "地上矿区");
  EXPECT_EQ(_矿带名(11), "浅层矿洞");
  EXPECT_EQ(_矿带名(91), "地心宝库");
  颜色近(首世()[0].深度色, 矿带[0].深度色, "floor 1");
  颜色近(首世()[9].深度色, 矿带[0].深度色.lerp(矿带[1].深度色, 0.9f), "floor 10: 90 % to belt 1");
  颜色近(首世()[10].深度色, 矿带[1].深度色, "floor 11");
  颜色近(首世()[99].深度色, 矿带[9].深度色, "the last belt mixes with itself");
}

// Prices round up to two significant digits, and to whole coins below 100: 1001 becomes 1100 and
// 10.5 becomes 11, while 1000 stays as it is. Zero and NaN both come out as 1.
TEST(楼层表, PriceRounding) {
  struct Case {
    double 值;
    int64_t 价;
  } cases[] = {{1000, 1000}, {1001, 1100}, {9.2, 10},   {0.3, 1},         {0, 1},
               {10, 10},     {10.5, 11},   {99.1, 100}, {123456, 130000}, {NAN, 1}};
  for (const Case& c : cases) EXPECT_EQ(_取整价(c.值), c.价) << c.值;
}

// The debut is looked up in the generated table, so it depends on the vein set: 金矿 appears on
// floor 66 in the first life and on 60 after a rebirth. A rare kind such as 陨石 counts too, and 0
// means the kind is on no floor.
TEST(楼层表, DebutFloorsFollowTheVeins) {
  auto 转生 = _生成楼层(矿脉表::矿脉科技, false);
  EXPECT_EQ(矿石表::_矿种登场层("金矿", 首世()), 66);
  EXPECT_EQ(矿石表::_矿种登场层("金矿", 转生), 60);
  EXPECT_EQ(矿石表::_矿种登场层("陨石", 首世()), 1);
  EXPECT_EQ(矿石表::_矿种登场层("奇异矿", 首世()), 0) << "not a first-life vein";
  for (const auto& 行 : 矿脉表::矿脉)
    EXPECT_EQ(矿石表::_矿种登场层(行.名字, 首世()), 行.登场) << 行.名字;
}

// ---------------------------------------------------------------- on screen

namespace {
class 楼层测试 : public 主界面测试 {
 protected:
  // Looks up the card that sells the next floor.
  static eng::Control* 卡(游戏主界面* s) { return s->卡片->_卡("下一层"); }
  // The column scrolls the card into view first, as a player would.
  void 点卡(游戏主界面* s, eng::Control* k) {
    s->抽屉->部件.滚动->set_scroll(static_cast<int>(k->position().y));
    // A frame runs between scrolling and reading the card's centre, so that the tap aims at where
    // the card is now.
    帧();
    点(s->_卡片中心(k));
  }
  static std::string 状态字(游戏主界面* s) { return 卡(s)->get<eng::Label>("等级")->text(); }
  static eng::Label* 价字(游戏主界面* s) { return 卡(s)->get<eng::Label>("所需金币/名字"); }
  // Coins are set after start-up, which loads them.
  static void 给钱(游戏主界面* s, int64_t 数) {
    // Writing the balance directly tells nobody, so the cards have to be refreshed by hand before
    // their prices and states are read.
    s->_状态.金币._金币 = 数;
    s->卡片->_刷新矿石卡();
  }
  // Counts every rock node under the field, including cleared ones that are still fading out.
  static int 场上石头节点(游戏主界面* s) {
    int n = 0;
    for (eng::Node* c : s->矿场->部件.矿场->children()) n += dynamic_cast<石头*>(c) != nullptr;
    return n;
  }
};
}  // namespace

TEST_F(楼层测试, ANewScreenHasTheFirstLifeFloorsAndSellsFloorTwo) {
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->_状态.楼层.楼层表.size(), 100u);
  // Index 65 is floor 66, and the newest vein stands last in the weight list.
  EXPECT_EQ(s->_状态.楼层.楼层表[65].权重->back().first, "金矿") << "金矿 debuts on floor 66";
  EXPECT_EQ(s->楼层->部件.层数文字->text(), "第1层");
  EXPECT_EQ(状态字(s), "1/100");
  EXPECT_TRUE(价字(s)->parent()->visible());
  EXPECT_EQ(价字(s)->text(), "17");
  // This reddish tint marks a price the player cannot pay; an affordable one is plain white.
  EXPECT_EQ(价字(s)->modulate(), (Color{2.0f, 0.9f, 0.85f, 1}));
  s->_状态.科技.已有.insert("deep");
  EXPECT_EQ(s->楼层->_下一层花费(), 12) << "floor of 17 × 0.75";
}

TEST_F(楼层测试, ShortOfCoinsOnlyHints) {
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  给钱(s, 5);
  // Keeps the rocks' pointers, so that the comparison at the end proves they are the same nodes
  // and not just equally many.
  auto 石们 = 石头们(s);
  点卡(s, 卡(s));
  帧();
  EXPECT_EQ(s->_状态.楼层._层数, 1);
  EXPECT_EQ(s->_状态.金币._金币, 5);
  // The hint names the missing part of the price: 17 − 5 = 12.
  EXPECT_TRUE(有字(s, "还差 12 金币"));
  EXPECT_EQ(石头们(s), 石们) << "the field is left alone";
}

TEST_F(楼层测试, BuyingAFloorClearsAndRefillsTheField) {
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  给钱(s, 20);
  // A running combo is needed to see that going down resets it when no_break is not owned.
  s->_状态.连击._连击 = 7;
  // These pointers may be followed only while the old rocks fade. Once the 1.5 seconds below have
  // passed the nodes are gone.
  auto 旧石 = 石头们(s);
  ASSERT_FALSE(旧石.empty());
  点卡(s, 卡(s));
  EXPECT_EQ(s->_状态.楼层._层数, 2);
  // Floor 2 costs 17, which leaves 20 − 17 = 3.
  EXPECT_EQ(s->_状态.金币._金币, 3);
  EXPECT_EQ(s->金币->部件.金币数值->text(), "3");
  EXPECT_EQ(s->楼层->部件.层数文字->text(), "第2层");
  EXPECT_EQ(状态字(s), "2/100");
  EXPECT_EQ(价字(s)->text(), "20");
  EXPECT_EQ(s->_状态.连击._连击, 0);
  EXPECT_TRUE(有字(s, "第 2 层 · 地上矿区"));
  // The new rocks are all new; the old ones fade without breaking.
  auto 新石 = 石头们(s);
  EXPECT_EQ(s->_状态.矿场._石头数, 数值::_当前石头数量(s->_状态));
  EXPECT_EQ(static_cast<int>(新石.size()), s->_状态.矿场._石头数);
  for (石头* 石 : 新石) EXPECT_EQ(std::count(旧石.begin(), 旧石.end(), 石), 0);
  EXPECT_FALSE(旧石[0]->已碎());
  // A fading rock must not catch taps meant for the new ones.
  EXPECT_EQ(旧石[0]->mouse_filter(), eng::MouseFilter::ignore);
  // The tint starts in the dark of the shaft.
  EXPECT_LT(s->_背景->modulate().r, 0.2f);
  秒(1.5);
  EXPECT_EQ(场上石头节点(s), s->_状态.矿场._石头数) << "the cleared rocks are gone";
  EXPECT_EQ(s->_状态.金币._金币, 3) << "cleared rocks pay nothing";
  颜色近(s->_背景->modulate(), s->_状态.楼层.楼层表[1].深度色, "depth tint of floor 2");
}

TEST_F(楼层测试, NoBreakCarriesTheCombo) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->_状态.科技.已有.insert("no_break");
  auto* 计时 = s->get<eng::Timer>("连击系统/连击计时");
  ASSERT_TRUE(计时);
  s->_状态.连击._连击 = 7;
  计时->start(1.0);
  // Sets the floor by hand and calls the entry step alone, so no coins or card are involved.
  s->_状态.楼层._层数 = 5;
  s->楼层->_进入新层();
  EXPECT_EQ(s->_状态.连击._连击, 7);
  // The one-second countdown started above has to be halted along with keeping the 7.
  EXPECT_TRUE(计时->is_stopped());
}

TEST_F(楼层测试, TheFloorsBonusesReachTheStats) {
  // The floor is set in the callback so that the opening itself works out the bonuses from it.
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.楼层._层数 = 100; });
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.楼层.敲击加成, 6);
  EXPECT_EQ(s->_状态.楼层.金币加成, 40);
  EXPECT_EQ(s->_状态.楼层.石头加成, 6);
  EXPECT_EQ(s->楼层->部件.层数文字->text(), "第100层");
  for (石头* 石 : 石头们(s)) {
    const 矿石表::矿种* 种 = 矿石表::_找矿种(石->矿种名);
    ASSERT_TRUE(种);
    // Whatever kind was rolled, floor 100 adds the same 30 to its base hardness.
    EXPECT_EQ(石->硬度, 种->硬度 + 30) << 石->矿种名;
  }
}

TEST_F(楼层测试, RollsFollowTheFloor) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // Changes only the floor number and draws kinds directly, leaving the rocks on the field alone.
  auto 掷 = [&](int 层) {
    s->_状态.楼层._层数 = 层;
    std::map<std::string, int> 次;
    for (int i = 0; i < 4000; ++i) ++次[std::string(s->矿场->_随机矿种().名字)];
    return 次;
  };
  // Floor 1: its own five kinds and the odd meteor, no residue.
  auto 一 = 掷(1);
  std::set<std::string> 一层{"石头", "粘土矿", "沙砾石", "砂岩", "煤矿", "陨石"};
  for (auto& [名, n] : 一) EXPECT_TRUE(一层.count(名)) << 名;
  // Floor 100: meteors at 6 %, and residual veins (15 %) of kinds long gone.
  auto 百 = 掷(100);
  // 6 % of 4000 rolls is about 240. The bounds lie several standard deviations away, so chance
  // alone should not fail the test.
  EXPECT_GT(百["陨石"], 150);
  EXPECT_LT(百["陨石"], 350);
  std::set<std::string> 本层{"红宝石", "蓝水晶", "金矿", "黑金石", "陨石"};
  int 余脉 = 0;
  for (auto& [名, n] : 百) {
    if (!本层.count(名)) 余脉 += n;
    EXPECT_NE(名, "奇异矿") << "not a first-life kind";
  }
  // 15 % of 4000 rolls is about 600, or some 560 if meteors are taken out first; the bounds allow
  // for either.
  EXPECT_GT(余脉, 400);
  EXPECT_LT(余脉, 750);
}

// The fortune talent adds its per mille (times the talent resonance) to the
// rare roll: twenty seeds of 32 rocks on floor 1, where the meteor alone is
// 0.5 ‰.
TEST_F(楼层测试, FortuneRaisesTheRareRoll) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // Expected meteors in 640 rolls: 0.5 ‰ gives 0.3, 0.5 + 30 × 1.2 = 36.5 ‰ gives about 23, and
  // 0.5 + 30 × 2 = 60.5 ‰ gives about 39. The bounds leave room around each.
  struct Case {
    const char* 名;
    科技表::等级表 天赋;
    int 至少, 至多;  // meteors out of 640 rolls
  } cases[] = {
      {"no fortune", {}, 0, 3},
      {"fortune 20: +30 ‰ × 1.2", {{"fortune", 20}}, 12, 36},
      {"all five player talents at 20: +30 ‰ × 2",
       {{"fortune", 20}, {"tempo", 20}, {"greed", 20}, {"junkprice", 20}, {"cherry", 20}},
       24,
       56},
  };
  for (const Case& c : cases) {
    s->_状态.科技.天赋 = c.天赋;
    int 陨石 = 0;
    for (uint64_t 种子 = 1; 种子 <= 20; ++种子) {
      // Fixed seeds make the counts repeat from run to run.
      eng::rng().seed_with(种子);
      for (int i = 0; i < 32; ++i) 陨石 += s->矿场->_随机矿种().名字 == "陨石";
    }
    std::printf("%s: %d meteors in 640 rolls\n", c.名, 陨石);
    EXPECT_GE(陨石, c.至少) << c.名;
    EXPECT_LE(陨石, c.至多) << c.名;
  }
}

TEST_F(楼层测试, FloorOneHundredCompletesTheCard) {
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.楼层._层数 = 99; });
  ASSERT_TRUE(s);
  给钱(s, 100000);
  // The same node is followed through the whole flight, during which it changes parents.
  eng::Control* k = 卡(s);
  EXPECT_EQ(状态字(s), "99/100");
  EXPECT_EQ(价字(s)->text(), 数字格式::短(s->_状态.楼层.楼层表[99].花费));
  点卡(s, k);
  EXPECT_EQ(s->_状态.楼层._层数, 100);
  EXPECT_EQ(s->_状态.金币._金币, 100000 - 38000);
  EXPECT_EQ(状态字(s), "100/100");
  EXPECT_FALSE(价字(s)->parent()->visible());
  EXPECT_EQ(s->_状态.卡片._等钱的卡, "下一层");
  EXPECT_EQ(k->parent()->name(), "排列") << "waits in place for its coins";
  秒(1.2);
  EXPECT_EQ(k->parent(), s->_特效层) << "flies once the coins are in";
  秒(3.0);
  EXPECT_FALSE(k->visible());
  EXPECT_EQ(s->_状态.卡片._飞走过.count("下一层"), 1u);
  // A refresh normally decides which cards show, so it must respect the record of cards that have
  // flown away.
  s->卡片->_刷新矿石卡();
  EXPECT_FALSE(k->visible()) << "never comes back";
  // Nothing deeper to buy.
  s->楼层->_尝试下一层();
  EXPECT_EQ(s->_状态.楼层._层数, 100);
  EXPECT_EQ(s->_状态.金币._金币, 100000 - 38000);
  EXPECT_TRUE(有字(s, "已经挖到最深处了"));
}

// Unlike buying floor 100, loading there hides the card at once, with no flight to wait for.
TEST_F(楼层测试, LoadedOnTheLastFloorShowsNoCard) {
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.楼层._层数 = 100; });
  ASSERT_TRUE(s);
  EXPECT_FALSE(卡(s)->visible());
  EXPECT_TRUE(s->_状态.卡片._在飞.empty());
}

TEST_F(楼层测试, TheCardBouncesWhenItBecomesAffordable) {
  // Affordable on the very first refresh (at start-up): no bounce.
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.金币._金币 = 100; });
  ASSERT_TRUE(s);
  帧();
  EXPECT_EQ(卡(s)->scale(), (Vec2{1, 1}));
  s->_状态.金币._金币 = 0;
  s->卡片->_刷新矿石卡();
  帧();
  EXPECT_EQ(卡(s)->scale(), (Vec2{1, 1})) << "turning unaffordable does not bounce";
  // Exactly the price of floor 2, so having just enough counts as affordable. The bounce needs
  // this change from too few coins to enough.
  s->_状态.金币._金币 = 17;
  s->卡片->_刷新矿石卡();
  帧(2);
  EXPECT_GT(卡(s)->scale().x, 1.01f);
  EXPECT_EQ(价字(s)->modulate(), (Color{1, 1, 1, 1}));
}

TEST_F(楼层测试, TheBackgroundFollowsRebirthAndMutation) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto* 背景 = dynamic_cast<eng::TextureRect*>(s->_背景);
  auto* 盖 = s->get<eng::Control>("洞口遮蔽");
  ASSERT_TRUE(背景 && 盖 && 背景->texture());
  s->楼层->_换背景();
  EXPECT_NE(背景->texture()->path().find("地上矿区.jpg"), std::string::npos);
  s->_状态.转生._转生次数 = 1;
  // Changing the rebirth count does not rebuild the table, so it is generated again before the
  // background and the debut floor are checked.
  s->_状态.楼层.楼层表 = s->楼层->_生成楼层();
  s->楼层->_换背景();
  EXPECT_NE(背景->texture()->path().find("科技矿区.png"), std::string::npos);
  EXPECT_TRUE(盖->visible()) << "the cave mouth stays until a mutation";
  EXPECT_EQ(背景->z_index(), -3000);
  EXPECT_EQ(矿石表::_矿种登场层("金矿", s->_状态.楼层.楼层表), 60);
}
