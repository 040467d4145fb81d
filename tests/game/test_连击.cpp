// Strikes on the main screen: the combo and its text, shakes, critical hits
// and their splash, milestones, and the effects of the ore kinds that burst.
#include "tests/game/主界面测试.h"

#include "engine/core/easing.h"
#include "engine/core/recording_canvas.h"

using eng::Vec2;

namespace {
// Runs strikes on a real main screen and reads back what they did. Tests start from 开, then either
// tap a rock with 敲, which takes the same input path as a player, or call the combo system's
// methods directly to reach one rule alone. Time then moves through 帧 and 秒, and the results are
// read from the shared 状态 and from the nodes on the effect layer. Tests that loop over cases call
// SetUp again for each one, so that no combo, tech or coin carries over.
class 连击测试 : public 主界面测试 {
 protected:
  // The screen past its opening zoom, with the first rocks placed apart at
  // known spots and none of them able to break by accident.
  游戏主界面* 开() {
    游戏主界面* s = 打开();
    if (!s) return nullptr;
    秒(1.0);
    auto rs = 石头们(s);
    for (size_t i = 0; i < rs.size(); ++i) {
      // Rocks are 150 px square, so steps of 160 px leave a 10 px gap and a tap at one centre
      // cannot land on another.
      rs[i]->set_position({480.f, 50.f + 160.f * static_cast<float>(i)});
      结实(rs[i], 1000);
    }
    return s;
  }
  // The two values do separate jobs: 硬度 decides whether a tap shakes the screen, and 剩余硬度 is what
  // strikes take away. That is why 1000 left on a rock of hardness 20 works here.
  static void 结实(石头* 石, int64_t 血, int64_t 硬 = 20) {
    石->硬度 = 硬;  // below 30: a player tap does not shake
    石->剩余硬度 = 血;
  }
  // A rock at a field position, centred at that position + (75, 75).
  石头* 放(游戏主界面* s, Vec2 左上, int64_t 血 = 1000) {
    // EXPECT with an early return stands in for ASSERT, which cannot be used in a function that
    // returns a value.
    石头* 石 = s->矿场->_生成一颗石头();
    EXPECT_TRUE(石);
    if (!石) return nullptr;
    帧();  // entered: the rise and the HP bar are set up
    石->set_position(左上);
    结实(石, 血);
    return 石;
  }
  static Vec2 场心(const 石头* 石) { return 石->position() + 石->size() * 0.5f; }
  // Labels come back in child order, so callers take back() for the one shown last when older ones
  // are still fading.
  std::vector<eng::Label*> 特效字(游戏主界面* s, std::string_view 名) {
    std::vector<eng::Label*> out;
    for (eng::Node* c : s->_特效层->children())
      if (auto* l = dynamic_cast<eng::Label*>(c); l && l->name() == 名) out.push_back(l);
    return out;
  }
  void 敲(石头* 石) { 点(石->get<eng::Control>("石头")->to_global({75, 75})); }
};
}  // namespace

TEST_F(连击测试, PlayerTapsWithinTheWindowBuildTheCombo) {
  struct 例 {
    double 间隔;
    bool 宽窗;
    int 连击;
  };
  // The pairs bracket the window from both sides: it ends between 1.1 and 1.3 s, and with
  // wide_window between 1.9 and 2.1 s. A late tap does not leave the combo at 0 but starts a new
  // one at 1.
  for (例 e : {例{1.1, false, 2}, 例{1.3, false, 1}, 例{1.9, true, 2}, 例{2.1, true, 1}}) {
    SCOPED_TRACE(testing::Message() << e.间隔 << " s, wide window " << e.宽窗);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    if (e.宽窗) s->_状态.科技.已有.insert("wide_window");
    石头* 石 = 石头们(s).front();
    敲(石);
    EXPECT_EQ(s->_状态.连击._连击, 1);
    EXPECT_TRUE(特效字(s, "连击字").empty()) << "a combo of 1 shows nothing";
    秒(e.间隔);
    敲(石);
    EXPECT_EQ(s->_状态.连击._连击, e.连击);
    auto 字 = 特效字(s, "连击字");
    ASSERT_EQ(字.size(), e.连击 == 2 ? 1u : 0u);
    if (!字.empty()) {
      EXPECT_EQ(字[0]->text(), "连击 ×2");
    }
    // 2.5 s is longer than either window, so one wait serves all four cases.
    秒(2.5);
    EXPECT_EQ(s->_状态.连击._连击, 0) << "the combo ends after the window";
    EXPECT_TRUE(特效字(s, "连击字").empty()) << "the text goes away";
  }
}

TEST_F(连击测试, NonPlayerStrikesNeitherCountNorKeepTheComboAlive) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  auto rs = 石头们(s);
  敲(rs[0]);
  ASSERT_EQ(s->_状态.连击._连击, 1);
  // The waits add up to 1.3 s after the tap. Had a strike below restarted the window, only 0.6 s
  // of it would have passed at the later check and the combo would still be 1.
  秒(0.7);
  // Assistants, bombs, aliens, slimes, lightning, blasts: all non-player.
  for (石头* r : rs) r->敲一下(5, true);
  s->连击->_炸一圈(场心(rs[1]), 400, 5);
  s->_状态.科技.已有.insert("auto");
  s->矿场->_刷新自动挖矿();
  EXPECT_EQ(s->_状态.连击._连击, 1);
  秒(0.6);  // 1.3 s after the only tap
  EXPECT_EQ(s->_状态.连击._连击, 0) << "non-player strikes do not restart the window";
  秒(8.5);  // two auto-mining ticks
  EXPECT_EQ(s->_状态.连击._连击, 0);
  EXPECT_TRUE(特效字(s, "连击字").empty());
}

TEST_F(连击测试, ComboTextGrowsToTwentyAndIsTintedByGrade) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  const eng::Color 奶{1.0f, 0.98f, 0.9f, 1}, 黄{1.0f, 0.85f, 0.35f, 1}, 橙{1.0f, 0.6f, 0.22f, 1},
      红{1.0f, 0.34f, 0.26f, 1};
  struct 例 {
    int 连击, 字号;
    eng::Color 色;
  };
  // The size follows 26 + 2 × combo up to a combo of 20: 2 gives 30, 11 gives 48, 20 gives 66, and
  // 35 stays at 66. The colour changes at 4, 7 and 12, so the cases sit on both sides of each
  // change.
  for (例 e : {例{2, 30, 奶}, 例{3, 32, 奶}, 例{4, 34, 黄}, 例{6, 38, 黄}, 例{7, 40, 橙},
               例{11, 48, 橙}, 例{12, 50, 红}, 例{20, 66, 红}, 例{35, 66, 红}}) {
    SCOPED_TRACE(e.连击);
    s->连击->_显示连击({360, 600}, e.连击);
    eng::Label* 字 = 特效字(s, "连击字").back();
    EXPECT_EQ(字->text(), "连击 ×" + std::to_string(e.连击));
    EXPECT_EQ(字->text_style().size, e.字号);
    EXPECT_EQ(字->text_style().color, e.色);
    EXPECT_EQ(字->text_style().outline, 6);
  }
  // At a screen corner the text still starts fully on screen.
  s->连击->_显示连击({0, 0}, 5);
  eng::Label* 角 = 特效字(s, "连击字").back();
  // The label's position is local to the effect layer; adding the layer's own offset gives the
  // screen position, held 12 px in from both edges.
  EXPECT_EQ(角->position() + s->_特效层->global_position(), (Vec2{12, 12}));
  秒(0.9);
  EXPECT_TRUE(特效字(s, "连击字").empty());
}

TEST_F(连击测试, ComboTextGrowsRisesAndFadesWhereverTheScreenIsDrawn) {
  // The frames only age the text; drawing (or a dump) poses it, so a frame
  // drawn at any moment shows it where its motion has it then.
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  s->连击->_显示连击({360, 600}, 3);
  eng::Label* 字 = 特效字(s, "连击字").back();
  // Height and tilt are read before a frame is drawn, as the later poses are measured against
  // them.
  const float 起 = 字->position().y;
  const float 转 = 字->rotation();
  eng::RecordingCanvas 画;
  struct 例 {
    double 到;  // seconds since it appeared, in whole frames
    float 缩放, 转动比, 升, 透明;
  };
  auto 正弦出 = [](double t) {
    return static_cast<float>(eng::ease(eng::Trans::sine, eng::Ease::out, t));
  };
  double 过了 = 0;
  // The rise is 52 px over 0.85 s. Fading starts at 0.5 s and takes 0.35 s, so at 0.7 s the alpha
  // is 1 − 0.2 / 0.35, about 0.43. A scale of -1 marks the moment when the text is still growing
  // and its exact size is not checked.
  for (例 e :
       {例{0.1, -1, -1, 52 * 正弦出(0.1 / 0.85), 1}, 例{0.3, 1, 0, 52 * 正弦出(0.3 / 0.85), 1},
        例{0.7, 1, 0, 52 * 正弦出(0.7 / 0.85), 1 - 0.2f / 0.35f}}) {
    SCOPED_TRACE(e.到);
    // The small tolerance keeps rounding in the summed frame times from adding one frame too many.
    while (过了 + 1e-9 < e.到)
      秒(eng::SceneTree::kFrameSeconds), 过了 += eng::SceneTree::kFrameSeconds;
    tree->render(画);
    if (e.缩放 < 0) {
      EXPECT_GT(字->scale().x, 0.3f) << "it has begun to grow";
    } else {
      EXPECT_EQ(字->scale(), (Vec2{1, 1}));
      EXPECT_EQ(字->rotation(), 转 * e.转动比);
    }
    EXPECT_NEAR(起 - 字->position().y, e.升, 0.01);
    EXPECT_NEAR(字->modulate().a, e.透明, 1e-4);
  }
  秒(0.2);
  EXPECT_TRUE(特效字(s, "连击字").empty()) << "gone once risen and faded";
}

TEST_F(连击测试, EveryTenthComboStrikeRefreshesRocksOnlyWithComboPower) {
  for (bool 有科技 : {false, true}) {
    SCOPED_TRACE(有科技);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    s->_状态.科技.已有.insert("double");  // base power 10, so +5 % shows after rounding
    if (有科技) s->_状态.科技.已有.insert("combo_power");
    auto rs = 石头们(s);
    // A power of 1 serves as a marker: a rock that still has it was not refreshed. With the usual
    // base of 5, the bonus would give 5.25 and round back to 5, hiding the refresh.
    for (石头* r : rs) r->设置镐力(1, 0);
    Vec2 p = rs[0]->敲击点();
    for (int i = 0; i < 9; ++i) s->连击->_on_石头被敲击(p, false);
    for (石头* r : rs) EXPECT_EQ(r->镐力, 1);
    s->连击->_on_石头被敲击(p, false);  // 10th: 10 × 1.05 = 10.5 → 11
    for (石头* r : rs) EXPECT_EQ(r->镐力, 有科技 ? 11 : 1);
    // The combo ends; rocks keep what they were given until the next refresh.
    秒(1.5);
    ASSERT_EQ(s->_状态.连击._连击, 0);
    for (石头* r : rs) EXPECT_EQ(r->镐力, 有科技 ? 11 : 1);
  }
}

TEST_F(连击测试, HeavyTapsShakeOnlyTheBackgroundAndComeToRest) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->_背景);
  Vec2 原位 = s->_背景->position();
  auto rs = 石头们(s);
  // The field's position is kept as well, to show later that the rocks hold still while the
  // background moves.
  Vec2 场位 = s->矿场->部件.矿场->position();
  敲(rs[0]);  // hardness 20: no shake
  EXPECT_FALSE(s->连击->震动中());
  rs[0]->硬度 = 30;
  敲(rs[0]);
  EXPECT_TRUE(s->连击->震动中());
  s->连击->_震一下(50);  // ignored while one runs
  // The second shake asked for 50, so offsets that stay within 3 px show that the first one was
  // neither replaced nor enlarged.
  for (int i = 0; i < 6; ++i) {
    帧();
    Vec2 d = s->_背景->position() - 原位;
    EXPECT_LE(std::abs(d.x), 3.001f);
    EXPECT_LE(std::abs(d.y), 3.001f);
  }
  秒(0.2);
  EXPECT_FALSE(s->连击->震动中());
  // Compared exactly, because a small remainder left by each shake would let the background drift
  // over many taps.
  EXPECT_EQ(s->_背景->position(), 原位);
  EXPECT_EQ(s->矿场->部件.矿场->position(), 场位) << "only the background moves";
}

TEST_F(连击测试, CriticalTapFlashesWithTheSettingAndPaysACoinWithBoomCoin) {
  struct 例 {
    bool 闪光, 金币科技;
  };
  for (例 e : {例{false, false}, 例{true, false}, 例{false, true}, 例{true, true}}) {
    SCOPED_TRACE(testing::Message() << e.闪光 << e.金币科技);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    s->_状态.连击._闪电闪光 = e.闪光;
    if (e.金币科技) s->_状态.科技.已有.insert("boom_coin");
    石头* 石 = 石头们(s).front();
    // Power 5, a critical chance of 1 and a factor of 2 make the tap take exactly 10, with no luck
    // involved.
    石->设置镐力(5, 1.0, 2);
    敲(石);
    EXPECT_EQ(石->剩余硬度, 1000 - 10) << "the tap was critical";
    bool 有闪 = s->_特效层->find_child("白闪") != nullptr;
    EXPECT_EQ(有闪, e.闪光);
    EXPECT_EQ(s->_状态.金币._金币, e.金币科技 ? 1 : 0) << "the coin is there at once";
    EXPECT_EQ(s->金币->部件.金币数值->text(), e.金币科技 ? "1" : "0");
    EXPECT_EQ(s->金币->在飞的金币(), 0u) << "no coin flies";
    秒(0.3);
    EXPECT_EQ(s->_特效层->find_child("白闪"), nullptr);
  }
}

TEST_F(连击测试, CritSplashStrikesNeighboursAndTheStruckRockBreaksOnce) {
  // Remaining 10: the tap itself empties the rock; 12: only the splash does.
  for (int64_t 血 : {10, 12}) {
    SCOPED_TRACE(血);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    s->_状态.科技.已有.insert("crit_splash");
    auto rs = 石头们(s);
    ASSERT_GE(rs.size(), 3u);
    // The splash also reaches the rock that was struck. With 12 left the tap leaves 2 and the
    // splash finishes it; with 10 left the rock is already broken when the splash comes and must
    // not break or pay again.
    石头 *甲 = rs[0], *乙 = rs[1], *丙 = rs[2];
    甲->set_position({60, 100});
    乙->set_position({160, 100});  // centres 100 apart
    丙->set_position({60, 400});   // 300 away
    结实(甲, 血);
    甲->金币产出 = 3;
    甲->设置镐力(5, 1.0, 2);  // every tap a critical 10
    int 碎 = 0;
    甲->被打碎.connect([&](Vec2, int64_t) { ++碎; });
    int 数 = s->_状态.矿场._石头数;
    敲(甲);
    EXPECT_EQ(碎, 1);
    EXPECT_TRUE(甲->已碎());
    EXPECT_EQ(s->_状态.矿场._石头数, 数 - 1);
    EXPECT_EQ(s->_状态.矿场._累计碎矿, 1);
    EXPECT_EQ(s->_状态.连击._连击, 1) << "the splash does not count for the combo";
    EXPECT_EQ(乙->剩余硬度, 1000 - 5);
    EXPECT_EQ(丙->剩余硬度, 1000);
    // One coin flies for each coin of output, and the balance is checked after they have had time
    // to land.
    EXPECT_EQ(s->金币->在飞的金币(), 3u);
    秒(2.5);
    EXPECT_EQ(s->_状态.金币._金币, 3) << "paid exactly once";
  }
}

TEST_F(连击测试, BlastHitsLiveRocksWithinItsRadius) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  auto rs = 石头们(s);
  // Five rocks: centres 0, 100, 150 (the edge counts), 150.5 and 400 away.
  while (rs.size() < 5) rs.push_back(放(s, {0, 0}));
  Vec2 心{300, 300};
  const float 距[] = {0, 100, 150, 150.5f, 400};
  // Taking off (75, 75) turns a wanted centre into the corner position that set_position expects.
  // Distances are measured between centres.
  for (size_t i = 0; i < 5; ++i) rs[i]->set_position(心 + Vec2{0, 距[i]} - Vec2{75, 75});
  auto* 声 = s->get<eng::AudioPlayer>("升级音效");
  ASSERT_TRUE(声);
  EXPECT_EQ(s->连击->_炸一圈({3000, 3000}, 150, 10), 0);
  EXPECT_FALSE(声->is_playing()) << "a blast that hits nothing is silent";
  EXPECT_EQ(s->连击->_炸一圈(心, 150, 10), 3);
  EXPECT_TRUE(声->is_playing());
  EXPECT_EQ(rs[2]->剩余硬度, 990);
  EXPECT_EQ(rs[3]->剩余硬度, 1000);
  // The wider blast counts all five, including the three already hit, as none of them has broken.
  EXPECT_EQ(s->连击->_炸一圈(心, 500, 10), 5);
  EXPECT_EQ(s->_状态.连击._连击, 0);
}

TEST_F(连击测试, ALavaRockBurstingMidBlastBreaksEveryRockOnce) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  auto rs = 石头们(s);
  while (rs.size() < 5) rs.push_back(放(s, {0, 0}));
  // The lava rock stands highest, so it is first in the field and first hit;
  // its own blast (radius 150) then breaks the rest before the outer blast
  // reaches them.
  rs[0]->set_position({200, 0});
  rs[0]->特殊效果 = "爆裂";
  const Vec2 位[] = {{100, 60}, {300, 60}, {150, 110}, {250, 110}};
  // These centres lie about 117 and 121 px from the lava rock's, inside its radius of 150, so its
  // own blast reaches all four.
  for (size_t i = 1; i < 5; ++i) rs[i]->set_position(位[i - 1]);
  // Moving rocks does not change their order in the field, and the blast must meet the lava rock
  // first for this case to happen at all.
  s->矿场->按脚底重排();
  ASSERT_EQ(石头们(s).front(), rs[0]);
  int64_t 总 = 0;
  int 碎 = 0;
  for (size_t i = 0; i < 5; ++i) {
    结实(rs[i], 8);
    rs[i]->金币产出 = static_cast<int64_t>(i + 1);
    总 += rs[i]->金币产出;
    rs[i]->被打碎.connect([&](Vec2, int64_t) { ++碎; });
  }
  int 数 = s->_状态.矿场._石头数;
  // Each rock has 8 left and both blasts deal 10. The outer blast breaks the lava rock, whose
  // burst breaks the other four during that same strike, so the outer one counts 1. The payout is
  // 1 + 2 + 3 + 4 + 5 = 15.
  EXPECT_EQ(s->连击->_炸一圈(场心(rs[0]) + Vec2{0, 60}, 400, 10), 1)
      << "rocks broken by the inner blast are not struck again";
  EXPECT_EQ(碎, 5);
  EXPECT_EQ(s->_状态.矿场._石头数, 数 - 5);
  EXPECT_EQ(s->_状态.矿场._累计碎矿, 5);
  秒(2.5);
  EXPECT_EQ(s->_状态.金币._金币, 总);
}

TEST_F(连击测试, MilestonesAreCelebratedOnceEachOnePerCheck) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  s->_状态.矿石._矿石等级 = 20;
  s->_状态.转生._转生次数 = 76;  // power 5 × (1 + 0.25 × 76) = exactly 100
  // All four are already reached at the start, yet each check celebrates one, ore levels before
  // pick power and lower before higher.
  for (const char* 标题 : {"矿石 Lv.10", "矿石 Lv.20", "镐力 50", "镐力 100"}) {
    s->连击->_查里程碑();
    auto 字 = 特效字(s, "庆祝字");
    ASSERT_EQ(字.size(), 1u) << 标题;
    EXPECT_EQ(字[0]->text(), 标题);
    EXPECT_EQ(字[0]->text_style().size, 52);
    EXPECT_EQ(s->_特效层->find_child("庆祝环") != nullptr, true);
    // The text and ring must be gone before the next check, or the count of one would include the
    // old text.
    秒(1.6);
    EXPECT_TRUE(特效字(s, "庆祝字").empty());
    EXPECT_EQ(s->_特效层->find_child("庆祝环"), nullptr);
  }
  s->连击->_查里程碑();
  EXPECT_TRUE(特效字(s, "庆祝字").empty()) << "nothing left to celebrate";
  // A rebirth forgets the ore-level ones only.
  s->_重开(保留::长久);
  // Level 30 is past several milestones again, and the lowest one comes back first.
  s->_状态.矿石._矿石等级 = 30;
  s->连击->_查里程碑();
  ASSERT_EQ(特效字(s, "庆祝字").size(), 1u);
  EXPECT_EQ(特效字(s, "庆祝字")[0]->text(), "矿石 Lv.10");
}

TEST_F(连击测试, TheTenthComboStrikeChecksMilestonesWithComboPower) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  s->_状态.科技.已有.insert("combo_power");
  s->_状态.矿石._矿石等级 = 10;
  Vec2 p{360, 600};
  // Level 10 is reached before the first strike, so the silence through nine strikes shows that
  // the check waits for the tenth.
  for (int i = 0; i < 9; ++i) s->连击->_on_石头被敲击(p, false);
  EXPECT_TRUE(特效字(s, "庆祝字").empty());
  s->连击->_on_石头被敲击(p, false);
  ASSERT_EQ(特效字(s, "庆祝字").size(), 1u);
  EXPECT_EQ(特效字(s, "庆祝字")[0]->text(), "矿石 Lv.10");
}

TEST_F(连击测试, TheMeteorsReplacementStandsWhereItBroke) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  石头* 陨 = 石头们(s).front();
  陨->set_position({123, 234});
  陨->特殊效果 = "变身";
  Vec2 心 = 场心(陨);
  int 数 = s->_状态.矿场._石头数;
  陨->敲一下(5000, true);
  EXPECT_EQ(s->_状态.矿场._石头数, 数 - 1);
  秒(0.2);
  EXPECT_EQ(s->_状态.矿场._石头数, 数 - 1);
  秒(0.1);  // 0.3 s after the break
  EXPECT_EQ(s->_状态.矿场._石头数, 数);
  // (-1, -1) means that no replacement position is waiting.
  EXPECT_EQ(s->矿场->_待变身位置, (Vec2{-1, -1}));
  int 在 = 0;
  for (石头* r : 石头们(s)) 在 += 场心(r).distance_to(心) < 0.01f;
  EXPECT_EQ(在, 1) << "one new rock centred where the meteor stood";
  秒(6);
  EXPECT_EQ(s->_状态.矿场._石头数, 数) << "the regular refill finds the field full";
}

TEST_F(连击测试, AMeteorPositionWaitsWhenTheFieldIsAlreadyFull) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  石头* 陨 = 石头们(s).front();
  陨->set_position({40, 60});
  陨->特殊效果 = "变身";
  Vec2 心 = 场心(陨);
  int 数 = s->_状态.矿场._石头数;
  陨->敲一下(5000, true);
  s->矿场->_刷新石头();  // something else refilled first
  ASSERT_EQ(s->_状态.矿场._石头数, 数);
  秒(0.3);
  EXPECT_EQ(s->_状态.矿场._石头数, 数);
  EXPECT_LT(s->矿场->_待变身位置.distance_to(心), 0.01f);
  // Asking for a rock directly works even with the field full, and that rock takes the waiting
  // position and clears it.
  石头* 下一块 = s->矿场->_生成一颗石头();
  ASSERT_TRUE(下一块);
  EXPECT_LT(场心(下一块).distance_to(心), 0.01f);
  EXPECT_EQ(s->矿场->_待变身位置, (Vec2{-1, -1}));
}

TEST_F(连击测试, SpringKnocksNearbyRocksAsideAndBack) {
  struct 例 {
    bool 加强;
    float 距离;
    bool 动;
  };
  for (例 e :
       {例{false, 229, true}, 例{false, 240, false}, 例{true, 340, true}, 例{true, 350, false}}) {
    SCOPED_TRACE(testing::Message() << e.加强 << " " << e.距离);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    if (e.加强) s->_状态.科技.已有.insert("spring_up");
    石头* 石 = 石头们(s).front();
    Vec2 心{100, 100};
    Vec2 家 = 心 + Vec2{e.距离, 0} - Vec2{75, 75};
    石->set_position(家);
    // The effect takes a global position, while the distances here are set in the field's own
    // coordinates.
    s->连击->_放特殊矿效果("弹簧", s->矿场->部件.矿场->to_global(心));
    秒(0.13);
    float 出 = 石->position().x - 家.x;
    if (e.动) {
      EXPECT_GE(出, 50.f) << "pushed away from the centre";
      EXPECT_LE(出, 96.1f);
      EXPECT_NEAR(石->position().y, 家.y, 0.01);
      // Knocked again mid-flight, it still goes home.
      s->连击->_弹开附近的矿(心, 1000);
      秒(0.05);
      // The second knock comes while the rock is away from home. If it took the current position
      // as home, the rock would come to rest there instead of at 家.
      EXPECT_GT(石->position().x, 家.x);
    } else {
      EXPECT_EQ(出, 0);
    }
    秒(0.5);
    EXPECT_EQ(石->position(), 家);
    EXPECT_EQ(石->剩余硬度, 1000) << "a knock deals no damage";
  }
}

TEST_F(连击测试, BurstingOresFireTheirEffects) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  auto rs = 石头们(s);
  石头 *熔 = rs[0], *邻 = rs[1], *远 = rs[2];
  熔->set_position({100, 100});
  邻->set_position({240, 100});  // 140 away: inside 150
  远->set_position({100, 400});  // 300 away
  熔->特殊效果 = "爆裂";
  熔->敲一下(5000, true);
  EXPECT_EQ(邻->剩余硬度, 990);
  EXPECT_EQ(远->剩余硬度, 1000);
  // With blast_up the radius is 225.
  s->_状态.科技.已有.insert("blast_up");
  邻->特殊效果 = "爆裂";
  邻->敲一下(5000, true);
  EXPECT_EQ(远->剩余硬度, 1000) << "broken rocks and rocks farther than 225 are spared";
  远->set_position({240, 300});
  // The effect is fired without a rock, since 邻 has already broken. The distance of 200 lies
  // between the plain radius of 150 and the raised one of 225, so the hit shows that the tech
  // counts.
  s->连击->_放特殊矿效果("爆裂", s->矿场->部件.矿场->to_global({315, 175}));
  EXPECT_EQ(远->剩余硬度, 1000 - 10) << "200 away";
}

TEST_F(连击测试, GasExcitesOnlyAssistantsWithinItsRadius) {
  struct 例 {
    bool 浓;
    float 距离;
    bool 中;
  };
  for (例 e :
       {例{false, 210, true}, 例{false, 211, false}, 例{true, 273, true}, 例{true, 274, false}}) {
    SCOPED_TRACE(testing::Message() << e.浓 << " " << e.距离);
    SetUp();
    游戏主界面* s = 开();
    ASSERT_TRUE(s);
    if (e.浓) s->_状态.科技.已有.insert("gas");
    auto 助 = std::make_unique<eng::Control>();
    助->set_size({60, 40});
    // Half the control's size is taken off so that its centre lies at the wanted distance. The
    // plain radius of 210 includes its edge, and gas raises it by 1.3 to 273.
    助->set_position(Vec2{50 + e.距离, 50} - Vec2{30, 20});
    助->add_to_group("助手");
    eng::Control* 助p = s->矿场->部件.矿场->add(std::move(助));
    // This control lies close to the gas but is not in the group, so a result of one shows that
    // the group decides.
    s->矿场->部件.矿场->add(std::make_unique<eng::Control>());  // not an assistant
    auto 兴奋 = s->连击->_放迷幻气({50, 50});
    ASSERT_EQ(兴奋.size(), e.中 ? 1u : 0u);
    if (e.中) {
      EXPECT_EQ(兴奋[0], 助p);
    }
  }
}
