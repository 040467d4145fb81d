// The rock: strikes, shield, weak point, rock break, hardness changes, a
// rock breaking at most once under re-entrant strikes, and its debris.
#include "engine/core/recording_canvas.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/场上/碎石粒子.h"

using eng::Vec2;

namespace {
class 石头测试 : public 主界面测试 {
 protected:
  // Puts a rock built from its layout into the tree, which then owns it. The pointer returned is
  // good until the rock breaks and is removed. The 3 is the rock's base coin value.
  石头* 放一块(int64_t 硬度 = 100) {
    auto n = eng::instance_layout("游戏布局/石头");
    auto* s = dynamic_cast<石头*>(n.get());
    EXPECT_TRUE(s);
    tree->root()->add_child(std::move(n));
    s->设置矿种("石头", "", 硬度, 3, 1.0);
    return s;
  }
};
}  // namespace

TEST_F(石头测试, StrikesShieldAndWeakPoint) {
  石头* s = 放一块(100);
  int 碎 = 0;
  s->被打碎.connect([&](Vec2, int64_t) { ++碎; });
  s->敲一下(0, true);
  EXPECT_EQ(s->剩余硬度, 99) << "a strike of 0 still removes 1";

  s->裹粘液(4);
  s->敲一下(10);
  // A shield of 4 is used up by a strike of 10, and the 6 left over are lost.
  EXPECT_EQ(s->护盾, 0);
  EXPECT_EQ(s->剩余硬度, 99) << "the shield swallows the whole strike";
  s->设置粘液科技(12, true);
  s->裹粘液(4);
  s->敲一下(1, true);
  EXPECT_EQ(s->护盾, 2) << "doubling: a strike of 1 removes 2 shield points";
  // Takes the last 2 shield points, so the strikes below reach the hit points.
  s->敲一下(1, true);

  // Weak point: the 4th, 8th ... strikes that reach the hit points deal double
  // (the shield strikes above did not count).
  s->设科技(false, true);
  int64_t 前 = s->剩余硬度;  // one strike counted so far
  s->敲一下(5, true);        // 2nd
  s->敲一下(5, true);        // 3rd
  s->敲一下(5, true);        // 4th: double
  // 5 + 5 + 2 × 5 = 20, which takes the rock from 99 to 79.
  EXPECT_EQ(s->剩余硬度, 前 - 20);
  EXPECT_EQ(碎, 0);
}

TEST_F(石头测试, RockBreakTakesThirtyPercentOnCriticalTaps) {
  石头* s = 放一块(120);
  s->设置镐力(20, 1.0, 2);  // every tap critical: 40
  s->设科技(true, false);
  s->剩余硬度 = 140;  // as if full hardness were larger
  s->硬度 = 200;
  int 暴击次数 = 0;
  s->暴击.connect([&](Vec2) { ++暴击次数; });
  // The tap goes through real input at a point inside the picture, because only a player's strike
  // can be critical.
  Vec2 p = s->get<eng::Control>("石头")->to_global({75, 75});
  点(p);
  // 140 − 40 = 100, then − 30 % of 100.
  EXPECT_EQ(s->剩余硬度, 70);
  EXPECT_EQ(暴击次数, 1);
  s->敲一下(5, true);
  EXPECT_EQ(暴击次数, 1) << "non-player strikes are never critical";
  EXPECT_EQ(s->剩余硬度, 65);
}

// The damage already dealt is carried over to the new hardness: 20 with 5 left has lost 15, so 30
// leaves 15. If the damage exceeds the new hardness, as 25 does 10, the rock keeps 1 point and
// does not break.
TEST_F(石头测试, SetHardnessKeepsTheDamageDealt) {
  struct Case {
    int64_t full, remaining, next, expect;
  } cases[] = {{20, 5, 30, 15}, {30, 5, 10, 1}, {45, 45, 36, 36}};
  for (auto& c : cases) {
    石头* s = 放一块(c.full);
    s->剩余硬度 = c.remaining;
    s->设置硬度(c.next);
    EXPECT_EQ(s->剩余硬度, c.expect) << c.full << "→" << c.next;
  }
}

TEST_F(石头测试, BreaksOnceEvenWhenAStrikeSetsOffAnother) {
  石头* s = 放一块(10);
  int 碎 = 0;
  int64_t 金币 = 0;
  s->被打碎.connect([&](Vec2, int64_t c) {
    ++碎;
    金币 = c;
  });
  // The inner strike raises the same signal again; without this flag the handler would call itself
  // over and over.
  bool 里面 = false;
  s->被敲击.connect([&](Vec2, bool) {
    if (里面) return;
    里面 = true;
    s->敲一下(1000, true, 7);  // a splash inside the strike breaks the rock
  });
  s->敲一下(1000, false, -5);
  EXPECT_EQ(碎, 1);
  // The inner strike breaks the rock, so its bonus of 7 is paid on top of the base 3, and the
  // outer strike's −5 plays no part.
  EXPECT_EQ(金币, 3 + 7);
  s->敲一下(5);
  EXPECT_EQ(碎, 1) << "a broken rock ignores strikes";
  秒(1.0);
  EXPECT_EQ(tree->root()->find_child("石头"), nullptr) << "removed after breaking";
}

TEST_F(石头测试, DebrisIsOneNodeThatFallsFadesAndRemovesItself) {
  石头* s = 放一块(10);
  size_t 之前 = s->child_count();
  s->敲一下(1000, true);
  ASSERT_EQ(s->child_count(), 之前 + 1) << "all the chips in one node";
  auto* 抛出的 = dynamic_cast<碎石粒子*>(s->children().back());
  ASSERT_TRUE(抛出的);
  EXPECT_GT(抛出的->在飞(), 0u);

  // A separate tree holds just this debris, so its time and its drawing are not mixed with the
  // rock's.
  eng::SceneTree t;
  auto n = std::make_unique<碎石粒子>();
  n->设外观(eng::load_picture("游戏图片/矿石图片/石头.png"), {1, 0.5f, 0.5f, 1});
  n->加({.大小{40, 40}, .起点{100, 100}, .速度{50, -300}, .时长 = 0.5});
  n->加({.大小{30, 30}, .起点{200, 100}, .速度{0, 0}, .时长 = 0.7});
  auto* 碎 = t.root()->add(std::move(n));
  // A weak reference shows whether the node has removed itself without keeping it alive.
  auto 还在 = 碎->weak();
  碎->飞(1200);
  // Renders a frame and keeps only the texture draws, one for each chip still visible.
  auto 画 = [&] {
    eng::RecordingCanvas c;
    t.render(c);
    std::vector<eng::DrawCommand> v;
    for (const auto& d : c.commands())
      if (d.op == eng::DrawOp::texture) v.push_back(d);
    return v;
  };
  t.advance(0.3);
  auto v = 画();
  ASSERT_EQ(v.size(), 2u);
  // Thrown up, pulled down: 100 − 300 · 0.3 + ½ · 1200 · 0.3².
  Vec2 中 = v[0].transform.apply(v[0].rect.pos + v[0].rect.size * 0.5f);
  EXPECT_NEAR(中.x, 115, 0.1);
  EXPECT_NEAR(中.y, 64, 0.1);
  // After 0.3 of 0.5 seconds the first chip is at 60 % of its life and fading began at 45 %, so
  // alpha is about 0.73. The second is at 43 % and still solid.
  EXPECT_NEAR(v[0].color.a, 1 - (0.6 - 0.45) / 0.55, 1e-3) << "fading over the last 55 %";
  EXPECT_FLOAT_EQ(v[0].color.g, 0.5f);
  EXPECT_FLOAT_EQ(v[1].color.a, 1);
  t.advance(0.25);
  EXPECT_EQ(画().size(), 1u) << "the first chip has faded";
  // Brings the total to 0.7 seconds, the end of the longer-lived chip.
  t.advance(0.15);
  EXPECT_FALSE(还在) << "gone with its last chip";
  EXPECT_TRUE(画().empty());
}

TEST_F(石头测试, HPBarShowsOnceDamagedAndFollowsTheSetting) {
  石头* s = 放一块(100);
  auto* 条 = s->get<eng::Control>("血条");
  ASSERT_TRUE(条);
  EXPECT_FALSE(条->visible());
  s->敲一下(50, true);
  EXPECT_TRUE(条->visible());
  EXPECT_NEAR(条->get<eng::Control>("填充")->size().x, 条->size().x * 0.5, 0.01);
  // The setting wins over the damage: the bar hides although the rock is at half.
  s->设血条可见(false);
  EXPECT_FALSE(条->visible());
}
