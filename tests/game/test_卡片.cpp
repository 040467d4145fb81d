// Drawer cards and the ore upgrade: prices, the shortfall hint, spending, the
// completing purchase and its fly-out, and scrolls that must not buy.
#include "engine/ui/scroll_container.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/规则/数值.h"

using eng::Vec2;

namespace {
// Drives the ore card on the real main screen and compares the game state, the labels on the card
// and the nodes on the effects layer. A test prepares the state through a callback, a save or
// direct writes, pushes touches, then lets frames or seconds pass so that animations move on. A
// purchase changes coins and level at once, while the flying coins, and for the last level the
// card's own flight, follow later.
class 卡片测试 : public 主界面测试 {
 protected:
  static eng::Control* 矿石卡(游戏主界面* s) { return s->卡片->_卡("矿石数量"); }
  static std::string 价(游戏主界面* s) {
    return 矿石卡(s)->get<eng::Label>("所需金币/名字")->text();
  }
  static size_t 飞的金币(游戏主界面* s) { return s->金币->在飞的金币(); }
};
}  // namespace

TEST_F(卡片测试, UpgradeCostFollowsItsTable) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  struct Case {
    int level;
    int64_t cost;
  } cases[] = {{1, 30}, {2, 40}, {3, 52}, {5, 91}, {10, 365}, {20, 5862}, {29, 71317}};
  for (auto& c : cases) {
    s->_状态.矿石._矿石等级 = c.level;
    EXPECT_EQ(s->矿石->_升级花费(), c.cost) << "level " << c.level;
  }
  // Level 30 is the last, so 29 purchases lead there. Their sum also pins the levels the table
  // above skips.
  int64_t 总 = 0;
  for (int l = 1; l < 30; ++l) {
    s->_状态.矿石._矿石等级 = l;
    总 += s->矿石->_升级花费();
  }
  EXPECT_EQ(总, 294089);
}

TEST_F(卡片测试, ShortOfCoinsWobblesAndSaysHowMuch) {
  // One coin short of the level 1 price of 30, hence the 1 in the hint below.
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.金币._金币 = 29; });
  ASSERT_TRUE(s);
  // Checked before the tap: the price is already tinted while it can't be paid.
  EXPECT_EQ(矿石卡(s)->get<eng::Label>("所需金币/名字")->modulate(),
            (eng::Color{2.0f, 0.9f, 0.85f, 1}));
  点(s->_卡片中心(矿石卡(s)));
  帧();
  EXPECT_EQ(s->_状态.金币._金币, 29);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 1);
  bool 有提示 = false;
  for (eng::Node* c : s->_特效层->children())
    if (auto* l = dynamic_cast<eng::Label*>(c); l && l->text() == "还差 1 金币") 有提示 = true;
  EXPECT_TRUE(有提示);
}

TEST_F(卡片测试, BuyingTakesThePriceAtOnceAndCoinsFlyToTheCard) {
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.金币._金币 = 30; });
  ASSERT_TRUE(s);
  点(s->_卡片中心(矿石卡(s)));
  EXPECT_EQ(s->_状态.金币._金币, 0);
  EXPECT_EQ(s->金币->部件.金币数值->text(), "0");
  EXPECT_EQ(s->_状态.矿石._矿石等级, 2);
  EXPECT_EQ(矿石卡(s)->get<eng::Label>("等级")->text(), "2/30");
  EXPECT_EQ(价(s), "40");
  EXPECT_EQ(飞的金币(s), 4u);
  秒(1.5);
  EXPECT_EQ(飞的金币(s), 0u);
  // With the drawer closed the larger field holds one more rock per level.
  s->抽屉->toggle_menu();
  s->矿场->_刷新石头();
  EXPECT_EQ(s->_状态.矿场._石头数, 4);
}

TEST_F(卡片测试, TheLastLevelFliesOutOnlyWhenItsCoinsArrive) {
  游戏主界面* s = 打开抽屉([](游戏主界面* m) {
    // Level 29 costs 71317, so 100000 pays for the completing purchase.
    m->_状态.矿石._矿石等级 = 29;
    m->_状态.金币._金币 = 100000;
  });
  ASSERT_TRUE(s);
  eng::Control* 卡 = 矿石卡(s);
  点(s->_卡片中心(卡));
  EXPECT_EQ(s->_状态.矿石._矿石等级, 30);
  EXPECT_EQ(s->_状态.卡片._等钱的卡, 卡->name());
  EXPECT_EQ(卡->parent()->name(), "排列") << "waits in place for its coins";
  秒(1.2);  // the spending coins land
  EXPECT_EQ(s->_状态.卡片._等钱的卡, "");
  EXPECT_EQ(卡->parent(), s->_特效层) << "the show runs on the effects layer";
  秒(3.0);
  EXPECT_EQ(卡->parent()->name(), "排列");
  EXPECT_FALSE(卡->visible());
  EXPECT_EQ(s->_状态.卡片._飞走过.count(卡->name()), 1u);
  EXPECT_EQ(卡->custom_minimum_size(), (Vec2{656, 112})) << "restored after the show";
  s->卡片->_刷新矿石卡();
  EXPECT_FALSE(卡->visible()) << "never comes back in this life";
}

TEST_F(卡片测试, LoadedAtTheTopLevelShowsNoCardAndNoShow) {
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.矿石._矿石等级 = 30; });
  ASSERT_TRUE(s);
  EXPECT_FALSE(矿石卡(s)->visible());
  EXPECT_TRUE(s->_状态.卡片._在飞.empty());
}

TEST_F(卡片测试, AScrollStartingOnACardDoesNotBuy) {
  // Enough cards shown for the column to scroll.
  写存档(R"({"金币": 1000, "科技": ["hire", "bomb", "bomb_heavy"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  tree->set_has_touchscreen(true);
  auto* 滚 = s->get<eng::ScrollContainer>("游戏菜单/菜单背景/滚动");
  Vec2 p = s->_卡片中心(矿石卡(s));  // a tap here would buy an ore level
  tree->push_touch(eng::InputType::touch_press, p);
  帧();
  // Twelve moves of 20 px end 240 px up, exactly where the release comes, so lifting the finger
  // adds no movement.
  for (int i = 1; i <= 12; ++i) {
    tree->push_touch(eng::InputType::touch_drag, p + Vec2{0, -20.f * i});
    帧();
  }
  tree->push_touch(eng::InputType::touch_release, p + Vec2{0, -240});
  帧();
  EXPECT_GT(滚->scroll(), 100);
  // 1000 coins would cover the price of 30, so an unchanged purse means the tap was not taken, not
  // that the card was too dear.
  EXPECT_EQ(s->_状态.金币._金币, 1000);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 1);
}
