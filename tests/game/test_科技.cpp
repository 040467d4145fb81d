// The tech tree on the main screen: the tech-tree card and the lock on the
// tech button, purchase and training requests from the tech screen, the
// effects they push, and the tech keys of the save.
#include "engine/services/json.h"
#include "engine/ui/button.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/界面/科技界面.h"

using eng::Json;
using eng::Vec2;

namespace {
class 科技测试 : public 主界面测试 {
 protected:
  static eng::Control* 卡(游戏主界面* s) { return s->卡片->_卡("科技树"); }
};
}  // namespace

TEST_F(科技测试, TheCardUnlocksTheTreeForExactlyItsPrice) {
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.金币._金币 = 149; });
  ASSERT_TRUE(s);
  eng::TextureRect* 锁 = s->科技->部件.锁;
  ASSERT_TRUE(锁);
  EXPECT_TRUE(锁->visible());
  EXPECT_EQ(锁->size(), (Vec2{30, 36}));
  EXPECT_EQ(锁->modulate(), (eng::Color{0.7f, 0.66f, 0.62f, 1})) << "grey while short";

  // The button opens nothing before the tree is bought.
  s->科技->部件.科技按钮->pressed.emit();
  帧();
  EXPECT_FALSE(s->科技->部件.界面->开着());
  EXPECT_TRUE(有字(s, "先在菜单里解锁「科技树」"));

  s->金币->_加金币(1);
  帧(2);
  EXPECT_EQ(锁->modulate(), (eng::Color{1.0f, 0.87f, 0.46f, 1})) << "gold once affordable";
  EXPECT_GT(s->科技->部件.科技按钮->scale().x, 1.01f)
      << "the button bounces when it turns affordable";

  s->卡片->点卡("科技树");
  EXPECT_EQ(s->_状态.金币._金币, 0);
  EXPECT_TRUE(s->_状态.科技._科技树已解锁);
  EXPECT_FALSE(锁->visible());
  EXPECT_EQ(存下的()["科技树"], true);
  秒(3);
  EXPECT_FALSE(卡(s)->visible()) << "the card flew away";
  EXPECT_TRUE(s->_状态.卡片._飞走过.count(卡(s)->name()));

  s->科技->部件.科技按钮->pressed.emit();
  帧();
  EXPECT_TRUE(s->科技->部件.界面->开着());
  EXPECT_FALSE(s->抽屉->开着()) << "opening the tree closes the drawer";
}

TEST_F(科技测试, RequestsSpendApplyAndSave) {
  游戏主界面* s = 打开([](游戏主界面* m) {
    m->_状态.金币._金币 = 3000;
    m->_状态.科技._科技树已解锁 = true;
  });
  ASSERT_TRUE(s);
  科技界面* 界 = s->科技->部件.界面;
  ASSERT_TRUE(界);
  界->请求解锁.emit("pick", 150);
  EXPECT_EQ(s->_状态.金币._金币, 2850);
  EXPECT_TRUE(s->科技->_科("pick"));
  for (石头* 石 : 石头们(s)) EXPECT_EQ(石->镐力, 9) << "5 × 1.8, pushed to the rocks at once";

  界->请求解锁.emit("scan", 260);
  帧();
  EXPECT_EQ(s->_状态.矿场._石头数, 数值::_当前石头数量(s->_状态)) << "the field tops up at once";

  界->请求解锁.emit("auto", 5000);  // costs more than is left: dropped
  EXPECT_FALSE(s->科技->_科("auto"));
  EXPECT_EQ(s->_状态.金币._金币, 2590);

  界->请求升级.emit("tempo", 45);
  界->请求升级.emit("tempo", 62);
  EXPECT_EQ(s->科技->_天赋等级("tempo"), 2);
  EXPECT_FALSE(s->科技->_科("tempo")) << "a talent is never a plain tech";
  Json o = 存下的();
  EXPECT_EQ(o["金币"], 2590 - 45 - 62);
  EXPECT_EQ(o["科技"], Json::parse(R"(["core","pick","scan"])"));
  EXPECT_EQ(o["助手天赋"], Json::parse(R"({"tempo":2})"));
}

TEST_F(科技测试, AutoMiningStartsWhenBought) {
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.金币._金币 = 1900; });
  ASSERT_TRUE(s);
  auto* 计时 = s->get<eng::Timer>("矿场系统/自动挖矿计时");
  ASSERT_TRUE(计时);
  EXPECT_TRUE(计时->is_stopped());
  s->科技->部件.界面->请求解锁.emit("auto", 1900);
  EXPECT_FALSE(计时->is_stopped());
}

TEST_F(科技测试, SavedTechsAreMigratedAndLevelsClamped) {
  写存档(R"({"科技":["dino_pick","bogus","tempo","pick"],"助手":1,"外星人":true,)"
         R"("助手天赋":{"tempo":"5","greed":1e9,"leg":3.7,"hand":-2,"nobody":4},"科技树":true})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.科技.已有, (科技表::名集{"alien", "core", "dino_loot", "hire", "pick"}));
  EXPECT_EQ(s->_状态.科技.天赋, (科技表::等级表{{"greed", 20}, {"hand", 0}, {"leg", 3}}));
  EXPECT_TRUE(s->_状态.科技._科技树已解锁);
  EXPECT_FALSE(卡(s)->visible()) << "a bought tree shows no card and no show";
  EXPECT_FALSE(s->科技->部件.锁->visible());
}

// The alien branch follows the spaceship fragment: hidden in a new game, open
// the moment the fragment is found, and open again in a save that holds it.
TEST_F(科技测试, TheAlienBranchOpensWithTheSpaceshipFragment) {
  const char* 支线[] = {"alien", "alien_power", "alien_freq", "alien_sweep"};
  auto 看得见 = [&](游戏主界面* s) {
    int n = 0;
    for (const char* id : 支线) n += s->科技->部件.界面->节点(id)->visible();
    return n;
  };
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.科技.已有.insert("coin"); });
  ASSERT_TRUE(s && s->科技->部件.界面);
  EXPECT_EQ(看得见(s), 0) << "no fragment yet";
  s->图鉴->_记入图鉴("恐龙蛋");
  EXPECT_EQ(看得见(s), 0) << "another chest's prize opens nothing";
  s->图鉴->_记入图鉴("飞船碎片");
  EXPECT_EQ(看得见(s), 4);
  tree.reset();
  存档::等写完();

  写存档(R"({"科技": ["coin"], "已发现": ["石头", "飞船碎片"]})");
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(看得见(s), 4) << "loaded with the fragment";
}

// Older files prove purchases in the values they kept: any hired assistant,
// however its count was written, means 恐龙 was bought (the tree must not
// sell it again), and the tree card's flag reads a number as a yes or no.
TEST_F(科技测试, OlderValuesLoadAsWhatTheyProveWasBought) {
  struct Case {
    const char* 存档;
    int 助手;
    bool hire, 科技树;
  } cases[] = {
      {R"({"助手": true, "科技树": 1})", 1, true, true},
      {R"({"助手": "2", "科技树": 0})", 2, true, false},
      {R"({"助手": 3, "科技树": true})", 3, true, true},
      {R"({"助手": 1.9, "科技树": 0.5})", 1, true, true},
      {R"({"助手": false, "科技树": "1"})", 0, false, false},
      {R"({"助手": "两只", "科技树": null})", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.存档);
    TearDown();
    SetUp();
    写存档(c.存档);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_状态.助手._助手数, c.助手);
    EXPECT_EQ(s->科技->_科("hire"), c.hire);
    EXPECT_EQ(s->_状态.科技._科技树已解锁, c.科技树);
  }
}
