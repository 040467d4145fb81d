// The main screen on a headless tree with the real layouts: start-up, the
// drawer, the field, rocks breaking into coins, income.
#include "tests/game/主界面测试.h"

#include <algorithm>
#include <functional>

#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/规则/数字格式.h"

using eng::Vec2;

TEST_F(主界面测试, StartsWithTheDrawerClosedAndThreeRocks) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto* 面板 = s->get<eng::Control>("游戏菜单/菜单背景");
  ASSERT_TRUE(面板);
  秒(1.0);  // past the opening zoom
  EXPECT_TRUE(s->抽屉->部件.菜单->visible());
  EXPECT_NEAR(面板->global_rect().pos.y, 1280, 0.5) << "panel top at the bottom of the screen";
  EXPECT_EQ(s->_状态.矿场._石头数, 3);
  EXPECT_EQ(石头们(s).size(), 3u);
  // Field: bottom at screen height − 180 with the drawer closed.
  EXPECT_NEAR(s->矿场->部件.矿场->position().y + s->矿场->部件.矿场->size().y, 1280 - 180, 0.5);
  EXPECT_EQ(s->金币->部件.收入字->text(), "+0/秒");
  EXPECT_EQ(s->金币->部件.镐力字->text(), "镐力 5");
}

TEST_F(主界面测试, HandleTapTogglesAndDragsFollowTheSpring) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  Vec2 把手 = s->_卡片中心(s->抽屉->部件.菜单按钮);
  double 关 = s->抽屉->部件.菜单->position().y;
  // A press and release that moved 15 px in all is still a tap.
  tree->push_touch(eng::InputType::touch_press, 把手);
  帧();
  tree->push_touch(eng::InputType::touch_drag, 把手 + Vec2{0, -15});
  帧();
  tree->push_touch(eng::InputType::touch_release, 把手 + Vec2{0, -15});
  秒(3);
  double 开 = s->抽屉->部件.菜单->position().y;
  EXPECT_LT(开, 关 - 300) << "tap opened the drawer";
  EXPECT_FALSE(s->is_processing()) << "the spring came to rest";
  EXPECT_NEAR(s->矿场->部件.矿场->position().y + s->矿场->部件.矿场->size().y,
              std::max(开 + 3, s->矿场->部件.矿场->position().y + 240.0), 0.5);

  // A slow drag of 100 px down stays above the midpoint: back open.
  把手 = s->_卡片中心(s->抽屉->部件.菜单按钮);
  tree->push_touch(eng::InputType::touch_press, 把手);
  for (int i = 1; i <= 20; ++i) {
    tree->push_touch(eng::InputType::touch_drag, 把手 + Vec2{0, 5.f * i});
    帧(4);
  }
  tree->push_touch(eng::InputType::touch_release, 把手 + Vec2{0, 100});
  秒(3);
  EXPECT_NEAR(s->抽屉->部件.菜单->position().y, 开, 0.5);

  // A fast downward fling closes it, even from near the top.
  把手 = s->_卡片中心(s->抽屉->部件.菜单按钮);
  tree->push_touch(eng::InputType::touch_press, 把手);
  帧();
  tree->push_touch(eng::InputType::touch_drag, 把手 + Vec2{0, 60});
  帧();
  tree->push_touch(eng::InputType::touch_release, 把手 + Vec2{0, 60});
  秒(3);
  EXPECT_NEAR(s->抽屉->部件.菜单->position().y, 关, 0.5);
}

TEST_F(主界面测试, ABrokenRockPaysWhenItsLastCoinLands) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  石头* 石 = 石头们(s).front();
  std::string 种 = 石->矿种名;
  石->金币产出 = 100;
  石->敲一下(1000, true);
  帧();
  ASSERT_TRUE(s->_世界金币层);
  EXPECT_EQ(s->金币->在飞的金币(), 30u) << "at most 30 coins are shown";
  EXPECT_EQ(s->_状态.金币._金币, 0) << "nothing is credited before the coins arrive";
  EXPECT_EQ(s->_状态.矿场._石头数, 2);
  // Each coin reaching the counter ticks, but never twice within the
  // interval: thirty coins are a patter.
  auto* 进账声 = s->get<eng::AudioPlayer>("进账音效");
  ASSERT_TRUE(进账声);
  double 首声 = -1, 末声 = -1;
  for (uint64_t 上次 = 0; tree->time() < 3 && s->金币->在飞的金币() > 0; 帧()) {
    if (进账声->plays() == 上次) continue;
    上次 = 进账声->plays();
    if (首声 < 0) 首声 = tree->time();
    末声 = tree->time();
  }
  ASSERT_GE(首声, 0);
  EXPECT_GT(进账声->plays(), 2u);
  EXPECT_LE(进账声->plays(), 1 + static_cast<uint64_t>((末声 - 首声) / 游戏主界面::进账声间隔));
  秒(2.5);
  EXPECT_EQ(s->_状态.金币._金币, 100);
  EXPECT_EQ(s->金币->部件.金币数值->text(), "100");
  EXPECT_EQ(s->金币->在飞的金币(), 0u);
  EXPECT_EQ(s->_状态.图鉴._图鉴已见.count(种), 1u) << "the kind is recorded";
}

TEST_F(主界面测试, RocksBrokenApartAreReplacedTogether) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  for (int i = 0; i < 3; ++i) {
    石头们(s).front()->敲一下(1000, true);
    秒(i < 2 ? 2 : 1.9);
  }
  EXPECT_EQ(s->_状态.矿场._石头数, 0);
  秒(0.2);  // 6.1 s after the first break: one refill fills every gap
  EXPECT_EQ(s->_状态.矿场._石头数, 3);
  EXPECT_EQ(石头们(s).size(), 3u);
}

TEST_F(主界面测试, IncomeStartsFromTheBalanceAtStartUp) {
  // A loaded balance must not count as income in the first sample.
  游戏主界面* s = 打开([](游戏主界面* m) { m->_状态.金币._金币 = 5'000'000; });
  ASSERT_TRUE(s);
  秒(1.0);
  EXPECT_EQ(s->金币->部件.收入字->text(), "+0/秒");
  s->_状态.金币._金币 += 100;  // 100 coins in one 0.5 s sample, averaged over the window
  秒(0.5);
  EXPECT_NE(s->金币->部件.收入字->text(), "+0/秒");
}

TEST_F(主界面测试, ToastsStayOnScreenAndGoAway) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1.0);  // past the opening zoom
  size_t 前 = s->_特效层->child_count();
  s->_飘字("还差 1 金币", {0, 0});
  ASSERT_EQ(s->_特效层->child_count(), 前 + 1);
  auto* 字 = dynamic_cast<eng::Control*>(s->_特效层->child(前));
  ASSERT_TRUE(字);
  EXPECT_EQ(字->position(), (Vec2{12, 12}) - s->_特效层->global_position());
  Vec2 右下 = s->_夹在屏内({720, 1280}, {100, 40});
  EXPECT_EQ(右下, (Vec2{720 - 12 - 100, 1280 - 12 - 40}));
  秒(1.0);
  EXPECT_EQ(s->_特效层->child_count(), 前);
}

TEST_F(主界面测试, AutoMiningStrikesOnlyWithItsTech) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 剩余和 = [&] {
    int64_t n = 0;
    for (石头* r : 石头们(s)) n += r->剩余硬度;
    return n;
  };
  int64_t 前 = 剩余和();
  秒(8.5);
  EXPECT_EQ(剩余和(), 前);
  s->_状态.科技.已有.insert("auto");
  s->矿场->_刷新自动挖矿();
  秒(8.5);
  EXPECT_EQ(剩余和(), 前 - 10) << "two ticks of 5";
}

TEST_F(主界面测试, PendingMeteorPositionIsUsedOnceAndClamped) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->矿场->_待变身位置 = {-500, 99999};
  石头* 石 = s->矿场->_生成一颗石头();
  ASSERT_TRUE(石);
  EXPECT_EQ(石->position().x, 0);
  EXPECT_EQ(石->position().y, s->矿场->部件.矿场->size().y - 石->size().y);
  EXPECT_EQ(s->矿场->_待变身位置, (Vec2{-1, -1}));
}

TEST_F(主界面测试, FootSortPutsLowerRocksInFront) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto rocks = 石头们(s);
  ASSERT_GE(rocks.size(), 3u);
  rocks[0]->set_position({0, 500});
  rocks[1]->set_position({200, 10});
  rocks[2]->set_position({400, 200});
  s->矿场->按脚底重排();
  eng::Control* 场 = s->矿场->部件.矿场;
  EXPECT_EQ(场->child(0), rocks[1]);
  EXPECT_EQ(场->child(1), rocks[2]);
  EXPECT_EQ(场->child(2), rocks[0]);

  // What is not sorted (a rock on its way out, anything else on the field)
  // goes behind the rocks in its own order, wherever it stood.
  auto 脚 = [](eng::Node* n) {
    auto* c = eng::as_control(n);
    return c->position().y + c->size().y;
  };
  auto 排好了 = [&](const std::vector<eng::Node*>& 余) {
    const auto& 子 = 场->children();
    size_t k = 子.size() - 余.size();
    for (size_t i = 0; i < k; ++i)
      if (!子[i]->is_in_group("石头") || (i > 0 && 脚(子[i - 1]) > 脚(子[i]))) return false;
    return std::equal(余.begin(), 余.end(), 子.begin() + static_cast<ptrdiff_t>(k));
  };
  rocks[2]->remove_from_group("石头");  // in the middle
  eng::Node* 杂 = 场->add_child(std::make_unique<eng::Control>(), 0);
  s->矿场->按脚底重排();
  EXPECT_TRUE(排好了({杂, rocks[2]}));
  struct 步 {
    const char* 名;
    std::function<void()> 做;
  };
  eng::Node* 杂2 = nullptr;
  for (const 步& b : std::vector<步>{
           {"a new rock, added last", [&] { ASSERT_TRUE(s->矿场->_生成一颗石头()); }},
           {"one more", [&] { ASSERT_TRUE(s->矿场->_生成一颗石头()); }},
           {"a rock moved to the top",
            [&] {
              rocks[0]->set_position({0, 0});
              s->矿场->按脚底重排();
            }},
           {"a new one among the rest",
            [&] {
              杂2 = 场->add_child(std::make_unique<eng::Control>(), 1);
              s->矿场->按脚底重排();
            }},
       }) {
    b.做();
    std::vector<eng::Node*> 余{杂, rocks[2]};
    if (杂2) 余.insert(余.begin(), 杂2);  // it stood before the others
    EXPECT_TRUE(排好了(余)) << b.名;
  }
}

TEST_F(主界面测试, FirstBreakOfAKindShowsTheNewOrePopupOnce) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 数弹窗 = [&] {
    int n = 0;
    for (eng::Node* c : s->_特效层->children()) n += c->name() == "新矿提示";
    return n;
  };
  // 金矿: not among the kinds a new game already knows from floor 1.
  s->图鉴->_记入图鉴("金矿");
  EXPECT_EQ(数弹窗(), 1);
  s->图鉴->_记入图鉴("金矿");
  EXPECT_EQ(数弹窗(), 1) << "a kind is greeted once";
  s->图鉴->_记入图鉴("不是矿");
  EXPECT_EQ(数弹窗(), 1);
  bool 有详情 = false;
  for (eng::Node* c : s->_特效层->children())
    if (c->name() == "新矿提示")
      for (eng::Node* l : c->children())
        if (auto* lab = dynamic_cast<eng::Label*>(l);
            lab && lab->text() == "硬度 35 · 30 金币 · 第 66 层起出现")
          有详情 = true;
  EXPECT_TRUE(有详情);
  秒(3);
  EXPECT_EQ(数弹窗(), 0);
}

TEST_F(主界面测试, MissingCardsWarnAndSwitchOnlyThemOff) {
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level l, std::string_view t) {
    if (l == eng::log::Level::warning) 警告.emplace_back(t);
  });
  游戏主界面* s = 打开([](游戏主界面* m) {
    auto* 卡 = m->get_node("游戏菜单/菜单背景/滚动/边距/排列/下一层");
    卡->parent()->remove_child(卡);
  });
  ASSERT_TRUE(s);
  // Besides the card, only the clock says it runs without its service (this
  // test installs none).
  ASSERT_EQ(警告.size(), 2u);
  EXPECT_EQ(警告[0], "没找到「下一层」卡片，下潜功能停用（检查场景里节点的名字和层级）");
  EXPECT_EQ(警告[1], "时间服务没在跑，离线收益只能用本地时钟");
  EXPECT_EQ(s->_状态.矿场._石头数, 3) << "the rest of the screen works";
}

// The lock stops every tap below it; a fallback from an earlier opening never
// releases a later one, and the fallback of the current one does.
TEST_F(主界面测试, OpeningLockBlocksTapsAndOnlyItsOwnFallbackReleasesIt) {
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level, std::string_view m) { 警告.emplace_back(m); });
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 石们 = 石头们(s);
  ASSERT_FALSE(石们.empty());
  石头* 石 = 石们.front();
  eng::Vec2 点位 = 石->to_global(石->size() * 0.5f);
  int64_t 血 = 石->剩余硬度;

  s->开箱锁->_上开箱锁();
  点(点位);
  EXPECT_EQ(石->剩余硬度, 血) << "a tap under the lock reached the rock";

  秒(10);
  s->开箱锁->_解上箱锁();
  s->开箱锁->_上开箱锁();  // a second opening, 10 s into the first one's fallback
  秒(6);
  EXPECT_TRUE(s->开箱锁->_开箱锁着()) << "the first opening's fallback released the second lock";
  秒(10);
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_EQ(std::count(警告.begin(), 警告.end(), "开箱输入锁超时自动解开（展示页没能正常收场？）"),
            1);
  点(点位);
  EXPECT_LT(石->剩余硬度, 血) << "taps reach the field again once unlocked";
}

TEST_F(主界面测试, TheMutationFlagLoadsAndSaves) {
  写存档(R"({"金币": 5, "异化过": true})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->_已异化());
  s->_保存();
  EXPECT_EQ(存下的().value("异化过", false), true);
}

// A strike already under way when the field is cleared (the next bolt of a
// chain, a bomb's fuse) lands on a rock that is fading out: it must not break
// it, pay for it or drop the rock count below the rocks standing.
TEST_F(主界面测试, ARockClearedAwayTakesNoLateStrike) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1);
  std::vector<eng::Weak<石头>> 旧;
  for (石头* 石 : 石头们(s)) 旧.push_back(石->weak<石头>());
  ASSERT_FALSE(旧.empty());
  int64_t 金币 = s->_状态.金币._金币;
  int 碎了几块 = 0;
  s->事件.石头碎了.connect(s, [&](const 碎石&) { ++碎了几块; });
  s->矿场->_清空石头();
  for (auto& w : 旧)
    if (w) w->敲一下(100000, true);
  EXPECT_EQ(碎了几块, 0);
  秒(3);
  EXPECT_EQ(s->_状态.金币._金币, 金币);
  EXPECT_EQ(s->_状态.矿场._石头数, static_cast<int>(石头们(s).size()));
}
