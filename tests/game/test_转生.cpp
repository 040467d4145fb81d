// Rebirth: the core card, the window, and a new life made in one step and
// written in one save.
#include <functional>

#include "engine/services/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/场上/外星人.h"
#include "游戏代码/场上/彩蛋恐龙.h"
#include "游戏代码/场上/木头宝箱.h"
#include "游戏代码/场上/炸弹.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/史莱姆系统.h"
#include "游戏代码/子系统/外星人系统.h"
#include "游戏代码/子系统/宝箱系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/彩蛋系统.h"
#include "游戏代码/子系统/炸弹系统.h"
#include "游戏代码/子系统/雷电系统.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/界面/异化窗.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/子系统/转生系统.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/界面/转生确认窗.h"
#include "游戏代码/界面/科技界面.h"
#include "游戏代码/规则/宝箱种类表.h"
#include "游戏代码/规则/楼层表.h"
#include "游戏代码/规则/矿石表.h"
#include "游戏代码/规则/矿脉表.h"

namespace {
// The tests below use this fixture to start the main screen from a written save, tap cards or
// windows, then read the live state and the saved JSON. The helpers it adds find the core card,
// read its labels, tap a control by its drawn rectangle and pull integers out of a save.
class 转生测试 : public 主界面测试 {
 protected:
  static eng::Control* 卡(游戏主界面* s) { return s->卡片->_卡("科技核心"); }
  static std::string 卡字(游戏主界面* s, const char* 路径) {
    return 卡(s)->get<eng::Label>(路径)->text();
  }
  // A tap on the window's part, where it is drawn.
  void 点部件(eng::Control* c) {
    // A fatal assertion in a void helper leaves just the helper, so the calling test runs on after
    // a null control and fails there without a crash here.
    ASSERT_TRUE(c);
    点(c->global_rect().center());
  }
  // The -1 fallback keeps a missing or unreadable key apart from a saved 0, so a check for 0 also
  // proves that the key was written.
  static int64_t 整(const eng::Json& o, const char* 键) {
    return eng::json::to_integer(eng::json::find(o, 键), -1);
  }
};

// Pins the switch at 10000 and the rounding to whole units: 15000 is 1.5 and reads as 2, while
// 9999 stays in plain digits.
TEST(转生确认窗测试, MoneyFormIsWholeWanFromTenThousand) {
  struct 例 {
    int64_t 价;
    const char* 字;
  } 例们[] = {{400000, "40 万"}, {500000, "50 万"}, {15000, "2 万"},
              {10000, "1 万"},   {9999, "9999"},    {0, "0"}};
  for (const 例& c : 例们) EXPECT_EQ(转生确认窗::钱数(c.价), c.字) << c.价;
}

// Walks the whole path once: the first tap turns coins into a core, the second opens the window,
// and the window's button swaps the old life for a new one. Each stage is checked on the labels,
// in the live state and in the save.
TEST_F(转生测试, ACoreIsBoughtThenTheWindowStartsANewLifeWrittenInOneSave) {
  // The save holds something for the rebirth to clear, such as floors, techs, a helper, an alien,
  // items and scraps, beside the discoveries and the crushed-ore count that must survive it.
  写存档(R"({"金币": 400000, "层数": 37, "矿石等级": 12, "科技树": true,
      "科技": ["hire", "alien"], "助手": 1, "助手名字": ["阿甲"], "外星人": true,
      "道具": {"普通炸弹": 2}, "杂物": {"破布": 3}, "已发现": ["石头", "金矿"],
      "设置": {"碎矿": 4321}})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && s->转生 && 卡(s));
  EXPECT_EQ(卡字(s, "等级"), "0/1");
  EXPECT_EQ(卡字(s, "所需金币/名字"), "400K");

  s->卡片->点卡("科技核心");  // exactly the price: a core, nothing left
  EXPECT_EQ(s->_状态.金币._金币, 0);
  EXPECT_EQ(s->_状态.转生._核心数, 1);
  // Long enough for a card that does fly out after its purchase to be gone, so a card still
  // visible here has really stayed.
  秒(2);
  EXPECT_TRUE(卡(s)->visible()) << "the core card never flies out";
  EXPECT_EQ(卡字(s, "等级"), "1/1");
  EXPECT_EQ(卡字(s, "所需金币/名字"), "可转生");
  EXPECT_EQ(整(存下的(), "核心"), 1);

  s->卡片->点卡("科技核心");
  转生确认窗* 窗 = s->转生->窗();
  ASSERT_TRUE(窗);
  // The second tap comes while the window is open; comparing pointers shows that the same window
  // is kept, not replaced by a fresh one.
  s->卡片->点卡("科技核心");
  EXPECT_EQ(s->转生->窗(), 窗) << "one window at a time";
  EXPECT_EQ(窗->标题()->text(), "转 生");
  EXPECT_FALSE(窗->转生钮()->disabled());
  EXPECT_NE(窗->说明()->text().find("（它卖 40 万）"), std::string::npos);
  EXPECT_TRUE(窗->说明()->text().ends_with("已经转生 0 次"));

  // A copy by value, taken before the button is pressed. A reference would change along with the
  // live state and make the later comparisons compare the new life with itself.
  const auto 长久前 = s->_状态;
  秒(2);
  点部件(窗->转生钮());
  // This one is a reference on purpose: it reads the live state as it stands after the rebirth.
  const 游戏状态& 新 = s->_状态;
  // The new life, whole, in the frame's one save.
  eng::Json 存 = 存下的();
  // The save is checked before more time is run, so a new life that reached the disk only in part,
  // or a little later, would show up here.
  EXPECT_EQ(整(存, "转生"), 1);
  EXPECT_EQ(整(存, "核心"), 0);
  EXPECT_EQ(整(存, "层数"), 1);
  EXPECT_EQ(整(存, "金币"), 0);
  EXPECT_EQ(整(存, "矿石等级"), 1);
  EXPECT_EQ(新.转生._转生次数, 1);
  EXPECT_EQ(新.转生._核心数, 0);
  EXPECT_EQ(新.楼层._层数, 1);
  EXPECT_FALSE(新.科技._科技树已解锁);
  EXPECT_EQ(新.助手._助手数, 0);
  EXPECT_FALSE(新.外星人._外星人已购买);
  EXPECT_TRUE(新.道具._道具.empty());
  EXPECT_TRUE(新.杂物._杂物.empty());
  // Cards that had flown away are remembered in this set; once it is empty the tech-tree card can
  // be shown again, as checked further down.
  EXPECT_TRUE(新.卡片._飞走过.empty());
  // What lasts stays.
  EXPECT_EQ(新.图鉴._图鉴已见, 长久前.图鉴._图鉴已见);
  EXPECT_EQ(新.矿场._累计碎矿, 长久前.矿场._累计碎矿);
  EXPECT_TRUE(有字(s, "转生完成 · 科技矿区"));
  帧(2);
  EXPECT_FALSE(s->转生->窗()) << "the window closes after the rebirth";
  EXPECT_TRUE(s->卡片->_卡("科技树")->visible()) << "the tech-tree card is back";
  auto* 锁 = s->get<eng::Control>("游戏菜单/菜单背景/科技按钮/科技锁");
  ASSERT_TRUE(锁);
  EXPECT_TRUE(锁->visible()) << "the tech button is locked again";
  EXPECT_FALSE(s->卡片->_卡("外星人")->visible());
  EXPECT_EQ(卡字(s, "等级"), "0/1");
}

// The coins cover one core with 50000 over (450000 − 400000), so the first tap must buy and not
// open a window, and the second must open the window although coins are left.
TEST_F(转生测试, AtEveryCountTheCoreCardBuysACoreFirstAndTheWindowCanAlwaysAct) {
  // At a count of 2 too: a tap with enough coins buys a core and the next
  // opens a window whose button works.
  for (int 次数 : {0, 1, 2, 3}) {
    SCOPED_TRACE(次数);
    写存档(R"({"金币": 450000, "转生": )" + std::to_string(次数) + R"(, "异化过": true})");
    游戏主界面* s = 打开抽屉();
    ASSERT_TRUE(s);
    s->卡片->点卡("科技核心");
    EXPECT_FALSE(s->转生->窗());
    EXPECT_EQ(s->_状态.转生._核心数, 1);
    EXPECT_EQ(s->_状态.金币._金币, 50000);
    s->卡片->点卡("科技核心");
    ASSERT_TRUE(s->转生->窗());
    EXPECT_FALSE(s->转生->窗()->转生钮()->disabled());
    EXPECT_TRUE(
        s->转生->窗()->说明()->text().ends_with("已经转生 " + std::to_string(次数) + " 次"));
    // Emits the window's signal directly, skipping the button; that the button is enabled has been
    // checked just above.
    s->转生->窗()->要转生.emit();
    EXPECT_EQ(s->_状态.转生._转生次数, 次数 + 1);
    EXPECT_EQ(s->_状态.金币._金币, 0) << "leftover coins are thrown away";
    // A mutated player stays mutated, and is told where the new life is.
    EXPECT_TRUE(有字(s, s->_已异化() ? "转生完成 · 异化之地" : "转生完成 · 科技矿区"));
    // Drops the screen and lets two frames pass, so that the next row starts from its own save.
    // The pointer s must not be used after this.
    tree->change_scene(nullptr);
    帧(2);
  }
}

// One coin short of 400000, so the message must name a gap of exactly 1. After that the inner
// calls are made directly, since the card's own check would stop a tap before it reached them.
TEST_F(转生测试, ShortCoinsOrNoCoreChangeNothingAndTheWindowCancels) {
  写存档(R"({"金币": 399999, "层数": 5})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  s->卡片->点卡("科技核心");
  EXPECT_EQ(s->_状态.金币._金币, 399999);
  EXPECT_EQ(s->_状态.转生._核心数, 0);
  EXPECT_TRUE(有字(s, "还差 1 金币"));
  EXPECT_FALSE(s->转生->窗());

  // Asked anyway, a window without a core says so and cannot act.
  s->转生->_开转生();
  转生确认窗* 窗 = s->转生->窗();
  ASSERT_TRUE(窗);
  EXPECT_TRUE(窗->转生钮()->disabled());
  EXPECT_EQ(窗->转生钮()->text(), "得先买科技核心");
  // Bypasses the disabled button: the rebirth itself must also refuse when no core is held,
  // leaving the floor at 5 and the count at 0.
  s->转生->_转生();
  EXPECT_TRUE(有字(s, "得先买一个科技核心"));
  EXPECT_EQ(s->_状态.楼层._层数, 5);
  EXPECT_EQ(s->_状态.转生._转生次数, 0);
  点部件(窗->再想想钮());
  EXPECT_FALSE(s->转生->窗());

  // A press on the mask is a cancel too.
  s->转生->_开转生();
  ASSERT_TRUE(s->转生->窗());
  // Press and release are both queued before the one frame that handles them, at a point outside
  // the window's panel.
  tree->push_input(eng::InputEvent::mouse(true, {20, 40}));
  tree->push_input(eng::InputEvent::mouse(false, {20, 40}));
  帧();
  EXPECT_FALSE(s->转生->窗());
}

// The card needs at least one rebirth and no mutation yet. Where it would show, the expected value
// is the build's own switch, so the table also holds in a build that leaves the mutated land out.
TEST_F(转生测试, TheMutationCardShowsFromTheFirstRebirthUntilMutated) {
  struct 例 {
    const char* 存;
    bool 见;
  } 例们[] = {{R"({"转生": 0})", false},
              {R"({"转生": 1})", 异化开放},
              {R"({"转生": 4})", 异化开放},
              {R"({"转生": 1, "异化过": true})", false}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.存);
    写存档(c.存);
    游戏主界面* s = 打开抽屉();
    ASSERT_TRUE(s);
    eng::Control* 卡 = s->卡片->_卡("异化");
    ASSERT_TRUE(卡);
    EXPECT_EQ(卡->visible(), c.见);
    if (c.见) {
      EXPECT_EQ(卡->get<eng::Label>("所需金币/名字")->text(), "");
    }
    tree->change_scene(nullptr);
    帧(2);
  }
}

// Starts with 400000 coins against a price of 500000, so the first try is refused. The second try
// succeeds, and the core held throughout then pays for an ordinary rebirth.
TEST_F(转生测试, AMutationChargesItsPriceKeepsAHeldCoreAndLastsThroughLaterRebirths) {
  if (!异化开放) GTEST_SKIP() << "this build has no mutated land";
  写存档(R"({"金币": 400000, "转生": 1, "核心": 1, "层数": 9})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  // Short of the price: refused after the window closed, nothing changes.
  s->卡片->点卡("异化");
  ASSERT_TRUE(s->转生->异化窗());
  点部件(s->转生->异化窗()->异化钮());
  // The window closes on a refusal too, so the card has to be tapped again for the second try.
  EXPECT_FALSE(s->转生->异化窗());
  EXPECT_TRUE(有字(s, "异化要 500K 金币"));
  EXPECT_EQ(s->_状态.转生._转生次数, 1);
  EXPECT_EQ(s->_状态.楼层._层数, 9);
  EXPECT_FALSE(s->_已异化());

  s->金币->_加金币(300000);  // 700000: more than the price
  s->卡片->点卡("异化");
  ASSERT_TRUE(s->转生->异化窗());
  点部件(s->转生->异化窗()->异化钮());
  EXPECT_TRUE(s->_已异化());
  // Of the 700000 coins the price takes 500000; the other 200000 are lost, not carried over.
  EXPECT_EQ(s->_状态.金币._金币, 0) << "the rest goes with the old life";
  EXPECT_EQ(s->_状态.转生._转生次数, 2);
  EXPECT_EQ(s->_状态.转生._核心数, 1) << "a mutation keeps the core";
  EXPECT_EQ(s->_状态.楼层._层数, 1);
  EXPECT_TRUE(有字(s, "异化完成 · 异化之地"));
  ASSERT_TRUE(s->转生->说明窗());
  eng::Json 存 = 存下的();
  EXPECT_EQ(整(存, "转生"), 2);
  EXPECT_EQ(整(存, "核心"), 1);
  // The fallback is false, so a save that lacks the mark fails here.
  EXPECT_TRUE(eng::json::to_bool(eng::json::find(存, "异化过"), false));
  秒(1);
  点部件(s->转生->说明窗()->知道了钮());
  秒(1);
  EXPECT_FALSE(s->转生->说明窗());
  EXPECT_FALSE(s->卡片->_卡("异化")->visible()) << "gone for good";

  // The held core rebirths into the mutated land again.
  s->卡片->点卡("科技核心");
  ASSERT_TRUE(s->转生->窗());
  点部件(s->转生->窗()->转生钮());
  EXPECT_TRUE(s->_已异化());
  EXPECT_EQ(s->_状态.转生._转生次数, 3);
  EXPECT_EQ(s->_状态.转生._核心数, 0);
  EXPECT_TRUE(有字(s, "转生完成 · 异化之地"));
  帧(2);
  EXPECT_FALSE(s->卡片->_卡("异化")->visible());
}

// Follows the count of apples bought in this life through a purchase, a restart, a second purchase
// and a rebirth. The price depends on that count: 1000 for the first and 2500 for the second,
// taking 5000 coins to 4000 and then 1500.
TEST_F(转生测试, TheStarAppleCardSellsTwoPerLifeAcrossARestartAndARebirth) {
  auto 苹果卡 = [](游戏主界面* s) { return s->卡片->_卡("星能苹果"); };
  auto 读 = [&](游戏主界面* s, const char* 路径) {
    return 苹果卡(s)->get<eng::Label>(路径)->text();
  };
  写存档(R"({"金币": 500})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && 苹果卡(s));
  EXPECT_FALSE(苹果卡(s)->visible()) << "not before the star apple is discovered";
  tree->change_scene(nullptr);
  帧(2);

  写存档(R"({"金币": 5000, "已发现": ["石头", "星能苹果"]})");
  s = 打开抽屉();
  ASSERT_TRUE(s);
  EXPECT_TRUE(苹果卡(s)->visible());
  EXPECT_EQ(读(s, "等级"), "0/2");
  EXPECT_EQ(读(s, "所需金币/名字"), 数字格式::短(1000));
  s->卡片->点卡("星能苹果");
  EXPECT_EQ(s->_状态.金币._金币, 4000);
  EXPECT_EQ(s->道具->数("星能苹果"), 1);
  EXPECT_TRUE(有字(s, "星能苹果到手 · 拖给恐龙"));
  EXPECT_EQ(整(存下的(), "苹果买过"), 1);

  tree->change_scene(nullptr);  // a restart keeps the count of this life
  帧(2);
  s = 打开抽屉();
  ASSERT_TRUE(s);
  EXPECT_EQ(读(s, "等级"), "1/2");
  EXPECT_EQ(读(s, "所需金币/名字"), 数字格式::短(2500));
  s->卡片->点卡("星能苹果");
  EXPECT_EQ(s->_状态.金币._金币, 1500);
  EXPECT_EQ(s->道具->数("星能苹果"), 2);
  秒(2);
  EXPECT_FALSE(苹果卡(s)->visible()) << "two per life";
  // The card is hidden by now, but a tap sent to it by name must still sell nothing; 1500 coins
  // would have covered the first price.
  s->卡片->点卡("星能苹果");
  EXPECT_EQ(s->_状态.金币._金币, 1500);

  // Sets the core directly to save earning 400000 coins, then calls the rebirth without its
  // window.
  s->_状态.转生._核心数 = 1;
  s->转生->_转生();
  帧(2);
  EXPECT_TRUE(苹果卡(s)->visible()) << "a new life sells two again";
  EXPECT_EQ(读(s, "等级"), "0/2");
  tree->change_scene(nullptr);
  帧(2);

  写存档(R"({"苹果买过": 7, "已发现": ["星能苹果"]})");
  s = 打开抽屉();
  ASSERT_TRUE(s);
  // A saved 7 is cut to the limit of 2, which leaves the card sold out.
  EXPECT_EQ(s->_状态.转生._苹果买过, 2);
  EXPECT_FALSE(苹果卡(s)->visible());
}

// At most one core can be held. Too many becomes 1, while a negative number, a value of the wrong
// type and a missing key become 0.
TEST_F(转生测试, HeldCoresAreClampedOnLoad) {
  struct 例 {
    const char* 存;
    int 核心;
  } 例们[] = {{R"({"核心": 5})", 1}, {R"({"核心": -2})", 0}, {R"({"核心": "x"})", 0}, {"{}", 0}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.存);
    写存档(c.存);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_状态.转生._核心数, c.核心);
    tree->change_scene(nullptr);
    帧(2);
  }
}

// What the old life set going and would finish later: once the new life has
// begun, nothing of it pays, strikes, or stays on the field.
TEST_F(转生测试, NothingStillUnderWayInTheOldLifeActsInTheNewOne) {
  using 屏 = 游戏主界面*;
  // The pointer argument serves just to pick T and is never read, which is why callers pass a
  // typed null. A node queued for deletion can still be among the children, so it is counted as
  // gone.
  auto 场上有 = []<class T>(屏 s, T*) {
    for (eng::Node* c : s->矿场->场地()->children())
      if (dynamic_cast<T*>(c) && !c->is_queued_for_deletion()) return true;
    return false;
  };
  auto 场中 = [](屏 s) { return s->矿场->场地()->global_rect().center(); };
  // 起 sets something going in the old life and 没了 tells whether it has vanished from the new one.
  // Rows whose 没了 returns true leave nothing to look for and rely on the shared checks of coins,
  // strikes and crushed ore in the loop.
  struct 例 {
    const char* 名;
    bool 异化;
    std::function<void(屏)> 起;
    std::function<bool(屏)> 没了;
  } 例们[] = {
      {"coins flying to the counter", false, [&](屏 s) { s->金币->_撒零钱(场中(s), 500); },
       [](屏 s) { return s->金币->在飞的金币() == 0; }},
      {"a bomb's fuse", false,
       [&](屏 s) {
         s->炸弹->_开始拖炸弹("普通炸弹", 场中(s));
         s->炸弹->_松手结算(场中(s));
         ASSERT_TRUE(场上有(s, static_cast<炸弹*>(nullptr)));
       },
       [&](屏 s) { return !场上有(s, static_cast<炸弹*>(nullptr)); }},
      {"a chest about to be set out", false,
       [](屏 s) {
         // The lock is held from the moment of use, before the chest stands on the field, so it
         // proves that the chest is on its way.
         s->宝箱->_on_仓库使用("木头宝箱");
         ASSERT_TRUE(s->开箱锁->_开箱锁着());
       },
       [&](屏 s) { return !场上有(s, static_cast<木头宝箱*>(nullptr)); }},
      {"a chest's show", false,
       [&](屏 s) {
         s->宝箱->_on_仓库使用("木头宝箱");
         // Runs the chest on until its show is up; without this the row would repeat the one
         // before it.
         tree->advance(2.5);
         ASSERT_TRUE(s->_特效层->get_node("开箱展示"));
       },
       [&](屏 s) {
         return !场上有(s, static_cast<木头宝箱*>(nullptr)) && !s->_特效层->get_node("开箱展示");
       }},
      {"a meteor's replacement", false,
       [](屏 s) {
         s->连击->_陨石变身({200, 200});
       },
       [](屏 s) {
         // The position {-1, -1} means that no replacement is pending.
         return s->矿场->_待变身位置 == eng::Vec2{-1, -1};
       }},
      {"the cave dinosaur's coins", false, [](屏 s) { s->彩蛋->部件.恐龙->挨一下(); },
       [](屏) { return true; }},
      {"a hire being named", false, [](屏 s) { s->助手->_弹取名框("阿丙"); },
       [](屏 s) {
         // A name box that is already closing may still be a child of the layer, so it counts as
         // gone.
         for (eng::Node* c : s->_特效层->children())
           if (auto* 框 = dynamic_cast<取名框*>(c); 框 && !框->在关()) return false;
         return true;
       }},
      {"an alien ship's run", false,
       [&](屏 s) {
         s->外星人->_on_外星人到时();
         ASSERT_TRUE(场上有(s, static_cast<外星人*>(nullptr)));
       },
       [&](屏 s) { return !场上有(s, static_cast<外星人*>(nullptr)); }},
      {"a chained bolt", true, [](屏 s) { s->雷电->_劈一道雷(); }, [](屏) { return true; }},
      {"a slime", true,
       [](屏 s) {
         s->史莱姆->_刷史莱姆();
         ASSERT_GT(s->tree()->group_size("史莱姆"), 0u);
       },
       [](屏 s) { return s->tree()->group_size("史莱姆") == 0; }},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    // The core pays for the rebirth, and the techs, helpers and items let each row start its own
    // action from the same save.
    写存档(std::string(R"({"金币": 3000, "核心": 1, "转生": 1, "层数": 6, "异化过": )") +
           (c.异化 ? "true" : "false") +
           R"(, "科技": ["hire", "alien", "bomb", "thunder"], "科技树": true,
           "助手天赋": {"thunder_wide": 10}, "助手": 2, "外星人": true,
           "道具": {"普通炸弹": 2, "木头宝箱": 1, "木头钥匙": 1}})");
    游戏主界面* s = 打开抽屉();
    ASSERT_TRUE(s);
    if (c.异化 != s->_已异化()) continue;  // a build without the mutated land
    // The window is opened before the action starts, so the rebirth can follow at once and catch
    // it halfway.
    s->卡片->点卡("科技核心");
    转生确认窗* 窗 = s->转生->窗();
    ASSERT_TRUE(窗);
    c.起(s);
    // A failed assertion inside 起 returns from that lambda alone, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    窗->要转生.emit();
    ASSERT_EQ(s->_状态.转生._转生次数, 2);
    ASSERT_EQ(s->_状态.金币._金币, 0);
    // Taken after the rebirth, so any later rise belongs to something that acted in the new life.
    const int64_t 碎过 = s->_状态.矿场._累计碎矿;
    int 敲 = 0;
    // Disconnects when this pass of the loop ends. The counter is declared first and so outlives
    // the connection that refers to it.
    eng::ScopedConnection 听 = s->事件.石头被敲击.connect_scoped([&](eng::Vec2, bool) { ++敲; });
    // Gives old fuses, flights and timers the time to land if the rebirth failed to cancel them.
    秒(4);
    EXPECT_EQ(s->_状态.金币._金币, 0);
    EXPECT_EQ(敲, 0) << "something of the old life struck the new field";
    EXPECT_EQ(s->_状态.矿场._累计碎矿, 碎过);
    EXPECT_FALSE(s->开箱锁->_开箱锁着());
    EXPECT_TRUE(c.没了(s));
    tree->change_scene(nullptr);
    帧(2);
  }
}

// Everything that reads the mutated mark, before and after a mutation made
// through its card and window.
TEST_F(转生测试, AMutationThroughItsWindowTurnsEveryReaderToTheMutatedLand) {
  if (!异化开放) GTEST_SKIP() << "this build has no mutated land";
  // The defaulted comparison lets one expectation check the readers together; the values in the
  // expected lists follow the order of these fields.
  struct 读数 {
    bool 刷出史莱姆, 雷劈了, 有深渊, 分支开, 金箱能掉, 异化背景, 洞口, 恐龙;
    bool operator==(const 读数&) const = default;
  };
  // What each reader answers now, in a life that owns the lightning and is
  // deep enough for every chest.
  auto 读 = [&](游戏主界面* s) {
    读数 r{};
    s->_状态.科技.已有.insert("thunder");
    s->_状态.楼层._层数 = 20;
    // Compared with the count afterwards, because slimes may already be on the field when the
    // reading is taken.
    const size_t 史莱姆前 = tree->group_size("史莱姆");
    s->史莱姆->_刷史莱姆();
    r.刷出史莱姆 = tree->group_size("史莱姆") > 史莱姆前;
    int 敲 = 0;
    {
      // The inner block ends the listening right after the one bolt, so later strikes are not
      // counted.
      eng::ScopedConnection 听 = s->事件.石头被敲击.connect_scoped([&](eng::Vec2, bool) { ++敲; });
      s->雷电->_劈一道雷();
    }
    r.雷劈了 = 敲 > 0;
    r.有深渊 = s->_状态.科技.已有.contains("abyss");
    r.分支开 = s->科技->部件.界面->异化开();
    const auto& 金 = *宝箱种类表::找("黄金宝箱");
    r.金箱能掉 = 宝箱种类表::箱能掉(金, s->宝箱->_情形(金));
    auto* 背景 = dynamic_cast<eng::TextureRect*>(s->_背景);
    r.异化背景 =
        背景 && 背景->texture() && 背景->texture()->path().find("异化之地") != std::string::npos;
    r.洞口 = s->楼层->部件.洞口遮蔽->visible();
    r.恐龙 = s->彩蛋->部件.恐龙->启用着();
    return r;
  };
  写存档(R"({"金币": 600000, "转生": 1, "层数": 9})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  // Copied, since the mutation replaces the table and the old one is needed for the comparison
  // afterwards.
  const auto 科技矿区 = s->_状态.楼层.楼层表;
  EXPECT_EQ(科技矿区, 楼层表::_生成楼层(矿脉表::_当前矿脉(1, false), false));
  EXPECT_EQ(读(s), (读数{false, false, false, false, false, false, true, true}));
  // Undoes the floor 20 set by the reading.
  s->_状态.楼层._层数 = 9;

  s->卡片->点卡("异化");
  ASSERT_TRUE(s->转生->异化窗());
  点部件(s->转生->异化窗()->异化钮());
  ASSERT_TRUE(s->_已异化());
  秒(1);
  点部件(s->转生->说明窗()->知道了钮());
  秒(1);
  // The new life's floors come from the mutated veins.
  EXPECT_EQ(s->_状态.楼层.楼层表, 楼层表::_生成楼层(矿脉表::_当前矿脉(2, true), false));
  EXPECT_NE(s->_状态.楼层.楼层表, 科技矿区);
  // The new life starts on floor 1, entry 0 of the table. A stone from the old field would carry
  // an ore found neither in that floor's weights nor among its rare ores.
  for (石头* 石 : 石头们(s)) {
    const auto& 权 = *s->_状态.楼层.楼层表[0].权重;
    const auto& 稀 = s->_状态.楼层.楼层表[0].稀有率;
    EXPECT_TRUE(std::any_of(权.begin(), 权.end(), [&](auto& p) { return p.first == 石->矿种名; }) ||
                std::any_of(稀.begin(), 稀.end(), [&](auto& p) { return p.first == 石->矿种名; }))
        << 石->矿种名;
  }
  EXPECT_EQ(读(s), (读数{true, true, true, true, true, true, false, false}));

  // Deep in the mutated land, the next start says something is down there;
  // the same floor unmutated says nothing.
  eng::Json 存 = 存下的();
  // Both starts use the same save at floor 80 and differ just in the mark, so the message can
  // depend on nothing else.
  存["层数"] = 80;
  for (bool 异化 : {true, false}) {
    SCOPED_TRACE(异化);
    存["异化过"] = 异化;
    tree->change_scene(nullptr);
    帧(2);
    写存档(存.dump());
    s = 打开();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_状态.楼层._层数, 80);
    EXPECT_EQ(有字(s, "矿洞深处似乎……有什么东西"), 异化);
  }
}

// The count and the mark are read before the floors load: the table, and an
// older save's discoveries worked out from it, are those of the saved life.
TEST_F(转生测试, ALoadedLifeBuildsItsFloorsFromItsRebirths) {
  struct 例 {
    const char* 存;
    int 次数;
    bool 异化;
  } 例们[] = {{R"({"层数": 30})", 0, false},
              {R"({"层数": 30, "转生": 1})", 1, false},
              {R"({"层数": 30, "转生": 3, "异化过": true})", 3, 异化开放}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.存);
    写存档(c.存);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    // The expected table is built from the row's count and mark, so a load that read them too late
    // would leave a table for 0 rebirths and fail the later rows.
    const auto 应 = 楼层表::_生成楼层(矿脉表::_当前矿脉(c.次数, c.异化), false);
    EXPECT_EQ(s->_状态.楼层.楼层表, 应);
    EXPECT_EQ(s->_状态.转生._转生次数, c.次数);
    EXPECT_EQ(s->_已异化(), c.异化);
    // These saves list no discoveries, so the ores seen must be those the rebuilt table gives for
    // floor 30. They go into a set to match the type of the stored one, which makes order and
    // repeats irrelevant.
    const auto 浅 = 矿石表::_浅层矿种(30, 应);
    EXPECT_EQ(s->_状态.图鉴._图鉴已见, (std::set<std::string, std::less<>>(浅.begin(), 浅.end())));
    tree->change_scene(nullptr);
    帧(2);
  }
}
}  // namespace
