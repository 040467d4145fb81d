// The timed decryption games: their rules as plain steps, and each game in a
// real tree through the stand-in window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/game/文档画布.h"
#include "tests/game/解密场地替身.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/解密/小羊.h"
#include "游戏代码/解密/打地鼠.h"
#include "游戏代码/解密/接星星.h"
#include "游戏代码/解密/泡泡.h"
#include "游戏代码/解密/玩具枪.h"
#include "游戏代码/解密/解密窗.h"
#include "游戏代码/解密/连点.h"

#ifndef KD_SOURCE_DIR
// Used when the build does not define the source folder: assets are then looked up, and the docs
// picture written, relative to the working directory.
#define KD_SOURCE_DIR "."
#endif

namespace {

using eng::InputEvent;
using eng::InputType;
using eng::Rect2;
using eng::Vec2;
// Rule tests step by this fixed time, so a delay turns into a known number of frames: 0.3 s is 18
// and 0.6 s is 36.
constexpr double 帧长 = 1.0 / 60;

// ------------------------------------------------------------------ rules

TEST(打地鼠规则, OnlyPressesOnTheLitCellCountAndTheScoreNeverGoesBelowZero) {
  // Each case sets the state by hand, without a lighting. A lit cell of -1 means that nothing has
  // been lit yet, and pressing -1 must not count as a match with it.
  struct 例 {
    const char* 名;
    int 起分;
    int 亮;
    bool 假;
    std::vector<int> 按;
    int 分;
  } 表[] = {
      {"three quick presses on a real one", 0, 4, false, {4, 4, 4}, 3},
      {"a fake at 0 leaves 0", 0, 4, true, {4}, 0},
      {"fakes take back", 3, 2, true, {2, 2}, 1},
      {"a dim cell counts nothing", 5, 0, false, {1, 8}, 5},
      {"nothing before the first lighting", 0, -1, false, {0, -1}, 0},
  };
  for (const auto& e : 表) {
    打地鼠规则 r;
    r.分 = e.起分;
    r.亮 = e.亮;
    r.假 = e.假;
    for (int 格 : e.按) r.按(格);
    EXPECT_EQ(r.分, e.分) << e.名;
  }
  打地鼠规则 r;
  r.分 = 14;
  r.亮 = 3;
  EXPECT_FALSE(r.赢了());
  EXPECT_TRUE(r.按(3));
  EXPECT_TRUE(r.赢了()) << "15 wins, whatever the description says";
}

// The fixed seed makes the draws repeatable. With 4000 draws a cell comes up about 444 times, so
// 300 is a loose floor. The last two bounds show that waits come from near both ends of 0.42 to
// 0.75 s, not merely from somewhere inside.
TEST(打地鼠规则, LightingDrawsAnyOfNineCellsAboutOneInThreeFakeAndWaitsInItsRange) {
  eng::Random rng(3);
  打地鼠规则 r;
  int 假 = 0, 见过[9] = {};
  double 最短 = 1, 最长 = 0;
  for (int i = 0; i < 4000; ++i) {
    r.点亮(rng);
    ASSERT_GE(r.亮, 0);
    ASSERT_LT(r.亮, 9);
    ++见过[r.亮];
    假 += r.假;
    const double w = 打地鼠规则::等待(rng);
    最短 = std::min(最短, w);
    最长 = std::max(最长, w);
  }
  for (int n : 见过) EXPECT_GT(n, 300);
  EXPECT_NEAR(假 / 4000.0, 0.35, 0.03);
  EXPECT_GE(最短, 0.42);
  EXPECT_LT(最长, 0.75);
  EXPECT_LT(最短, 0.45);
  EXPECT_GT(最长, 0.72);
}

// A piece placed by hand, with no new piece due this step.
接星星规则 有一个(Vec2 位置, bool 炸弹, int 接住 = 0) {
  接星星规则 r;
  // At 300 px/s a piece moves 5 px in one frame. One placed at y = 230 therefore crosses the catch
  // height of 232 in a single step, while one at 200 stays above it.
  r.落.push_back({位置, 300, 炸弹});
  r.接住 = 接住;
  return r;
}

TEST(接星星规则, ThePieceWhoseCentreIsOverTheBasinAtTheLineIsCaughtAndOthersFallThrough) {
  eng::Random rng(1);
  // The catch line is 384 − 96 = 288; a 56 px piece reaches it at y = 232.
  // The basin under the pointer at 250 spans 165..335.
  struct 例 {
    const char* 名;
    Vec2 位置;
    bool 炸弹;
    int 起;
    int 接住;
    size_t 报;  // catches reported for the floating texts
    size_t 剩;
  } 表[] = {
      {"a star over the middle", {222, 230}, false, 0, 1, 1, 0},
      {"a bomb at 0 leaves 0", {222, 230}, true, 0, 0, 1, 0},
      {"a bomb takes one back", {222, 230}, true, 5, 4, 1, 0},
      {"centre on the basin's left edge", {165 - 28, 230}, false, 0, 1, 1, 0},
      {"centre on the right edge", {335 - 28, 230}, false, 0, 1, 1, 0},
      {"centre just outside", {336 - 28, 230}, false, 0, 0, 0, 1},
      {"not down to the line yet", {222, 200}, false, 0, 0, 0, 1},
      {"below the area: missed and gone", {10, 383}, false, 0, 0, 0, 0},
  };
  // A catch is judged at the piece's centre, 28 px in from its left side, and both edges of the
  // basin count. Bombs are reported like stars, even at a count of 0, so that a text can be shown
  // for them. The piece at y = 383 moves to 388, past the area's height of 384, and is removed.
  for (const auto& e : 表) {
    auto r = 有一个(e.位置, e.炸弹, e.起);
    EXPECT_EQ(r.走(帧长, 250, rng).size(), e.报) << e.名;
    EXPECT_EQ(r.接住, e.接住) << e.名;
    EXPECT_EQ(r.落.size(), e.剩) << e.名;
  }
}

TEST(接星星规则, TheBasinIsClampedPiecesDropEveryThirdOfASecondAndTheWinningCatchEndsTheStep) {
  eng::Random rng(2);
  接星星规则 r;
  // A step of zero time moves the basin and nothing else. The basin is 170 wide and centred on the
  // pointer: 300 puts its left side at 215, and far-off pointers stop it at 0 or at 496 − 170 =
  // 326.
  r.走(0, -500, rng);
  EXPECT_EQ(r.盆x, 0);
  r.走(0, 5000, rng);
  EXPECT_EQ(r.盆x, 496 - 170);
  r.走(0, 300, rng);
  EXPECT_EQ(r.盆x, 300 - 85);

  接星星规则 s;
  int 帧 = 0;
  while (s.落.empty()) {
    s.走(帧长, 0, rng);
    ++帧;
  }
  EXPECT_EQ(帧, 18) << "0.3 s at 60 frames a second";
  const auto& p = s.落[0];
  // A new piece starts at y = -60 and falls already in the step that made it, so its first
  // position includes one frame at 260 to 380 px/s.
  EXPECT_GE(p.位置.y, -60 + 260 * 帧长 - 1e-3);
  EXPECT_LT(p.位置.y, -60 + 380 * 帧长);
  EXPECT_GE(p.位置.x, 0);
  EXPECT_LT(p.位置.x, 496 - 56);

  // A star just beside the basin falls past the line and out of the area.
  auto 旁 = 有一个({336 - 28, 100}, false);
  for (int i = 0; i < 120 && !旁.落.empty(); ++i) {
    // Setting the clock back each frame keeps new pieces out, so the list is empty exactly when
    // this star has gone. It needs about 57 frames to fall from 100 to 384, well under the limit
    // of 120.
    旁.钟 = 0;
    旁.走(帧长, 250, rng);
  }
  EXPECT_TRUE(旁.落.empty());
  EXPECT_EQ(旁.接住, 0);

  // Two stars land together; the first wins and the second stays up.
  接星星规则 w;
  // With 19 caught, the first star makes 20 and the step stops there. The second has crossed the
  // line too but stays in the list and is not reported.
  w.接住 = 19;
  w.落 = {{{222, 230}, 300, false}, {{222, 231}, 300, false}};
  EXPECT_EQ(w.走(帧长, 250, rng).size(), 1u);
  EXPECT_TRUE(w.赢了());
  EXPECT_EQ(w.落.size(), 1u);
}

TEST(泡泡, BubblesAreDueEvery022sAndLandInsideTheAreaAboveTheBottomStrip) {
  // 0.22 s is 13.2 frames, so a bubble is due on the 14th step. The count starts at 1 because the
  // loop ends on the due step without counting it.
  泡泡钟 钟{0.22};
  int 帧 = 1;
  while (!钟.走(帧长)) ++帧;
  EXPECT_EQ(帧, 14);
  // The clock goes back to 0 and drops the overshoot of about 0.013 s, so bubbles really come
  // every 14 frames.
  EXPECT_EQ(钟.钟, 0);
  eng::Random rng(4);
  for (int i = 0; i < 2000; ++i) {
    // A bubble is 76 px wide and the bottom 96 px are kept free, which leaves 0 to 420 across and
    // 0 to 288 down for its top left corner.
    const Vec2 p = 泡泡::位置({496, 384}, rng);
    ASSERT_GE(p.x, 0);
    ASSERT_LT(p.x, 496 - 76);
    ASSERT_GE(p.y, 0);
    ASSERT_LT(p.y, 384 - 96);
  }
  // A play area too small for a bubble still places it.
  const Vec2 p = 泡泡::位置({40, 50}, rng);
  // Here the width minus the bubble is negative, so the range has to be held at 0 or more before
  // drawing from it. The bubble then sticks out to the right, which is accepted.
  EXPECT_GE(p.x, 0);
  EXPECT_GE(p.y, 0);
}

// Motion aims even without a button held, so that the crosshair follows a hovering mouse. Firing
// happens on release, which lets a finger slide to its target first.
TEST(玩具枪规则, PressesAndDragsAimReleasesFireOtherButtonsDoNothing) {
  using 动 = 玩具枪规则::动作;
  const Vec2 p{10, 10};
  InputEvent 右按 = InputEvent::mouse(true, p, eng::MouseButton::right);
  InputEvent 右放 = InputEvent::mouse(false, p, eng::MouseButton::right);
  InputEvent 滚轮;
  滚轮.type = InputType::mouse_wheel;
  struct 例 {
    const char* 名;
    InputEvent e;
    动 做;
  } 表[] = {
      {"touch press", InputEvent::touch(InputType::touch_press, p), 动::瞄},
      {"touch drag", InputEvent::touch(InputType::touch_drag, p), 动::瞄},
      {"left press", InputEvent::mouse(true, p), 动::瞄},
      {"mouse motion, no button", InputEvent::motion(p, {1, 0}, 0), 动::瞄},
      {"touch release", InputEvent::touch(InputType::touch_release, p), 动::开枪},
      {"left release", InputEvent::mouse(false, p), 动::开枪},
      {"right press", 右按, 动::无},
      {"right release", 右放, 动::无},
      {"wheel", 滚轮, 动::无},
  };
  for (const auto& e : 表) EXPECT_EQ(玩具枪规则::看输入(e.e), e.做) << e.名;
}

TEST(玩具枪规则, AShotHitsTheFirstBubbleWithin46PxOfItsEdge) {
  // The first two overlap, so a shot inside both shows that list order decides, not which one is
  // nearer.
  const Rect2 泡[] = {{100, 100, 76, 76}, {120, 100, 76, 76}, {300, 200, 76, 76}};
  struct 例 {
    const char* 名;
    Vec2 p;
    int 中;
  } 表[] = {
      {"inside both: the first", {150, 130}, 0},
      {"40 px left of the edge", {60, 138}, 0},
      {"46 px: still", {54, 138}, 0},
      {"47 px: missed", {53, 138}, -1},
      {"40 px right of the second only", {236, 138}, 1},
      {"a corner 40 px out both ways", {260 + 76 + 0, 160}, 2},
      {"46 px below the third", {338, 322}, 2},
      {"far from all", {450, 20}, -1},
  };
  // The margin is measured from the bubble's edge and includes its limit: with the left edge at
  // 100, a shot at 54 hits and one at 53 misses. The shot at 236 is 40 px from the second bubble
  // but 60 from the first, so it picks the second.
  for (const auto& e : 表) EXPECT_EQ(玩具枪规则::命中(泡, e.p), e.中) << e.名;
  EXPECT_EQ(玩具枪规则::命中({}, {0, 0}), -1);
}

// The expected values follow from a take-off speed of 700 px/s and a pull of 2000 px/s²: the top
// is 700² / 4000 = 122.5 px and the flight lasts 1400 / 2000 = 0.7 s. The tolerances allow for
// moving in whole frames.
TEST(小羊规则, AJumpRisesAbout122PxLastsAbout07sAndATapInTheAirDoesNothing) {
  eng::Random rng(5);
  小羊规则 r;
  r.障钟 = 1e9;  // no obstacles here
  ASSERT_TRUE(r.跳());
  double 最高 = 0;
  int 帧 = 0;
  bool 空中点过 = false;
  // The body must run before the test, because the height is still 0 until the first step after
  // the jump.
  do {
    r.走(帧长, rng);
    ++帧;
    最高 = std::max(最高, r.高);
    // Frame 10 is well inside the flight. The speed is compared too, since a refused jump that
    // still changed it would bend the arc.
    if (帧 == 10) {
      const double 竖速 = r.竖速;
      EXPECT_FALSE(r.跳()) << "airborne";
      EXPECT_EQ(r.竖速, 竖速);
      空中点过 = true;
    }
  } while (r.高 > 0 && 帧 < 200);
  EXPECT_TRUE(空中点过);
  EXPECT_NEAR(最高, 122.5, 6);
  EXPECT_NEAR(帧 * 帧长, 0.7, 0.04);
  EXPECT_EQ(r.竖速, 0) << "landed";
  EXPECT_TRUE(r.跳()) << "on the ground again";
}

TEST(小羊规则, SpeedGrowsWithRunTimeAndObstaclesComeFasterAsItDoes) {
  eng::Random rng(6);
  小羊规则 r;
  int 帧 = 0;
  while (r.障.empty()) {
    r.走(帧长, rng);
    ++帧;
  }
  EXPECT_EQ(帧, 36) << "the first after 0.6 s";
  const Rect2 b = r.障[0];
  EXPECT_EQ(b.end().y, 384 - 96) << "stands on the ground line";
  EXPECT_GE(b.size.y, 52);
  EXPECT_LT(b.size.y, 86);
  EXPECT_GE(b.size.x, 36);
  EXPECT_LT(b.size.x, 62);
  EXPECT_NEAR(b.pos.x, 496 + 20 - r.速 * 帧长, 1e-3) << "came in 20 px right and moved once";
  // Gaps are drawn from 0.85 to 1.5 s and multiplied by the starting speed over the current one,
  // so they shorten in time as the run speeds up.
  const double 比 = 小羊规则::跑初速 / r.速;
  EXPECT_GE(r.障钟, 0.85 * 比);
  EXPECT_LT(r.障钟, 1.5 * 比);

  // Far on, the gap factor has shrunk with the speed.
  小羊规则 s;
  // At 10 s the speed is about 320 + 140 = 460 px/s, so the longest gap falls from 1.5 s to about
  // 1.04 s. Clearing 障钟 makes an obstacle due in this very step, which forces a new gap to be
  // drawn.
  s.跑时 = 10;
  s.障钟 = 0;
  s.走(帧长, rng);
  EXPECT_NEAR(s.速, 320 + 14 * (10 + 帧长), 1e-9);
  EXPECT_LT(s.障钟, 1.5 * 320 / s.速);
  EXPECT_NEAR(s.剩余, 15 - 10 - 帧长, 1e-9);
}

TEST(小羊规则, ThreeCrashesLoseTwoCrashesAndFifteenSecondsWin) {
  eng::Random rng(7);
  // An obstacle on the hit box (48 × 48 from 12 px into the sheep, 24 px
  // below its top) crashes; one a pixel clear of it does not.
  auto 撞上 = [](小羊规则& r, float 右移) {
    const Rect2 判 = r.判定框();
    // The obstacle's right side touches the hit box, plus the given shift. At about 320 px/s it
    // moves some 5.3 px left during the step before the check, so a shift of 0 ends clear while a
    // shift of 10 still overlaps.
    r.障 = {{判.pos.x - 30 + 右移, 判.pos.y, 30, 48}};
  };
  小羊规则 r;
  r.障钟 = 1e9;
  撞上(r, 0);  // it moves left this step: clear
  EXPECT_EQ(r.走(帧长, rng), 小羊规则::结果::跑着);
  撞上(r, 10);
  EXPECT_EQ(r.走(帧长, rng), 小羊规则::结果::撞了);
  EXPECT_EQ(r.命, 2);
  // A crash removes the obstacles and puts the next one 0.9 s away, so one block cannot take a
  // second life on the following frame.
  EXPECT_TRUE(r.障.empty());
  EXPECT_EQ(r.障钟, 0.9);
  const double 跑时 = r.跑时;
  r.障钟 = 1e9;
  撞上(r, 10);
  EXPECT_EQ(r.走(帧长, rng), 小羊规则::结果::撞了);
  EXPECT_GT(r.跑时, 跑时) << "a crash does not restart the run";
  r.障钟 = 1e9;
  // The state is copied after two crashes so that the same run can be followed to both endings:
  // the original crashes a third time, the copy runs on with one life.
  小羊规则 两命 = r;
  撞上(r, 10);
  EXPECT_EQ(r.走(帧长, rng), 小羊规则::结果::输了);

  // Two crashes behind it, the sheep that lasts to 15 s wins.
  小羊规则::结果 果 = 小羊规则::结果::跑着;
  int 帧 = 0;
  while (果 == 小羊规则::结果::跑着 && 帧 < 2000) {
    // Renewed every frame, so nothing comes into the copy's way and the run time alone decides.
    两命.障钟 = 1e9;
    果 = 两命.走(帧长, rng);
    ++帧;
  }
  EXPECT_EQ(果, 小羊规则::结果::赢了);
  EXPECT_EQ(两命.命, 1);
  EXPECT_GE(两命.跑时, 15);
  // The win comes on the first step that reaches 15 s, not a frame later.
  EXPECT_LT(两命.跑时, 15 + 帧长);

  // Jumping clears a tall block.
  小羊规则 j;
  j.障钟 = 1e9;
  j.跳();
  // After 15 frames, or 0.25 s, the sheep is around 110 px up, close to the top of its jump.
  for (int i = 0; i < 15; ++i) j.走(帧长, rng);
  // The hit box ends at the sheep's feet, since 24 + 48 = 72 is its full height. Its bottom is
  // therefore as high above the ground as 高, and more than 86 clears the tallest block.
  ASSERT_GT(j.高, 86 + 24 - 72 + 48);
  const Rect2 判 = j.判定框();
  // The block is placed under the hit box in the horizontal direction, so height is the one thing
  // that keeps them apart.
  j.障 = {{判.pos.x + 5, j.地线() - 85, 40, 85}};
  EXPECT_EQ(j.走(帧长, rng), 小羊规则::结果::跑着);
}

// ------------------------------------------------------- in a real tree

class 限时小游戏 : public ::testing::Test {
 protected:
  void SetUp() override { eng::set_data_root(KD_SOURCE_DIR); }
  // One physical tap as a desktop click delivers it: the mouse press and
  // release, each with its touch copy.
  void 点(Vec2 屏) {
    // Both the mouse events and their touch copies are sent because a game that answered to each
    // of them would count one click twice. Tests that compare exact scores would show it.
    auto& t = *场.树;
    t.push_input(InputEvent::mouse(true, 屏));
    t.push_input(InputEvent::touch(InputType::touch_press, 屏, 0, true));
    t.push_input(InputEvent::mouse(false, 屏));
    t.push_input(InputEvent::touch(InputType::touch_release, 屏, 0, true));
  }
  Vec2 屏上(const eng::Control& c) const { return c.global_rect().center(); }
  void 秒(double s) {
    // Rounds to the nearest frame, so a product just under a whole number does not lose one.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) 场.帧(帧长);
  }
  // Nodes waiting to be deleted are still children until the frame ends, so they are left out. The
  // order is that of the children, oldest first, and tests rely on it to pick the oldest or newest
  // bubble and to match pictures with pieces.
  std::vector<eng::Control*> 叫(const std::string& 名) {
    std::vector<eng::Control*> 有;
    for (auto* n : 场.区().children())
      if (n->name() == 名 && !n->is_queued_for_deletion())
        if (auto* c = eng::as_control(n)) 有.push_back(c);
    return 有;
  }
  解密场地替身 场;
};

TEST_F(限时小游戏, EveryGameIsInTheTableAndWritesItsCountdownNeverBelowZero) {
  // The sheep game reports a limit of 0 because it runs its own clock. It cannot fail by the
  // shared countdown, so its case stops after the opening text.
  struct 例 {
    const char* 玩法;
    const char* 开始;
    double 限时;
    bool 会超时;
  } 表[] = {
      {"打地鼠", "20.0 秒 · 0 / 15 个", 20, true}, {"接星星", "10.0 秒 · 接住 0 / 20", 10, true},
      {"泡泡", "20.0 秒 · 0 / 30 个", 20, true},   {"玩具枪", "20.0 秒 · 打中 0 / 30 个", 20, true},
      {"小羊", "15.0 秒 · 剩余 3 条命", 0, false},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.玩法);
    ASSERT_TRUE(有小游戏(e.玩法));
    解密场地替身 s;
    auto& g = s.开(造小游戏(e.玩法, s));
    EXPECT_EQ(g.type_name(), std::string(e.玩法));
    EXPECT_EQ(g.限时(), e.限时);
    EXPECT_EQ(g.倒计时文字(), e.开始);
    if (!e.会超时) continue;
    // Nobody plays (the basin catches what falls into it): the shared
    // countdown runs out.
    for (int i = 0; i < 60 * e.限时 + 2 && s.进行中(); ++i) s.帧(帧长);
    // The whole list is compared, so a second failure reported after the first would show up as
    // well.
    EXPECT_EQ(s.失败原因, std::vector<std::string>{"时间到了"});
    EXPECT_TRUE(g.倒计时文字().starts_with("0.0 秒 · ")) << g.倒计时文字();
  }
}

TEST_F(限时小游戏, WhackCountsEveryPressOnTheLitCrystalAndTheLightingStopsWithThePlay) {
  auto& g = 场.开(std::make_unique<打地鼠游戏>(场));
  场.帧(帧长);
  ASSERT_TRUE(场.区().find_child("水晶图例")) << "the legend tops the grid";
  // Cells are numbered by rows: 4 is the middle one and 8 the last. Columns are 162 px apart and
  // rows 104, and the first row starts at 78 to leave room for the legend.
  EXPECT_EQ(g.格(4)->rect(), (Rect2{162, 78 + 104, 150, 96}));
  EXPECT_EQ(g.格(8)->rect(), (Rect2{324, 78 + 208, 150, 96}));
  // Wait for a real crystal, then three quick taps on it.
  for (int i = 0; i < 600 && g.规则().假; ++i) 场.帧(帧长);
  ASSERT_FALSE(g.规则().假);
  const int 亮 = g.规则().亮;
  const Vec2 那 = 屏上(*g.格(亮));
  // The next cell, wrapping from 8 to 0, is sure to be a different one and therefore dim, as one
  // cell is lit at a time.
  const Vec2 别处 = 屏上(*g.格((亮 + 1) % 9));
  点(那);
  点(那);
  点(别处);
  点(那);
  场.帧(帧长);
  // A guard for the test itself: if the light had moved between the taps, the score below would
  // mean nothing.
  ASSERT_EQ(g.规则().亮, 亮) << "still lit (0.42 s at least)";
  EXPECT_EQ(g.规则().分, 3);
  // Four taps give three refreshes, as the press on the dim cell changes nothing.
  EXPECT_EQ(场.刷倒计时次数, 3);
  EXPECT_TRUE(g.倒计时文字().ends_with(" · 3 / 15 个")) << g.倒计时文字();

  // A fake at a score of 0 leaves 0.
  解密场地替身 s2({496, 384}, 11);
  auto& h = s2.开(std::make_unique<打地鼠游戏>(s2));
  for (int i = 0; i < 600 && !h.规则().假; ++i) s2.帧(帧长);
  ASSERT_TRUE(h.规则().假);
  s2.树->push_input(InputEvent::mouse(true, 屏上(*h.格(h.规则().亮))));
  s2.树->push_input(InputEvent::mouse(false, 屏上(*h.格(h.规则().亮))));
  s2.帧(帧长);
  EXPECT_EQ(h.规则().分, 0);
  // A fake pressed at 0 leaves the score as it was but still refreshes the countdown text.
  EXPECT_EQ(s2.刷倒计时次数, 1);

  // Lost: no cell lights any more, and a press counts nothing.
  场.失败("时间到了");
  const int 最后 = g.规则().亮;
  const int 分 = g.规则().分;
  秒(3);
  EXPECT_EQ(g.规则().亮, 最后);
  点(屏上(*g.格(最后)));
  场.帧(帧长);
  EXPECT_EQ(g.规则().分, 分);
  // And the game gone with its window takes its pending lighting along.
  const size_t 等着 = s2.树->pending_waits();
  // Without a wait pending at this point, the comparison at the end could not show that one was
  // dropped.
  ASSERT_GT(等着, 0u);
  s2.游戏->queue_free();
  // The pointer is cleared before the next frame deletes the node, so that nothing can reach the
  // game through it.
  s2.游戏 = nullptr;
  s2.帧(帧长);
  // One long step of 1 s passes the longest lighting wait of 0.75 s. A lighting that had outlived
  // its game would run here, on a deleted node.
  s2.帧(1.0);
  EXPECT_LT(s2.树->pending_waits(), 等着);
}

TEST_F(限时小游戏, WhackFifteenWins) {
  auto& g = 场.开(std::make_unique<打地鼠游戏>(场));
  for (int i = 0; i < 60 * 20 && 场.进行中(); ++i) {
    // A lit crystal can be pressed again on each frame, so 15 points come long before the 20 s are
    // over. The exact score at the end shows that play stops on the winning press.
    if (!g.规则().假) 点(屏上(*g.格(g.规则().亮)));
    场.帧(帧长);
  }
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_TRUE(场.失败原因.empty());
  EXPECT_EQ(g.规则().分, 15);
}

TEST_F(限时小游戏, CatchStarsPicturesFollowThePiecesAndTheBasinThePointer) {
  auto& g = 场.开(std::make_unique<接星星游戏>(场));
  auto* 盆 = eng::as_control(场.区().find_child("铁盆"));
  ASSERT_TRUE(盆);
  EXPECT_EQ(盆->rect(), (Rect2{200, 288, 170, 90})) << "before the first frame";
  场.指针位置 = {100, 50};
  int 接过 = 0, 飘过 = 0;
  for (int i = 0; i < 60 * 4 && 场.进行中(); ++i) {
    // Follow the lowest piece that is a star.
    const auto& 落 = g.规则().落;
    const 接星星规则::落物* 低 = nullptr;
    for (const auto& p : 落)
      if (!p.炸弹 && (!低 || p.位置.y > 低->位置.y)) 低 = &p;
    // The basin centres itself on the pointer, so aiming at the piece's middle, 28 px in, puts the
    // basin right under it.
    if (低) 场.指针位置.x = 低->位置.x + 28;
    const int 前 = g.规则().接住;
    场.帧(帧长);
    接过 += g.规则().接住 > 前;
    飘过 = static_cast<int>(场.飘字.size());
    const auto 图 = 叫("落物");
    // Pictures and pieces are matched by index, so a picture must be removed along with its piece
    // and in the same place in the order.
    ASSERT_EQ(图.size(), g.规则().落.size());
    for (size_t k = 0; k < 图.size(); ++k) {
      EXPECT_EQ(图[k]->position(), g.规则().落[k].位置);
      // Bombs share the picture name with stars and differ by a tint that lowers the green.
      EXPECT_EQ(图[k]->modulate().g < 1, g.规则().落[k].炸弹);
    }
    EXPECT_EQ(盆->position().x, std::clamp(场.指针位置.x - 85, 0.f, 326.f));
  }
  EXPECT_GT(接过, 3);
  // Not an exact match, because a bomb that falls into the basin shows a text too without raising
  // the count.
  EXPECT_GE(飘过, 接过);
  EXPECT_GE(场.刷倒计时次数, 接过);
  EXPECT_NE(g.倒计时文字().find("接住 " + std::to_string(g.规则().接住) + " / 20"),
            std::string::npos);
}

TEST_F(限时小游戏, BubblesPopOnAPressEvenWhileFadingAndThirtyWin) {
  auto& g = 场.开(std::make_unique<泡泡游戏>(场));
  for (int i = 0; i < 14; ++i) 场.帧(帧长);
  auto 泡 = 叫("泡泡");
  ASSERT_EQ(泡.size(), 1u);
  EXPECT_EQ(泡[0]->size(), Vec2(76, 76));
  // 0.8 s into its 1.1 s: most of the way up and faded.
  for (int i = 0; i < 48; ++i) 场.帧(帧长);
  泡 = 叫("泡泡");
  ASSERT_FALSE(泡.empty());
  eng::Control* 老 = 泡[0];
  EXPECT_LT(老->modulate().a, 0.35f);
  // The weak handle turns false once the node is deleted, so it can be tested afterwards where a
  // plain pointer could not.
  const eng::Weak<eng::Control> 它(老);
  点(屏上(*老));
  场.帧(帧长);
  EXPECT_EQ(g.规则().戳破, 1);
  EXPECT_EQ(场.飘字, std::vector<std::string>{"+1"});
  EXPECT_FALSE(它) << "popped bubbles go";
  // Left alone a bubble rises 40 px and goes by itself.
  泡 = 叫("泡泡");
  ASSERT_FALSE(泡.empty());
  const eng::Weak<eng::Control> 新(泡.back());
  const float y = 泡.back()->position().y;
  for (int i = 0; i < 30; ++i) 场.帧(帧长);
  ASSERT_TRUE(新);
  EXPECT_LT(新->position().y, y - 5);
  // Together with the 30 frames before, this makes 70 frames or about 1.17 s, just longer than a
  // bubble's life of 1.1 s.
  for (int i = 0; i < 40; ++i) 场.帧(帧长);
  EXPECT_FALSE(新);

  for (int i = 0; i < 60 * 19 && 场.进行中(); ++i) {
    // One bubble comes every 14 frames and is popped at once, so 30 take about 7 s, well within
    // the 19 s allowed.
    if (auto 有 = 叫("泡泡"); !有.empty()) 点(屏上(*有.back()));
    场.帧(帧长);
  }
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(g.规则().戳破, 30);
}

TEST_F(限时小游戏, ToyGunHitsWithinItsMarginMissesSayEmptyAndAShotTakesOneBubble) {
  auto& g = 场.开(std::make_unique<玩具枪游戏>(场));
  EXPECT_TRUE(g.要区输入());
  const Vec2 区原 = 场.区().global_position();
  auto 给 = [&](InputEvent e) {
    // The right side is worked out first from the old position, so both fields receive the same
    // screen point.
    e.global_position = e.position = e.position + 区原;  // play-area coordinates in
    g.区输入(e);
  };
  auto 放 = [&](Vec2 p) { 给(InputEvent::touch(InputType::touch_release, p)); };
  while (g.泡数() < 2) 场.帧(帧长);
  auto 泡 = 叫("泡泡");
  ASSERT_EQ(泡.size(), 2u);
  EXPECT_EQ(泡[0]->mouse_filter(), eng::MouseFilter::ignore) << "the gun's bubbles take no presses";
  // Both on one spot: one shot takes one.
  泡[1]->set_position(泡[0]->position());
  const Rect2 r = 泡[0]->rect();
  给(InputEvent::touch(InputType::touch_press, r.center()));
  ASSERT_TRUE(g.准星()->visible());
  EXPECT_NEAR(g.准星()->rect().center().x, r.center().x, 1e-3) << "centred on the finger";
  EXPECT_NEAR(g.准星()->rect().center().y, r.center().y, 1e-3);
  // The shot counts where the finger is released, 40 px left of the bubble, not where it was
  // pressed.
  放({r.pos.x - 40, r.center().y});
  EXPECT_FALSE(g.准星()->visible());
  EXPECT_EQ(g.规则().打中, 1);
  EXPECT_EQ(g.泡数(), 1u);
  EXPECT_EQ(场.飘字, std::vector<std::string>{"+1"});
  // 40 px below the other one's edge still hits it.
  放({r.center().x, r.end().y + 40});
  EXPECT_EQ(g.规则().打中, 2);
  EXPECT_EQ(g.泡数(), 0u);
  // Nothing within 46 px.
  放({r.center().x, r.end().y + 40});
  // The same point hit a moment ago. It misses now because no bubble is left, which makes the
  // third text "空枪".
  EXPECT_EQ(g.规则().打中, 2);
  EXPECT_EQ(场.飘字.back(), "空枪");
  // A right click neither aims nor fires; a hover aims.
  给(InputEvent::mouse(false, r.center(), eng::MouseButton::right));
  EXPECT_EQ(场.飘字.size(), 3u);
  给(InputEvent::motion({30, 30}, {1, 1}, 0));
  EXPECT_TRUE(g.准星()->visible());
  // Three shots were fired and two hit; a miss shows its text but does not refresh the countdown.
  EXPECT_EQ(场.刷倒计时次数, 2);

  // Thirty hits win; after that the gun does nothing.
  for (int i = 0; i < 60 * 19 && 场.进行中(); ++i) {
    场.帧(帧长);
    if (auto 有 = 叫("泡泡"); !有.empty()) 放(有.back()->rect().center());
  }
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(g.规则().打中, 30);
  // A shot after the win must not even show "空枪", so the number of texts is compared, not the hits
  // alone.
  const size_t 飘 = 场.飘字.size();
  放({10, 10});
  EXPECT_EQ(场.飘字.size(), 飘);
}

TEST_F(限时小游戏, SheepJumpsOnATapOnlyOnTheGroundAndLosesOnTheThirdCrash) {
  auto& g = 场.开(std::make_unique<小羊游戏>(场));
  EXPECT_TRUE(g.要区输入());
  EXPECT_EQ(g.限时(), 0) << "its own clock";
  auto* 羊 = eng::as_control(场.区().find_child("小羊"));
  ASSERT_TRUE(羊);
  EXPECT_EQ(羊->rect(), (Rect2{0.18f * 496, 384 - 96 - 72, 72, 72}));
  auto 按 = [&](InputEvent e) { g.区输入(e); };
  按(InputEvent::mouse(true, {5, 5}, eng::MouseButton::right));
  场.帧(帧长);
  EXPECT_EQ(g.规则().高, 0) << "a right click does not jump";
  按(InputEvent::touch(InputType::touch_press, {5, 5}));
  场.帧(帧长);
  EXPECT_GT(g.规则().高, 0);
  for (int i = 0; i < 10; ++i) 场.帧(帧长);
  // Eleven frames after the tap the sheep is about 90 px up, so a picture 60 px above its standing
  // place has plainly followed the rules.
  EXPECT_LT(羊->position().y, 384 - 96 - 72 - 60) << "drawn at its height";
  const double 竖速 = g.规则().竖速;
  按(InputEvent::mouse(true, {5, 5}));
  EXPECT_EQ(g.规则().竖速, 竖速) << "a tap in the air does nothing";

  // Never jumping again, it crashes three times and loses.
  for (int i = 0; i < 60 * 15 && 场.进行中(); ++i) 场.帧(帧长);
  EXPECT_EQ(场.失败原因, std::vector<std::string>{"小羊跑不动了"});
  // The third crash has no text of its own: it ends the game, and the failure reason takes its
  // place.
  EXPECT_EQ(场.飘字, (std::vector<std::string>{"撞到了 · 还剩 2 条命", "撞到了 · 还剩 1 条命"}));
  EXPECT_EQ(场.成功次数, 0);
  // The time in front depends on when the blocks came, so the text is compared from "剩余" on.
  EXPECT_EQ(g.倒计时文字().substr(g.倒计时文字().find("剩余")), "剩余 0 条命");
}

TEST_F(限时小游戏, SheepThatJumpsTheBlocksAfterTwoCrashesWinsAtFifteenSeconds) {
  auto& g = 场.开(std::make_unique<小羊游戏>(场));
  int 撞 = 0;
  double 剩 = 15;
  for (int i = 0; i < 60 * 16 && 场.进行中(); ++i) {
    const auto& r = g.规则();
    // Let the first two blocks hit, then jump each one as early as still
    // clears it, to be down soon for the next: the sheep is above a block of
    // height b until t after the jump, and must be over it until it passed.
    if (撞 >= 2)
      for (const Rect2& b : r.障) {
        // The sheep is back at height b when 700t − 1000t² = b, and the later solution is taken
        // because it is the way down. For b = 52 that is about 0.616 s, and 0.03 s, nearly two
        // frames, is kept in reserve.
        const double t = (700 + std::sqrt(700.0 * 700 - 4000 * b.size.y)) / 2000 - 0.03;
        const double 距 = b.pos.x - r.判定框().end().x;
        // In that time the block must cover the gap, the 48 px hit box and its own width. For a
        // block 52 high and 40 wide at 320 px/s, that is about 187 − 88, so the jump comes when
        // the gap is under 99 px.
        if (距 > 0 && 距 < r.速 * t - (48 + b.size.x))
          g.区输入(InputEvent::touch(InputType::touch_press, {1, 1}));
      }
    场.帧(帧长);
    // The two crashes that leave lives show one text each, so the number of texts serves as the
    // number of crashes.
    撞 = static_cast<int>(场.飘字.size());
    EXPECT_LE(g.规则().剩余, 剩);
    剩 = g.规则().剩余;
  }
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(g.规则().命, 1);
  EXPECT_TRUE(场.失败原因.empty());
}

}  // namespace

// ------------------------------------------------------ in the real window

namespace {

class 限时小游戏在窗里 : public ::testing::Test {
 public:
  void SetUp() override {
    eng::clock::use_virtual(true);
    eng::set_data_root(KD_SOURCE_DIR);
    eng::register_ui_types();
    eng::rng().seed_with(7);
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    tree->change_scene(std::make_unique<eng::Control>());
  }
  void TearDown() override { tree.reset(); }
  // Opens the treasure's window and presses "开始挑战".
  解密窗* 开玩(std::string_view 名) {
    窗 = tree->current_scene()->add(std::make_unique<解密窗>());
    // The table lookup is dereferenced at once, so the name must be one that the treasure table
    // holds.
    窗->打开(std::string(名), *特殊宝藏表::_找特殊宝藏(名));
    帧(30);
    手点(窗->钮(0)->global_rect().center());
    EXPECT_TRUE(窗->进行中());
    return 窗;
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  // A phone's tap: each touch with the mouse copy the platform makes of it.
  void 手点(Vec2 p) {
    tree->push_touch(InputType::touch_press, p);
    tree->push_touch(InputType::touch_release, p);
    帧();
  }
  // A desktop click: each mouse event with its touch copy.
  void 鼠点(Vec2 p) {
    tree->push_input(InputEvent::mouse(true, p));
    tree->push_input(InputEvent::touch(InputType::touch_press, p, 0, true));
    tree->push_input(InputEvent::mouse(false, p));
    tree->push_input(InputEvent::touch(InputType::touch_release, p, 0, true));
    帧();
  }
  Vec2 区上(Vec2 p) const { return 窗->区().global_position() + p; }
  // Taps the newest bubble, this far from its centre.
  void 打新泡(Vec2 偏) {
    eng::Control* 新 = nullptr;
    // The loop runs on past the first match, so it ends with the bubble added last. If there is
    // none, no tap is made.
    for (auto* n : 窗->区().children())
      if (n->name() == "泡泡" && !n->is_queued_for_deletion()) 新 = eng::as_control(n);
    if (新) 手点(新->global_rect().center() + 偏);
  }
  std::vector<std::string> 飘字() const {
    std::vector<std::string> 有;
    for (auto* n : 窗->区().children())
      if (auto* l = dynamic_cast<eng::Label*>(n); l && l->name() == "飘字") 有.push_back(l->text());
    return 有;
  }
  std::unique_ptr<eng::SceneTree> tree;
  解密窗* 窗 = nullptr;
};

TEST_F(限时小游戏在窗里, OnePhysicalTapFiresTheToyGunOnceAndJumpsTheSheepOnce) {
  开玩("玩具枪");
  auto* 枪 = dynamic_cast<玩具枪游戏*>(窗->游戏());
  ASSERT_TRUE(枪);
  EXPECT_EQ(窗->区().mouse_filter(), eng::MouseFilter::stop);
  手点(区上({20, 20}));
  EXPECT_EQ(飘字(), std::vector<std::string>{"空枪"});
  鼠点(区上({20, 20}));
  // A phone tap and a desktop click each arrive as two kinds of event, yet each adds a single
  // "空枪". Acting on the copies as well would make four.
  EXPECT_EQ(飘字(), (std::vector<std::string>{"空枪", "空枪"}));
  while (枪->泡数() < 1) 帧();
  const size_t 泡 = 枪->泡数();
  eng::Control* 第一个 = nullptr;
  for (auto* n : 窗->区().children())
    if (n->name() == "泡泡") 第一个 = eng::as_control(n);
  ASSERT_TRUE(第一个);
  手点(第一个->global_rect().center());
  EXPECT_EQ(枪->规则().打中, 1);
  EXPECT_EQ(枪->泡数(), 泡 - 1);
  EXPECT_EQ(飘字().size(), 3u);
  EXPECT_EQ(窗->倒计时()->text().substr(窗->倒计时()->text().find("打中")), "打中 1 / 30 个");
  窗->关闭();
  // The frame lets the closed window go before the next one is opened in the same scene.
  帧();

  开玩("白色小羊");
  auto* 羊 = dynamic_cast<小羊游戏*>(窗->游戏());
  ASSERT_TRUE(羊);
  手点(区上({100, 100}));
  EXPECT_EQ(羊->规则().跳数, 1);
  while (羊->规则().高 > 0 || 羊->规则().竖速 > 0) 帧();
  // The sheep has to be on the ground again first, because a tap in the air is ignored and would
  // leave the jump count at 1.
  鼠点(区上({100, 100}));
  EXPECT_EQ(羊->规则().跳数, 2);
  EXPECT_TRUE(窗->倒计时()->text().ends_with("剩余 3 条命")) << 窗->倒计时()->text();
}

// The whack-a-crystal and the bubbles take presses on their own buttons;
// the area itself stays out of the way.
TEST_F(限时小游戏在窗里, ButtonGamesCountOnePressPerTapAndTheAreaIgnoresThePointer) {
  开玩("奇妙水晶");
  auto* 鼠 = dynamic_cast<打地鼠游戏*>(窗->游戏());
  ASSERT_TRUE(鼠);
  EXPECT_EQ(窗->区().mouse_filter(), eng::MouseFilter::ignore);
  for (int i = 0; i < 600 && 鼠->规则().假; ++i) 帧();
  const Vec2 p = 鼠->格(鼠->规则().亮)->global_rect().center();
  手点(p);
  鼠点(p);
  // One phone tap and one desktop click on the lit cell make 2; counting the copies too would make
  // 4.
  EXPECT_EQ(鼠->规则().分, 2);
  EXPECT_TRUE(窗->倒计时()->text().ends_with("2 / 15 个")) << 窗->倒计时()->text();
  窗->关闭();
  帧();

  开玩("泡泡");
  auto* 泡 = dynamic_cast<泡泡游戏*>(窗->游戏());
  ASSERT_TRUE(泡);
  帧(14);
  eng::Control* 它 = nullptr;
  for (auto* n : 窗->区().children())
    if (n->name() == "泡泡") 它 = eng::as_control(n);
  ASSERT_TRUE(它);
  手点(它->global_rect().center());
  EXPECT_EQ(泡->规则().戳破, 1);
  EXPECT_EQ(飘字(), std::vector<std::string>{"+1"});
}

// Given up mid-game, or lost while a step was pending: nothing the game
// started (the crystal lighting, the bubbles' rise, the floating texts)
// runs on after the window or its ending.
TEST_F(限时小游戏在窗里, NothingAGameLeftPendingOutlivesItsWindowOrItsEnding) {
  // The star and sheep games move in their own frame step and may have nothing pending, so the
  // check for pending work is skipped for them.
  struct 例 {
    const char* 名;
    bool 有等的;  // something of its own pending a second in
  } 表[] = {{"奇妙水晶", true},
            {"坠落星星", false},
            {"泡泡", true},
            {"玩具枪", true},
            {"白色小羊", false}};
  for (const auto& [名, 有等的] : 表) {
    SCOPED_TRACE(名);
    开玩(名);
    for (int i = 0; i < 60; ++i) {
      // The taps start whatever the game does on a press, such as floating texts and jumps, so
      // that the window is closed with those under way.
      if (i % 7 == 0) 手点(区上({250, 200}));
      帧();
    }
    ASSERT_TRUE(窗->进行中());
    if (有等的) {
      EXPECT_GT(tree->pending_waits() + tree->tween_count(), 0u);
    }
    窗->关闭();
    // Two seconds let the closing itself finish, so that what is still counted afterwards would be
    // something left behind.
    帧(120);
    EXPECT_TRUE(tree->current_scene()->children().empty());
    EXPECT_EQ(tree->pending_waits(), 0u);
    EXPECT_EQ(tree->tween_count(), 0u);
  }
  开玩("奇妙水晶");
  帧(20);
  // A loss keeps the window open on its result page, unlike closing it, so the game has to be
  // cleared from the area separately.
  窗->失败("时间到了");
  帧(120);
  EXPECT_EQ(tree->pending_waits(), 0u) << "no more lighting on the result page";
  EXPECT_EQ(窗->区().child_count(), 0u);
}

// Each of the six timed games mid-play in its window, for docs/.
TEST_F(限时小游戏在窗里, DocsPictureOfTheTimedGames) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  struct 局 {
    const char* 名;
    std::function<void(限时小游戏在窗里&)> 玩;
  };
  // The order here is the order in the picture, row by row with three in a row. Each entry plays
  // to a telling moment and must stop before the game ends.
  const 局 六个[] = {
      {"远古巨肉",
       [](限时小游戏在窗里& t) {
         auto* g = dynamic_cast<连点*>(t.窗->游戏());
         for (int i = 0; i < 23; ++i) {
           t.手点(g->肉()->global_rect().center());
           t.帧(3);
         }
         // One more tap without the pause, so the picture catches its effect while it is fresh.
         t.手点(g->肉()->global_rect().center());
       }},
      {"奇妙水晶",
       [](限时小游戏在窗里& t) {
         auto* g = dynamic_cast<打地鼠游戏*>(t.窗->游戏());
         for (int i = 0; i < 60 * 5; ++i) {
           // At most one press every 36 frames makes nine at the most in 300 frames, which keeps
           // the score under the winning 15.
           if (!g->规则().假 && i % 36 == 0) t.手点(g->格(g->规则().亮)->global_rect().center());
           t.帧();
         }
         while (g->规则().假) t.帧();
         t.帧(4);
       }},
      {"坠落星星",
       [](限时小游戏在窗里& t) {
         auto* g = dynamic_cast<接星星游戏*>(t.窗->游戏());
         for (int i = 0; i < 60 * 4 + 20; ++i) {
           const 接星星规则::落物* 低 = nullptr;
           for (const auto& p : g->规则().落)
             if (!p.炸弹 && p.位置.y < 288 && (!低 || p.位置.y > 低->位置.y)) 低 = &p;
           // The basin is steered by mouse motion, as a player would do it. Pieces already below
           // the line at 288 are passed over, since they can no longer be caught.
           if (低) t.tree->push_input(InputEvent::motion(t.区上(低->位置 + Vec2{28, 0}), {}, 0));
           t.帧();
         }
       }},
      {"泡泡",
       [](限时小游戏在窗里& t) {
         for (int i = 0; i < 60 * 4; ++i) {
           if (i % 45 == 0) t.打新泡({0, 0});
           t.帧();
         }
         t.打新泡({0, 0});
         t.帧(4);
       }},
      {"玩具枪",
       [](限时小游戏在窗里& t) {
         for (int i = 0; i < 60 * 4; ++i) {
           if (i % 45 == 0) t.打新泡({30, 10});
           t.帧();
         }
         t.打新泡({30, 10});
         t.帧(4);
         // A press without a release leaves the crosshair showing in the picture, and no shot is
         // fired.
         t.tree->push_touch(InputType::touch_press, t.区上({300, 170}));
         t.帧();
       }},
      {"白色小羊",
       [](限时小游戏在窗里& t) {
         auto* g = dynamic_cast<小羊游戏*>(t.窗->游戏());
         // Two crashes, then jump the next block and stop at its top.
         while (g->规则().命 > 1) t.帧();
         for (int i = 0; i < 60 * 3; ++i) {
           const auto& r = g->规则();
           bool 跳了 = false;
           for (const Rect2& b : r.障) {
             const double s = (700 + std::sqrt(700.0 * 700 - 4000 * b.size.y)) / 2000 - 0.03;
             const double 距 = b.pos.x - r.判定框().end().x;
             if (距 > 0 && 距 < r.速 * s - (48 + b.size.x)) {
               t.手点(t.区上({200, 200}));
               跳了 = true;
             }
           }
           // A tap already runs a frame of its own, so an extra one here would make the sheep move
           // two frames between checks.
           if (!跳了) t.帧();
           // A negative speed means falling, so the loop stops just past the top of a jump. The
           // first 60 frames are left to run so that the picture is not taken too soon.
           if (i > 60 && r.高 > 60 && r.竖速 < 0) break;
         }
       }},
  };
  std::vector<eng::Image> 图;
  for (const auto& 一 : 六个) {
    SCOPED_TRACE(一.名);
    开玩(一.名);
    一.玩(*this);
    EXPECT_TRUE(窗->进行中());
    // Drawn before the window is closed, while the game is still on screen.
    图.push_back(文档画布::画(*tree));
    ASSERT_FALSE(图.back().empty());
    窗->关闭();
    帧();
  }
  eng::set_font_metrics(nullptr);
  // The panels side by side, three to a row, at 60 % (a phone shows them at
  // about that size to the eye).
  const eng::Rect2 板 = {30, 180, 660, 920};
  constexpr float 缩 = 0.6f;
  // 660 × 920 at 60 % gives 396 × 552 for each panel, and a whole sheet of 1188 × 1104.
  const int 格宽 = static_cast<int>(板.size.x * 缩), 格高 = static_cast<int>(板.size.y * 缩);
  eng::Image 表;
  表.width = 格宽 * 3;
  表.height = 格高 * 2;
  // Four bytes per pixel, all 255: the sheet starts as opaque white.
  表.pixels.assign(static_cast<size_t>(表.width * 表.height * 4), 255);
  for (size_t k = 0; k < 图.size(); ++k) {
    eng::Image 切;
    切.width = static_cast<int>(板.size.x);
    切.height = static_cast<int>(板.size.y);
    切.pixels.resize(static_cast<size_t>(切.width * 切.height * 4));
    // Copied row by row, because a row of the panel is shorter than a row of the screen picture.
    // The panel has to lie inside the 720 × 1280 screen, and it does: it ends at 690 and 1100.
    for (int y = 0; y < 切.height; ++y)
      std::copy_n(
          &图[k].pixels[static_cast<size_t>(
              ((y + static_cast<int>(板.pos.y)) * 图[k].width + static_cast<int>(板.pos.x)) * 4)],
          切.width * 4, &切.pixels[static_cast<size_t>(y * 切.width * 4)]);
    const eng::Image 小 = eng::resize_image(切, 格宽, 格高);
    // The remainder gives the column and the quotient the row: the fifth picture, k = 4, goes to x
    // = 396, y = 552.
    const int ox = static_cast<int>(k % 3) * 格宽, oy = static_cast<int>(k / 3) * 格高;
    for (int y = 0; y < 格高; ++y)
      std::copy_n(&小.pixels[static_cast<size_t>(y * 格宽 * 4)], 格宽 * 4,
                  &表.pixels[static_cast<size_t>(((oy + y) * 表.width + ox) * 4)]);
  }
  文档画布::存(表, std::string(KD_SOURCE_DIR) + "/docs/timed-games.png");
}

}  // namespace
