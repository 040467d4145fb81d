// The alien ship: its formulas, its card, a run against a field laid out by
// hand, and the run clock across purchases, tech changes and loading.
#include <set>

#include "engine/services/json.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/场上/外星人.h"
#include "游戏代码/子系统/外星人系统.h"
#include "游戏代码/规则/玩家天赋.h"

using eng::Vec2;

// The rows pin down the formulas and their limits. Power is 15 + 5 × level and the radius 85 + 7 ×
// level, with no upper limit up to level 20. The interval is 32 - 1.6 × level but at least 10:
// level 13 gives 11.2, level 14 would give 9.6 and stays at 10. A negative level counts as 0.
TEST(外星人天赋, FormulasFollowTheirTable) {
  struct Case {
    int 级;
    int 力度;
    double 间隔, 半径;
  } cases[] = {{-3, 15, 32, 85},    {0, 15, 32, 85},   {1, 20, 30.4, 92}, {5, 40, 24, 120},
               {13, 80, 11.2, 176}, {14, 85, 10, 183}, {20, 115, 10, 225}};
  for (const Case& c : cases) {
    EXPECT_EQ(外星人天赋::算力度(c.级), c.力度) << "level " << c.级;
    EXPECT_NEAR(外星人天赋::算间隔(c.级), c.间隔, 1e-9) << "level " << c.级;
    EXPECT_NEAR(外星人天赋::算半径(c.级), c.半径, 1e-9) << "level " << c.级;
  }
}

namespace {
class 外星人测试 : public 主界面测试 {
 protected:
  // Must run before the screen is opened, since that is when the save is read. The text goes in as
  // plain JSON, unsealed. A failed ASSERT leaves only this helper, not the test that called it.
  void 写存档(const std::string& 明文) {
    std::filesystem::create_directories(数据目录);
    ASSERT_TRUE(eng::files::write_all(存档::存档路径(), 明文));
  }
  // The order matters: a change only marks the save, the end of the frame hands it to the writer
  // thread, and the file may be read only after the writer is done.
  eng::Json 存下的() {
    帧();
    存档::等写完();
    return 存档::读(存档::存档路径()).对象;
  }
  static eng::Control* 卡(游戏主界面* s) { return s->卡片->_卡("外星人"); }
  static std::string 字(游戏主界面* s, const char* 路径) {
    return 卡(s)->get<eng::Label>(路径)->text();
  }
  static eng::Control* 场(游戏主界面* s) { return s->矿场->部件.矿场; }
  static int 船数(游戏主界面* s) {
    int n = 0;
    // A ship queued for deletion is still a child of the field until the queue is worked off, so
    // it is left out of the count.
    for (eng::Node* c : 场(s)->children())
      if (dynamic_cast<外星人*>(c) && !c->is_queued_for_deletion()) ++n;
    return n;
  }
  // A field of exactly `n` rocks that no strike breaks, all soft.
  static std::vector<石头*> 摆石头(游戏主界面* s, int n) {
    s->矿场->_清空石头();
    std::vector<石头*> 石们;
    for (int i = 0; i < n; ++i) {
      石头* 石 = s->矿场->_生成一颗石头();
      // 基础硬度 is what decides which rock a ship shoots first, and tests raise it on a chosen rock.
      // The million below only makes the rocks outlast the strikes, so their number stays at n.
      石->基础硬度 = 15;
      石->硬度 = 石->剩余硬度 = 1'000'000;
      石们.push_back(石);
    }
    return 石们;
  }
  // Runs until the ship is gone (or a long while has passed).
  void 等它走(游戏主界面* s) {
    // The limit of 600 frames turns a ship that never leaves into a failed count in the calling
    // test instead of an endless loop.
    for (int i = 0; i < 60 * 10 && 船数(s) > 0; ++i) 帧();
    帧();
  }
};
}  // namespace

TEST_F(外星人测试, TheCardShowsOnlyWithTheTech) {
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && 卡(s));
  EXPECT_FALSE(卡(s)->visible());
  s->_状态.科技.已有.insert("alien");
  // Inserting the tech tells nobody. The card looks at it again only when this event is sent.
  s->事件.科技变了.emit();
  EXPECT_TRUE(卡(s)->visible());
  EXPECT_EQ(字(s, "等级"), "0/1");
  EXPECT_EQ(字(s, "所需金币/名字"), "550");
  EXPECT_EQ(卡(s)->get<eng::Label>("所需金币/名字")->modulate(), (eng::Color{2.0f, 0.9f, 0.85f, 1}))
      << "a new game cannot pay";
}

TEST_F(外星人测试, BuyingSpendsOnceAndTheShipComesThreeSecondsLater) {
  // 600 coins cover the price of 550 once and leave the 50 checked below.
  写存档(R"({"金币": 600, "科技": ["alien"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && 卡(s));
  EXPECT_TRUE(卡(s)->visible());
  EXPECT_TRUE(s->外星人->_外星人计时->is_stopped()) << "not bought: no clock";

  s->卡片->点卡("外星人");
  帧();
  EXPECT_EQ(s->_状态.金币._金币, 50);
  EXPECT_TRUE(s->_状态.外星人._外星人已购买);
  EXPECT_EQ(字(s, "等级"), "1/1");
  EXPECT_FALSE(卡(s)->get<eng::Control>("所需金币")->visible());
  EXPECT_TRUE(有字(s, "外星人很快就到！"));
  EXPECT_TRUE(卡(s)->visible()) << "it waits for its coins";
  EXPECT_NEAR(s->外星人->_外星人计时->time_left(), 3.0, 0.05);
  EXPECT_TRUE(存下的()["外星人"].get<bool>());

  // A second tap on the bought card buys nothing.
  s->卡片->点卡("外星人");
  EXPECT_EQ(s->_状态.金币._金币, 50);
  // The text tells which check refused the tap: the ship is already owned. The 50 coins left would
  // not have paid for a second one either, so the balance alone would not show it.
  EXPECT_TRUE(有字(s, "外星人已经来过了"));

  // The two waits close in on the 3 seconds from both sides: no ship after 2.85, one after 3.05.
  秒(2.85);
  EXPECT_EQ(船数(s), 0);
  秒(0.2);
  EXPECT_EQ(船数(s), 1) << "the first run comes 3 s after buying";
  秒(0.5);
  EXPECT_FALSE(卡(s)->visible()) << "flew away once its coins arrived";
  EXPECT_EQ(s->_状态.卡片._飞走过.count(卡(s)->name()), 1u);
  EXPECT_FALSE(s->_状态.外星人._首趟里);
  EXPECT_DOUBLE_EQ(s->外星人->_外星人计时->wait_time(), 32) << "then every full period";
}

TEST_F(外星人测试, LasersGoHardRocksFirstAndNeverTwiceAtOneRock) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 场(s));
  // Rocks on the field → lasers fired: four at most, none on an empty field.
  struct Case {
    int 石数;
    int 激光;
  } cases[] = {{0, 0}, {1, 1}, {3, 3}, {6, 4}};
  for (const Case& c : cases) {
    std::vector<石头*> 石们 = 摆石头(s, c.石数);
    石头* 硬 = nullptr;
    if (c.石数 > 1) {
      // The hard rock is not the first in the list, so a ship that simply took the rocks in field
      // order would fail.
      硬 = 石们[1];
      硬->基础硬度 = 20;
    }
    外星人* 船 = s->外星人->_放一架外星人();
    ASSERT_TRUE(船);
    std::vector<石头*> 打的;
    // Connected before another frame runs, so no shot is missed. The lambda refers to a local
    // vector, so the ship has to be gone before this round of the loop ends; 等它走 sees to that.
    船->开火.connect([&](石头* 石) { 打的.push_back(石); });
    等它走(s);
    EXPECT_EQ(static_cast<int>(打的.size()), c.激光) << c.石数 << " rocks";
    EXPECT_EQ(std::set<石头*>(打的.begin(), 打的.end()).size(), 打的.size()) << "a rock twice";
    if (硬 && !打的.empty()) {
      EXPECT_EQ(打的[0], 硬) << "the hard rock first";
    }
    EXPECT_EQ(船数(s), 0) << "the ship removed itself";
  }
}

TEST_F(外星人测试, AShipComesFromASideToHoverNearTheTopWithTheTalents) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 场(s));
  // Level 4 gives a power of 15 + 5 × 4 = 35, and level 20 a radius of 85 + 7 × 20 = 225.
  s->_状态.科技.天赋 = {{"alien_power", 4}, {"alien_sweep", 20}};
  float W = 场(s)->size().x;
  const double 飞到 = 外星人::飞入时长 + 0.05;
  // The side and the hover point may differ from ship to ship, so several are looked at and the
  // checks are ranges or depend on the side.
  for (int i = 0; i < 8; ++i) {
    摆石头(s, 0);
    外星人* 船 = s->外星人->_放一架外星人();
    ASSERT_TRUE(船);
    EXPECT_EQ(外星人::节点大小(船), (Vec2{112, 84}));
    EXPECT_TRUE(船->is_in_group("外星人"));
    EXPECT_EQ(船->力度(), 35);
    EXPECT_DOUBLE_EQ(船->半径(), 225);
    Vec2 悬 = 船->悬停点(), 入 = 船->入场点(), 出 = 船->出场点();
    EXPECT_FLOAT_EQ(悬.y, 22);
    EXPECT_GE(悬.x, W / 2 - 110);
    EXPECT_LE(悬.x, W / 2 + 110);
    EXPECT_FLOAT_EQ(入.y, 22 - 90);
    EXPECT_FLOAT_EQ(出.y, 22 + 60);
    // The side is read from the entry point, and the ship leaves by the side it came from: from
    // the left it enters at x = -96 and leaves for -116, from the right it is W + 40 and W + 60.
    bool 从左 = 入.x < 0;
    EXPECT_FLOAT_EQ(入.x, 从左 ? -56 - 40 : W + 40);
    EXPECT_FLOAT_EQ(出.x, 从左 ? -56 - 60 : W + 60);
    秒(飞到);
    eng::Control* 点到 = tree->gui_pick(船->global_rect().center());
    EXPECT_TRUE(点到 && 点到 != 船 && !船->is_ancestor_of(点到)) << "taps go through the ship";
    等它走(s);
  }
}

TEST_F(外星人测试, AStrikeIsNonPlayerAndHitsEveryRockInItsRadius) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 场(s));
  s->_状态.科技.天赋 = {{"alien_power", 4}};  // 35 a strike, radius 85
  std::vector<石头*> 石们 = 摆石头(s, 3);
  石头 *目标 = 石们[0], *旁边 = 石们[1], *远处 = 石们[2];
  // Made the hardest of the three, so that the ship aims at this one and the distances below are
  // measured from the strike's centre.
  目标->基础硬度 = 30;
  目标->set_position({100, 400});
  旁边->set_position({170, 400});  // centres 70 apart
  // 320 across and 220 down from the target, about 388 away and far outside the radius of 85.
  远处->set_position({420, 620});
  int 暴击数 = 0;
  s->事件.暴击.connect([&](Vec2) { ++暴击数; });
  外星人* 船 = s->外星人->_放一架外星人();
  ASSERT_TRUE(船);
  int 开了 = 0;
  船->开火.connect([&](石头*) { ++开了; });
  // Stops in the very frame of the first shot, so that the pause between the beam and its strike
  // can still be observed.
  for (int i = 0; i < 120 && 开了 == 0; ++i) 帧();
  ASSERT_EQ(开了, 1);
  EXPECT_EQ(目标->剩余硬度, 1'000'000) << "the strike lands a moment after the beam";
  秒(0.1);
  EXPECT_EQ(目标->剩余硬度, 1'000'000 - 35);
  EXPECT_EQ(旁边->剩余硬度, 1'000'000 - 35);
  EXPECT_EQ(远处->剩余硬度, 1'000'000);
  EXPECT_EQ(s->_状态.连击._连击, 0) << "no combo from the ship";
  EXPECT_EQ(暴击数, 0);
  等它走(s);
}

TEST_F(外星人测试, AShipTakenOffTheFieldStopsWhereItIs) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 场(s));
  std::vector<石头*> 石们 = 摆石头(s, 4);
  s->_状态.外星人._外星人已购买 = true;
  s->外星人->_刷新外星人();
  外星人* 船 = s->外星人->_放一架外星人();
  ASSERT_TRUE(船);
  int 开了 = 0;
  船->开火.connect([&](石头*) { ++开了; });
  for (int i = 0; i < 120 && 开了 == 0; ++i) 帧();
  ASSERT_EQ(开了, 1);
  // Off the field between a laser and its strike, and before the next one.
  std::unique_ptr<eng::Node> 拿走 = 场(s)->remove_child(船);
  ASSERT_TRUE(拿走);
  秒(3);
  EXPECT_EQ(开了, 1);
  for (石头* 石 : 石们) EXPECT_EQ(石->剩余硬度, 1'000'000);
  拿走.reset();

  // A new life: the ship gone, the clock stopped, the purchase forgotten.
  船 = s->外星人->_放一架外星人();
  ASSERT_TRUE(船);
  船->开火.connect([&](石头*) { ++开了; });
  帧();
  s->_重开(保留::长久);
  EXPECT_EQ(船数(s), 0);
  EXPECT_FALSE(s->_状态.外星人._外星人已购买);
  EXPECT_TRUE(s->外星人->_外星人计时->is_stopped());
  // Longer than the full period of 32 seconds, so a clock left running would have brought a ship
  // by now.
  秒(40);
  EXPECT_EQ(开了, 1);
  EXPECT_EQ(船数(s), 0);
}

TEST_F(外星人测试, ATickWhileTheShipFliesAwayIsSkipped) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 场(s));
  摆石头(s, 2);
  s->_状态.外星人._外星人已购买 = true;
  s->外星人->_刷新外星人();
  s->外星人->_on_外星人到时();
  外星人* 船 = s->外星人->场上的外星人();
  ASSERT_TRUE(船);
  for (int i = 0; i < 600 && !船->飞走中(); ++i) 帧();
  ASSERT_TRUE(船->飞走中());
  // The ship is on its way out but still on the field. The tick is called by hand at that moment
  // and must not place another one beside it.
  s->外星人->_on_外星人到时();
  EXPECT_EQ(船数(s), 1);
  EXPECT_EQ(s->外星人->场上的外星人(), 船);
  等它走(s);
  EXPECT_EQ(船数(s), 0) << "no second ship came after it";
}

TEST_F(外星人测试, ABoughtShipLoadsWithTheFullPeriod) {
  写存档(R"({"外星人": true})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // The file names no tech at all: a bought ship brings its tech with it on loading.
  EXPECT_TRUE(s->_状态.科技.已有.contains("alien"));
  eng::Timer* 计时 = s->外星人->_外星人计时;
  EXPECT_FALSE(计时->is_stopped());
  EXPECT_NEAR(计时->time_left(), 32, 0.1) << "no 3 s first run after loading";
  秒(31.5);
  EXPECT_EQ(船数(s), 0);
  秒(0.7);
  EXPECT_EQ(船数(s), 1);
}

TEST_F(外星人测试, ATechChangeSetsTheNextPeriodWithoutRestartingTheClock) {
  写存档(R"({"外星人": true, "科技": ["alien"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  eng::Timer* 计时 = s->外星人->_外星人计时;
  秒(10);
  double 剩 = 计时->time_left();
  EXPECT_NEAR(剩, 22, 0.1);
  s->_状态.科技.天赋["alien_freq"] = 5;
  s->事件.科技变了.emit();
  EXPECT_DOUBLE_EQ(计时->time_left(), 剩) << "the running round goes on";
  // Level 5 gives 32 - 5 × 1.6 = 24. Only the stored period changes now; the round in progress
  // keeps its 22 seconds or so.
  EXPECT_DOUBLE_EQ(计时->wait_time(), 24);
  秒(剩 + 0.05);
  EXPECT_EQ(船数(s), 1);
  EXPECT_NEAR(计时->time_left(), 24 - 0.05, 0.05) << "the next round takes the new period";
}

// When the ships really come, not only the stored period: 3 s after buying,
// then every full period from that first run on.
TEST_F(外星人测试, ShipsArriveThreeSecondsAfterBuyingThenEveryPeriod) {
  struct Case {
    int 航电;
    std::vector<double> 到;  // seconds after buying, within 80 s
  } cases[] = {{0, {3, 35, 67}}, {5, {3, 27, 51, 75}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.航电);
    // The fixture is set up only once per test, so each case is given its own setup, and the first
    // one's save and screen do not reach the second.
    TearDown();
    SetUp();
    写存档(R"({"金币": 600, "科技": ["alien"], "助手天赋": {"alien_freq": )" +
           std::to_string(c.航电) + "}}");
    游戏主界面* s = 打开抽屉();
    ASSERT_TRUE(s && 卡(s));
    摆石头(s, 2);
    s->卡片->点卡("外星人");
    const double 买时 = tree->time();
    std::vector<double> 到;
    bool 在 = false;
    while (tree->time() - 买时 < 80) {
      帧();
      bool 有 = 船数(s) > 0;
      // Notes the time only in the frame where a ship appears after there was none, so each ship
      // is counted once however long it stays. With a period of 24 they come at 3, 27, 51 and 75;
      // the next, at 99, lies beyond the 80 seconds watched.
      if (有 && !在) 到.push_back(tree->time() - 买时);
      在 = 有;
    }
    ASSERT_EQ(到.size(), c.到.size());
    for (size_t i = 0; i < 到.size(); ++i) EXPECT_NEAR(到[i], c.到[i], 0.05) << "ship " << i;
  }
}
