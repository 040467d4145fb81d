// Slimes, the giant slime, lightning and the hidden dinosaur: their formulas,
// and scenes on the real main screen with fields laid out by hand.
#include <cmath>

#include "engine/services/json.h"
#include "engine/ui/animated_sprite.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/场上/史莱姆.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/史莱姆系统.h"
#include "游戏代码/子系统/彩蛋系统.h"
#include "游戏代码/子系统/雷电系统.h"
#include "游戏代码/场上/彩蛋恐龙.h"

using eng::Vec2;

// Checks the number formulas on their own first, then plays scenes on the main screen. A scene
// usually starts from a written save, replaces the rocks with near-unbreakable ones at chosen
// places, spawns slimes through their system and moves them where the test wants them. Time then
// advances by frames or seconds, and lost hardness, shield, hit points or coins show what
// happened. A test that needs a second game destroys the tree first, and every pointer into the
// old one goes with it.
TEST(史莱姆数值, BountyAndPeriodsFollowTheFloorAndTalents) {
  struct Case {
    int 层;
    bool 猎手;
    int64_t 血, 金币;
  } cases[] = {{1, false, 5, 7},  {15, false, 5, 7},    {16, false, 6, 9},
               {16, true, 4, 14}, {100, false, 11, 19}, {0, true, 3, 12}};
  // The hunting talent takes off 2 hit points and adds 5 coins: floor 16 goes from 6 and 9 to 4
  // and 14.
  for (const Case& c : cases) {
    auto 赏 = 史莱姆数值::普通悬赏(c.层, c.猎手);
    EXPECT_EQ(赏.血, c.血) << "floor " << c.层 << " hunt " << c.猎手;
    EXPECT_EQ(赏.金币, c.金币) << "floor " << c.层 << " hunt " << c.猎手;
  }
  EXPECT_NEAR(史莱姆数值::刷怪间隔(1), 15.6, 0.05);
  EXPECT_NEAR(史莱姆数值::刷怪间隔(50), 9.84, 0.05);
  // The interval shrinks with depth but is the same 6 s on floors 100 and 140.
  EXPECT_DOUBLE_EQ(史莱姆数值::刷怪间隔(100), 6.0);
  EXPECT_DOUBLE_EQ(史莱姆数值::刷怪间隔(140), 6.0);

  // Half a second less per level, 10 - 3 * 0.5 = 8.5, until level 8 reaches the floor of 6 s.
  EXPECT_DOUBLE_EQ(雷电数值::周期(0), 10);
  EXPECT_DOUBLE_EQ(雷电数值::周期(3), 8.5);
  EXPECT_DOUBLE_EQ(雷电数值::周期(8), 6);
  EXPECT_DOUBLE_EQ(雷电数值::周期(20), 6);
  EXPECT_EQ(雷电数值::伤害(0), 25);
  EXPECT_EQ(雷电数值::伤害(20), 125);
  // One more rock for every five levels: 1 + 20 / 5 = 5.
  EXPECT_EQ(雷电数值::连几块(4), 1);
  EXPECT_EQ(雷电数值::连几块(5), 2);
  EXPECT_EQ(雷电数值::连几块(20), 5);
}

namespace {
class 史莱姆测试 : public 主界面测试 {
 protected:
  // A mutated game on that floor, with anything else the save should hold.
  游戏主界面* 异化开局(int 层, const std::string& 另加 = "") {
    // The extra text goes in right before the closing brace, so it must begin with a comma.
    写存档(R"({"异化过": true, "层数": )" + std::to_string(层) + 另加 + "}");
    return 打开();
  }
  static eng::Control* 场(游戏主界面* s) { return s->矿场->部件.矿场; }
  // Exactly these rocks, at these top-lefts, that no strike breaks.
  static std::vector<石头*> 摆石头(游戏主界面* s, std::vector<Vec2> 位置) {
    s->矿场->_清空石头();
    std::vector<石头*> 石们;
    for (Vec2 p : 位置) {
      石头* 石 = s->矿场->_生成一颗石头();
      石->set_position(p);
      // Bites of 3 and bolts of 25 barely dent a million. With the shield at zero, any coat seen
      // later was put on during the test.
      石->硬度 = 石->剩余硬度 = 1'000'000;
      石->护盾 = 0;
      石们.push_back(石);
    }
    return 石们;
  }
  static 史莱姆* 放一只(游戏主界面* s, Vec2 左上) {
    size_t 前 = s->史莱姆->_史莱姆们().size();
    s->史莱姆->_刷史莱姆();
    // The new slime is taken to be the last in the list. If none was added the result is null, so
    // callers assert on it.
    auto 们 = s->史莱姆->_史莱姆们();
    EXPECT_EQ(们.size(), 前 + 1);
    if (们.size() != 前 + 1) return nullptr;
    史莱姆* 它 = 们.back();
    它->出生在(左上);
    return 它;
  }
  // Taken through the global transform, so it is the point to tap even when the control is moved
  // or scaled.
  static Vec2 屏中(const eng::Control* c) { return c->global_transform().apply(c->size() * 0.5f); }
};
}  // namespace

TEST_F(史莱姆测试, SpawnOnlyAfterAMutationAndNeverAFourth) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->史莱姆 && s->史莱姆->_刷怪计时);
  EXPECT_FALSE(s->史莱姆->_刷怪计时->is_stopped()) << "the clock runs before a mutation too";
  // Long enough for two spawns at floor 1's interval of about 15.6 s; the direct calls below then
  // try without the clock.
  秒(40);
  for (int i = 0; i < 5; ++i) s->史莱姆->_刷史莱姆();
  EXPECT_TRUE(s->史莱姆->_史莱姆们().empty());
  EXPECT_TRUE(tree->group("史莱姆").empty());

  tree.reset();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 异化开局(16);
  ASSERT_TRUE(s);
  for (int i = 0; i < 6; ++i) s->史莱姆->_刷史莱姆();
  auto 们 = s->史莱姆->_史莱姆们();
  ASSERT_EQ(们.size(), 3u);
  EXPECT_EQ(们[0]->血上限, 6);
  EXPECT_EQ(们[0]->掉钱, 9);
  EXPECT_DOUBLE_EQ(s->史莱姆->_刷怪计时->wait_time(), 史莱姆数值::刷怪间隔(16));
  // A fourth comes once one of the three is gone.
  们[0]->挨咬(100);
  // Gives the killed slime time to leave the list, so the next spawn brings two back to three.
  秒(1.0);
  s->史莱姆->_刷史莱姆();
  EXPECT_EQ(s->史莱姆->_史莱姆们().size(), 3u);
}

TEST_F(史莱姆测试, TheGiantComesOnceALifeAndNeverAfterItIsKilledEvenAcrossARestart) {
  游戏主界面* s = 异化开局(100);
  ASSERT_TRUE(s);
  auto 们 = s->史莱姆->_史莱姆们();
  ASSERT_EQ(们.size(), 1u) << "the giant waits on floor 100 as soon as the game is loaded";
  史莱姆* 巨 = 们[0];
  EXPECT_TRUE(巨->巨型);
  EXPECT_EQ(巨->血上限, 120);
  EXPECT_EQ(巨->scale(), (Vec2{2, 2}));
  for (int i = 0; i < 4; ++i) s->史莱姆->_刷史莱姆();
  s->事件.楼层变了.emit(100);
  EXPECT_EQ(s->史莱姆->_史莱姆们().size(), 1u) << "no second giant, no ordinary slime down here";

  巨->挨咬(1000);
  帧();
  EXPECT_TRUE(有字(s, "异化之地从此安静了下来"));
  EXPECT_TRUE(s->_状态.史莱姆._巨史莱姆已杀);
  // The kill must already be in the save here, since the restart below has nothing else to learn
  // it from.
  EXPECT_EQ(存下的()["巨史莱姆已杀"], true);

  // A new start reads what was killed before it looks for the giant.
  tree.reset();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  // No save is written this time: the game loads what the first run left behind.
  s = 打开();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->_状态.史莱姆._巨史莱姆已杀);
  s->_重开(保留::长久);
  // Setting the floor directly announces nothing, so the signal is emitted by hand below.
  s->_状态.楼层._层数 = 100;  // back down where it lived
  s->史莱姆->_刷史莱姆();
  s->事件.楼层变了.emit(100);
  EXPECT_TRUE(s->史莱姆->_史莱姆们().empty()) << "killed is for good, a new life included";
}

TEST_F(史莱姆测试, AFullShieldIsNeverCoatedTheSlimeGoesOnToOneThatIsNot) {
  游戏主界面* s = 异化开局(16);
  ASSERT_TRUE(s);
  auto 石们 = 摆石头(s, {{120, 420}, {420, 420}});
  石头 *满 = 石们[0], *空 = 石们[1];
  // This rock is 80 px to the side of the slime, the other 380, so choosing by distance alone
  // would pick the full one.
  满->护盾 = 满->护盾上限;
  史莱姆* 它 = 放一只(s, {40, 440});
  ASSERT_TRUE(它);
  秒(0.1);
  EXPECT_EQ(它->目标(), 空) << "the nearer rock is full";
  秒(12);
  EXPECT_EQ(满->护盾, 满->护盾上限);
  EXPECT_GT(空->护盾, 0) << "the slime reached the other rock and coated it";
  // The shield began at 0, so it must be a whole number of coats.
  EXPECT_EQ(空->护盾 % 史莱姆::粘液量, 0);
}

TEST_F(史莱姆测试, AFriendlySlimeStrikesForThreeAndLeavesAssistantsAlone) {
  // The discovered item in the save is what makes slimes friendly; the hostile test below leaves
  // it out.
  游戏主界面* s = 异化开局(16, R"(, "已发现": ["史莱姆液"], "助手": 1, "助手名字": ["小绿"])");
  ASSERT_TRUE(s && s->助手);
  auto 石们 = 摆石头(s, {{420, 420}});
  助手* 龙 = nullptr;
  for (eng::Node* n : tree->group("助手")) 龙 = dynamic_cast<助手*>(n);
  ASSERT_TRUE(龙);
  龙->set_process(false);  // stands still beside the slime
  龙->set_position({100, 300});
  史莱姆* 它 = 放一只(s, {110, 300});
  ASSERT_TRUE(它);
  EXPECT_TRUE(它->友军);
  int64_t 前 = 石们[0]->剩余硬度;
  秒(10);
  EXPECT_EQ(它->目标(), 石们[0]);
  int64_t 少了 = 前 - 石们[0]->剩余硬度;
  EXPECT_GT(少了, 0);
  EXPECT_EQ(少了 % 史莱姆::啃伤害, 0) << "every bite a strike of 3";
  EXPECT_EQ(石们[0]->护盾, 0) << "a friend coats nothing";
  EXPECT_EQ(龙->减速到, 0) << "and bites no assistant";
}

TEST_F(史莱姆测试, AHostileSlimeSlowsAnAssistantWithinReach) {
  游戏主界面* s = 异化开局(16, R"(, "助手": 1, "助手名字": ["小绿"])");
  ASSERT_TRUE(s);
  摆石头(s, {});  // nothing else to go for
  助手* 龙 = nullptr;
  for (eng::Node* n : tree->group("助手")) 龙 = dynamic_cast<助手*>(n);
  ASSERT_TRUE(龙);
  龙->set_process(false);
  龙->set_position({100, 300});
  史莱姆* 它 = 放一只(s, {150, 300});
  ASSERT_TRUE(它);
  秒(1.0);
  EXPECT_TRUE(它->盯着助手());
  // The field holds the moment the slowing ends, not a duration: more than 4 s must still be left.
  EXPECT_GT(龙->减速到, eng::clock::monotonic_seconds() + 4);
}

TEST_F(史莱姆测试, ARedAssistantHuntsHostileSlimesOnly) {
  for (bool 友 : {false, true}) {
    SCOPED_TRACE(友 ? "friendly" : "hostile");
    tree.reset();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    游戏主界面* s = 异化开局(16, std::string(R"(, "助手": 1, "助手名字": ["小红"])") +
                                     (友 ? R"(, "已发现": ["史莱姆液"])" : ""));
    ASSERT_TRUE(s);
    摆石头(s, {});
    助手* 龙 = nullptr;
    for (eng::Node* n : tree->group("助手")) 龙 = dynamic_cast<助手*>(n);
    ASSERT_TRUE(龙);
    龙->吃苹果();
    // A known bite, so that the first one must cost the slime exactly 2 hit points.
    龙->设置咬伤(2);
    龙->set_position({100, 300});
    史莱姆* 它 = 放一只(s, {400, 300});
    ASSERT_TRUE(它);
    它->set_process(false);  // holds still to be hunted
    // A hostile slime is gone after the long wait below, when the raw pointer may no longer be
    // used.
    eng::Weak<史莱姆> w = 它->weak<史莱姆>();
    // Stops at the first lost hit point, or after 8 s, so that a single bite is measured.
    for (int i = 0; i < 60 * 8 && 它->血 == 它->血上限; ++i) 帧();
    EXPECT_EQ(它->血上限 - 它->血, 友 ? 0 : 2) << "a bite of its bite damage";
    秒(8);
    EXPECT_EQ(!w, !友) << "bitten until it melted, or never";
  }
}

TEST_F(史莱姆测试, ATapRemovesExactlyOneHitPointWhateverThePickaxe) {
  游戏主界面* s = 异化开局(16);
  ASSERT_TRUE(s);
  摆石头(s, {});
  史莱姆* 它 = 放一只(s, {250, 300});
  ASSERT_TRUE(它);
  秒(0.5);
  for (石头* 石 : 石头们(s)) 石->设置镐力(9999, 0);
  int64_t 起 = 它->血;
  Vec2 处 = 屏中(它);
  点(处);
  EXPECT_EQ(它->血, 起 - 1);
  EXPECT_TRUE(它->get<eng::Panel>("血条")->visible());
  秒(0.5);
  int64_t 钱 = s->_状态.金币._金币;
  // Starts at 1 because one hit point is already gone: five more taps for a slime of 6. The place
  // is worked out anew each time, as the slime may have moved.
  for (int i = 1; i < 起; ++i) {
    点(屏中(它));
    秒(0.4);
  }
  EXPECT_TRUE(它->死了);
  秒(3);
  EXPECT_EQ(s->_状态.金币._金币 - 钱, 9) << "its bounty, scattered and credited";
  EXPECT_TRUE(s->史莱姆->_史莱姆们().empty());
}

TEST_F(史莱姆测试, LightningChainsToASecondRockOnlyFromThunderWideFive) {
  for (int 宽 : {4, 5}) {
    SCOPED_TRACE(宽);
    tree.reset();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    游戏主界面* s = 异化开局(16);
    ASSERT_TRUE(s && s->雷电);
    s->_状态.科技.已有.insert("thunder");
    s->_状态.科技.天赋["thunder_wide"] = 宽;
    // Far apart: whichever is struck first, the other is 240 px away at most from it.
    auto 石们 = 摆石头(s, {{100, 300}, {100 + 240, 300}});
    int64_t 满 = 石们[0]->剩余硬度;
    s->雷电->_劈一道雷();
    auto 挨了 = [&] {
      int n = 0;
      // Counts a rock only if it lost exactly one bolt of 25; one struck twice would not match.
      for (石头* 石 : 石们) n += 石->剩余硬度 == 满 - 25;
      return n;
    };
    EXPECT_EQ(挨了(), 1);
    for (int i = 0; i < 6; ++i) 帧();  // 0.1 s
    EXPECT_EQ(挨了(), 1);
    // Nine frames make 0.15 s, so the second bolt has to land between 0.1 and 0.15 s after the
    // first.
    for (int i = 0; i < 3; ++i) 帧();
    EXPECT_EQ(挨了(), 宽 >= 5 ? 2 : 1);
  }
}

TEST_F(史莱姆测试, AChainedBoltSparesARockClearedByAFloorChange) {
  游戏主界面* s = 异化开局(16);
  ASSERT_TRUE(s);
  s->_状态.科技.已有.insert("thunder");
  // Level 20 reaches five rocks, so all three here would be struck if the field stayed.
  s->_状态.科技.天赋["thunder_wide"] = 20;
  auto 石们 = 摆石头(s, {{100, 300}, {200, 300}, {300, 300}});
  int 挨了 = 0, 碎了 = 0;
  // Strikes are counted by signal because the rocks are cleared before the chain goes on and can't
  // be read afterwards.
  for (石头* 石 : 石们) 石->被敲击.connect(s, [&](Vec2, bool) { ++挨了; });
  s->事件.石头碎了.connect(s, [&](const 碎石&) { ++碎了; });
  s->雷电->_劈一道雷();
  // No frame may pass between the bolt and this, or the chain could reach a second rock first.
  s->矿场->_清空石头();
  秒(1);
  EXPECT_EQ(挨了, 1) << "only the first bolt, before the floor changed";
  EXPECT_EQ(碎了, 0);
}

TEST_F(史莱姆测试, TheHiddenDinosaurPaysOnlyForATapInItsBoxWhileItPeeks) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->彩蛋);
  彩蛋恐龙* 龙 = s->彩蛋->部件.恐龙;
  ASSERT_TRUE(龙 && 龙->启用着());
  int 中 = 0;
  龙->被敲中.connect(s, [&](Vec2) { ++中; });
  // Worked out at each call, since the sprite moves as it slides.
  auto 框心 = [&] { return 龙->精灵()->global_position() + Vec2{0, -9}; };
  // While it slides out.
  for (int i = 0; i < 60 * 12 && !龙->露着(); ++i) 帧();
  ASSERT_TRUE(龙->露着());
  ASSERT_FALSE(龙->可点());
  点(框心());
  for (int i = 0; i < 60 && !龙->可点(); ++i) 帧();
  ASSERT_TRUE(龙->可点());
  EXPECT_FALSE(龙->挨打中()) << "the tap while sliding did nothing";
  // Beside its box.
  点(框心() + Vec2{40, 0});
  EXPECT_FALSE(龙->挨打中());
  点(框心());
  EXPECT_TRUE(龙->挨打中());
  点(框心());
  秒(1);
  EXPECT_EQ(中, 1) << "a second tap during the hit does nothing";
  秒(2);
  EXPECT_EQ(s->_状态.金币._金币, 10);

  // After a mutation the background has no cave mouth and no dinosaur.
  s->_状态.转生._异化过 = true;
  // The flag was set directly, so the background has to be changed by hand for it to take effect.
  s->楼层->_换背景();
  EXPECT_FALSE(龙->启用着());
  // Well past the 12 s within which it had to peek earlier.
  秒(30);
  EXPECT_FALSE(龙->露着());
}

// KD_WRITE_DOCS=1: slimes on the rocks of the mutation land and a bolt chaining
// between rocks, drawn by the GPU canvas to docs/slimes.png.
TEST_F(史莱姆测试, DocsPictureOfSlimesAndABolt) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 异化开局(16);
  ASSERT_TRUE(s);
  s->_状态.科技.已有.insert("thunder");
  s->_状态.科技.天赋["thunder_wide"] = 10;
  秒(1.0);
  摆石头(s, {{60, 160}, {250, 220}, {400, 420}, {130, 520}});
  放一只(s, {20, 40});
  放一只(s, {470, 60});
  放一只(s, {260, 640});
  秒(5.0);
  // Two of 6 hit points: wounded, but still alive for the picture.
  s->史莱姆->_史莱姆们()[1]->挨咬(2);
  s->雷电->_劈一道雷();
  // About 0.13 s, so the chain has had time to go beyond the first rock.
  for (int i = 0; i < 8; ++i) 帧();
  eng::Image img = 文档画布::画(*tree);
  // Comes before the assertion, which returns on failure and would skip it.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/slimes.png");
}
