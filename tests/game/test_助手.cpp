// The dinosaur assistant on a field: sharing rocks, pecks that pay, its
// speeds and eating, hits, the name plate; and, for docs, a picture of three
// at work on the main screen.
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/ui/animated_sprite.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/场上/助手.h"

using eng::Vec2;

namespace {
// Each test puts rocks and assistants on a field, runs whole frames with 帧 or 秒, and then reads
// targets, timers, sprites or coins straight from the objects. Exact distances and speeds are
// measured on the bare field from 场, while tests about pay and combos use the mine field of the
// opened main screen. Nodes belong to the tree, so the raw pointers the helpers return are good
// only until the node is freed. Handlers connected to signals record what happened between frames.
class 助手测试 : public 主界面测试 {
 protected:
  // A bare field at the screen's top left, for exact positions.
  eng::Control* 场() {
    if (!_场) {
      auto c = std::make_unique<eng::Control>();
      c->set_name("场");
      c->set_rect({0, 0, 720, 900});
      _场 = tree->root()->add(std::move(c));
    }
    return _场;
  }
  // The default hardness of 1000 outlasts the pecks of a short test, so a rock breaks only where
  // the test lowers the hardness or strikes hard. The group is joined by hand because no mine
  // field spawns this rock.
  石头* 放石头(Vec2 中心, int64_t 硬度 = 1000, eng::Control* 到 = nullptr) {
    auto n = eng::instance_layout("游戏布局/石头");
    auto* s = dynamic_cast<石头*>(n.get());
    EXPECT_TRUE(s);
    (到 ? 到 : 场())->add_child(std::move(n));
    s->add_to_group("石头");
    s->设置矿种("石头", "", 硬度, 3, 1.0);
    // Positions are top-left corners, so half the size is taken off to put the middle at 中心. The
    // raw pointer stays usable after the move above because the parent now owns the node.
    s->set_position(中心 - s->size() * 0.5f);
    return s;
  }
  // The way the field places one: onto the field, then moved.
  助手* 放助手(Vec2 中心, eng::Control* 到 = nullptr, std::function<void()> 重排 = {}) {
    auto n = eng::instance_layout("游戏布局/助手");
    auto* a = dynamic_cast<助手*>(n.get());
    EXPECT_TRUE(a);
    if (!a) return nullptr;
    (到 ? 到 : 场())->add_child(std::move(n));
    a->重排脚底 = std::move(重排);
    a->set_position(中心 - a->size() * 0.5f);
    return a;
  }
  static eng::AnimatedSprite* 精灵(助手* a) { return a->get<eng::AnimatedSprite>("恐龙"); }
  // Path of the first frame's texture, or an empty string if the animation, its frames or the
  // texture is missing, so a gap fails the comparison instead of crashing.
  static std::string 图(助手* a, const char* 动画) {
    const eng::SpriteAnimation* an = 精灵(a)->frames()->find(动画);
    return an && !an->frames.empty() && an->frames[0].texture ? an->frames[0].texture->path() : "";
  }

  eng::Control* _场 = nullptr;
};
}  // namespace

TEST_F(助手测试, TwoShareTheRocksWhileOneIsFreeAndBothTakeTheLastOne) {
  石头* 近 = 放石头({200, 400});
  石头* 远 = 放石头({560, 400});
  助手* a = 放助手({120, 400});
  助手* b = 放助手({120, 420});
  帧();
  ASSERT_TRUE(a->盯着的矿() && b->盯着的矿());
  // Comparing sets leaves open which of the two gets which rock. Both stand closer to the left
  // one, about 80 px against 440 px, so choosing by distance alone would give a single entry.
  EXPECT_EQ((std::set<石头*>{a->盯着的矿(), b->盯着的矿()}), (std::set<石头*>{近, 远}))
      << "the second one leaves the nearer rock to the first";
  助手* 去远的 = a->盯着的矿() == 远 ? a : b;
  Vec2 起 = 去远的->中心();
  秒(1.0);
  // Walking without talents is 70 px per second, so 30 px leaves room for a late start.
  EXPECT_GT(去远的->中心().x, 起.x + 30) << "walks to its rock";

  // About to be removed counts as gone: it takes the last rock at once,
  // though another works on it.
  远->queue_free();
  帧();
  EXPECT_EQ(a->盯着的矿(), 近);
  EXPECT_EQ(b->盯着的矿(), 近);

  // The same rock chosen again (taken off the field and put back) keeps one
  // break slot per assistant.
  size_t 槽 = 近->被打碎.slot_count();
  // The returned owner keeps the rock alive while it is off the field, so 近 stays valid and is the
  // very same object when it goes back.
  auto 拿走 = 场()->remove_child(近);
  帧();
  EXPECT_EQ(a->盯着的矿(), nullptr);
  场()->add_child(std::move(拿走));
  帧();
  EXPECT_EQ(a->盯着的矿(), 近);
  EXPECT_EQ(b->盯着的矿(), 近);
  EXPECT_EQ(近->被打碎.slot_count(), 槽);

  // Its break lets both go.
  近->敲一下(100000, true);
  EXPECT_EQ(a->盯着的矿(), nullptr);
  EXPECT_EQ(b->盯着的矿(), nullptr);
}

TEST_F(助手测试, APeckLandsHalfwayAndABrokenRockPaysItsExtraCoinsWithoutACombo) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1.0);
  eng::Control* 矿场 = s->矿场->部件.矿场;
  struct Case {
    int 蛮力;
    bool 樱桃;
    // The expected extra is one coin for every three full points of power, plus two with cherries:
    // 5 gives 1, and 6 with cherries gives 2 + 2 = 4.
    int64_t 多掉;
  } cases[] = {{0, false, 0}, {5, false, 1}, {6, true, 4}, {3, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.蛮力) + (c.樱桃 ? " on cherries" : ""));
    // The refill comes on its own clock: wait for a rock, whatever the draws before.
    for (int i = 0; i < 600 && 石头们(s).empty(); ++i) 帧();
    std::vector<石头*> 石 = 石头们(s);
    ASSERT_FALSE(石.empty());
    石头* r = 石.front();
    助手* a = 放助手(r->position() + r->size() * 0.5f, 矿场, [s] { s->矿场->按脚底重排(); });
    ASSERT_TRUE(a);
    a->设置天赋(0, 0, c.蛮力);
    if (c.樱桃) a->喂樱桃(30);
    EXPECT_EQ(a->多掉, c.多掉);
    r->剩余硬度 = a->啄伤害;  // the first peck breaks it

    int 帧数 = 0, 啄起 = -1, 敲到 = -1;
    bool 非玩家 = false;
    // Starting at -1 tells a rock that never reported its break from one that paid nothing.
    int64_t 金币 = -1;
    r->被敲击.connect(a, [&](Vec2, bool np) {
      敲到 = 帧数;
      非玩家 = np;
    });
    s->事件.石头碎了.connect(a, [&](const 碎石& 碎) {
      if (碎.石 == r) 金币 = 碎.金币;
    });
    // The handler runs inside 帧, before the counter goes up, so the peck's start and its strike
    // are stamped on the same scale: a start at 40 and a strike at 52 are 12 frames apart.
    for (; 帧数 < 180 && 敲到 < 0; ++帧数) {
      帧();
      if (啄起 < 0 && 精灵(a)->animation() == "啄矿") 啄起 = 帧数;
    }
    ASSERT_GE(敲到, 0) << "it pecked within three seconds";
    // 0.4 s of animation: the strike after 0.2 s (12 frames, 13 with rounding).
    EXPECT_GE(敲到 - 啄起, 12);
    EXPECT_LE(敲到 - 啄起, 13);
    EXPECT_TRUE(非玩家);
    EXPECT_EQ(金币, r->金币产出 + c.多掉);
    EXPECT_EQ(s->_状态.连击._连击, 0) << "pecks never count towards the combo";
    // Removal is queued while the locals captured by the handlers above are still in scope, and
    // the wait below runs before they end.
    a->queue_free();
    秒(1.5);  // the broken rock leaves, the field refills
  }
}

TEST_F(助手测试, SpeedIntervalAndExtraCoinsFromTalentsBonusesAndCherries) {
  struct Case {
    int 腿, 手, 力;
    double 效率;
    bool 樱桃;
    double 速度, 间隔;
    // Each leg point adds 15 px/s to 70. Efficiency multiplies speed and divides the interval, so
    // the third row goes from 100 px/s and 0.7 s to 125 px/s and 0.56 s. Cherries apply a further
    // 1.7 to both. On the fifth row 0.15 s would shrink to about 0.044 s, and the floor holds it
    // at 0.05.
    int64_t 多掉;
  } cases[] = {
      {0, 0, 0, 0, false, 70, 1.0, 0},
      {4, 5, 7, 0, false, 130, 0.7, 2},
      {2, 5, 0, 0.25, false, 100 * 1.25, 0.7 / 1.25, 0},
      {0, 15, 0, 0.05, true, 70 * 1.05 * 1.7, 0.15 / 1.7 / 1.05, 2},  // just above the floor
      {20, 20, 3, 1.0, true, 370 * 2 * 1.7, 0.05, 3},                 // on the floor
      {-3, -1, -9, -2, false, 70, 1.0, 0},                            // nothing below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.腿) + "/" + std::to_string(c.手) + "/" + std::to_string(c.力) +
                 " efficiency " + std::to_string(c.效率));
    // This one never enters a tree, so the setters themselves must recompute the values without
    // waiting for a frame.
    助手 a;
    a.设置天赋(c.腿, c.手, c.力);
    a.设置特殊加成(c.效率, 0);
    if (c.樱桃) a.喂樱桃(10);
    EXPECT_NEAR(a.速度, c.速度, 1e-9);
    EXPECT_NEAR(a.间隔, c.间隔, 1e-9);
    EXPECT_EQ(a.多掉, c.多掉);
  }
}

TEST_F(助手测试, CherryTimeAddsUpAndRunningOutRestoresTheValues) {
  struct Case {
    // The boost lengthens each feeding: 30 s at 0.05 becomes 31.5 s, and two of them make 63.
    // Feeding 0 or -5 in between must neither add nor take away time.
    double 增益, 剩;
  } cases[] = {{0, 60}, {0.05, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE("boost " + std::to_string(c.增益));
    助手* a = 放助手({360, 450});
    a->设置天赋(2, 3, 3);
    a->设置特殊加成(0, c.增益);
    double 速 = a->速度, 隔 = a->间隔;
    auto* 标 = a->get<eng::Control>("樱桃标");
    ASSERT_TRUE(标);
    EXPECT_FALSE(标->visible());
    a->喂樱桃(30);
    a->喂樱桃(0);
    a->喂樱桃(-5);
    a->喂樱桃(30);
    EXPECT_NEAR(a->_樱桃剩, c.剩, 1e-9);
    EXPECT_TRUE(标->visible());
    EXPECT_GT(a->速度, 速);
    EXPECT_EQ(a->多掉, 1 + 2);
    // The two waits bracket the end: for 63 s the badge is checked at 62 s, still shown, and at
    // 63.1 s, gone.
    秒(c.剩 - 1);
    EXPECT_TRUE(标->visible());
    秒(1.1);
    EXPECT_EQ(a->_樱桃剩, 0);
    EXPECT_FALSE(标->visible());
    // Exact equality is meant: the old values must come back without the rounding left by
    // multiplying and dividing again.
    EXPECT_EQ(a->速度, 速);
    EXPECT_EQ(a->间隔, 隔);
    EXPECT_EQ(a->多掉, 1);
    EXPECT_EQ(精灵(a)->self_modulate(), (eng::Color{1, 1, 1, 1})) << "the glow is gone";
    a->queue_free();
    帧();
  }
}

TEST_F(助手测试, WalkingSlowsWhenRestingOrSlimedAndABananaKeepsTheSlimeOff) {
  // Far to walk: each case measures one second of walking.
  struct Case {
    const char* 名;
    bool 休息, 香蕉, 史莱姆;
    // Factors multiply, so resting and slimed together give 0.4 * 0.25 = 0.1. The rock is about
    // 1000 px away, ten seconds at full speed, so no case arrives while being measured.
    double 倍;
  } cases[] = {{"plain", false, false, false, 1.0},
               {"resting", true, false, false, 0.4},
               {"slimed", false, false, true, 0.25},
               {"resting and slimed", true, false, true, 0.1},
               {"slimed within a banana", false, true, true, 1.0}};
  石头* r = 放石头({700, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.名);
    int 重排 = 0;
    助手* a = 放助手({40, 850}, nullptr, [&] { ++重排; });
    a->设置天赋(2, 0, 0);  // 100 px/s
    帧();
    ASSERT_EQ(a->盯着的矿(), r);
    if (c.休息) a->让他休息(30);
    // The banana has to come before the hit, since it is the hit that checks for immunity.
    if (c.香蕉) a->吃香蕉(30);
    if (c.史莱姆) {
      a->被打中(30);
      EXPECT_EQ(a->减速到 > 0, !c.香蕉);
      EXPECT_EQ(a->挨打剩() > 0, !c.香蕉) << "the hit shows unless immune";
      // Lets the hit animation finish, so that the measured second holds walking only.
      秒(0.5);
    }
    Vec2 起 = a->中心();
    重排 = 0;
    秒(1.0);
    EXPECT_NEAR(a->中心().distance_to(起), 100 * c.倍, 2.5);
    EXPECT_GT(重排, 0) << "the field re-sorts by feet after a step";
    EXPECT_TRUE(a->朝右());
    EXPECT_TRUE(精灵(a)->flip_h) << "the sheet faces left";
    // Depth follows the height on the field, so whoever stands lower is drawn in front: y = 800
    // gives -1200. The clamp keeps it between -2000 and -10.
    EXPECT_EQ(a->z_index(), std::clamp(-2000 + static_cast<int>(a->position().y), -2000, -10));
    EXPECT_EQ(精灵(a)->self_modulate() == (eng::Color{0.62f, 1.0f, 0.64f, 1}), c.史莱姆 && !c.香蕉)
        << "green while slowed";
    a->queue_free();
    帧();
  }
}

TEST_F(助手测试, SkinsRecolourACopyAndTheFirstAppleIsAnnounced) {
  助手* 绿 = 放助手({100, 450});
  助手* a = 放助手({300, 450});
  助手* 黄 = 放助手({500, 450});
  int 变红 = 0;
  a->变红了.connect([&] { ++变红; });
  a->吃苹果();
  a->吃苹果();
  黄->设黄皮();
  EXPECT_EQ(变红, 1);
  EXPECT_TRUE(a->_红皮);
  for (const char* 动画 : {"偷懒", "走路", "啄矿", "被击打"}) {
    SCOPED_TRACE(动画);
    EXPECT_EQ(图(a, 动画), "游戏图片/UI图片/红恐龙.png");
    EXPECT_EQ(图(黄, 动画), "游戏图片/UI图片/黄恐龙.png");
    EXPECT_EQ(图(绿, 动画), "游戏图片/UI图片/绿恐龙.png") << "the shared frames are untouched";
  }
  EXPECT_EQ(精灵(a)->animation(), "偷懒") << "the animation carries on on the new sheet";
  // Loads the green sheet once more: had a recolour written into a shared set of frames, the wrong
  // path would turn up here.
  EXPECT_EQ(eng::SpriteFrames::load("游戏布局/动画帧.json", "游戏图片/UI图片/绿恐龙.png")
                ->find("走路")
                ->frames[0]
                .texture->path(),
            "游戏图片/UI图片/绿恐龙.png");
}

TEST_F(助手测试, APokeEndsLazinessAndItGoesBackToWork) {
  助手* a = 放助手({360, 450});
  a->设置天赋(0, 10, 0);
  // Rocks that break at the first peck until one break makes it lazy (even odds).
  for (int i = 0; i < 30 && a->偷懒剩() <= 0; ++i) {
    石头* r = 放石头({400, 450}, 1);
    for (int f = 0; f < 120 && !r->已碎(); ++f) 帧();
    ASSERT_TRUE(r->已碎());
  }
  ASSERT_GT(a->偷懒剩(), 0) << "never lazy in 30 breaks";
  // No frame runs between the break that ended the loop and these checks, so the time is read
  // before it has run down noticeably.
  EXPECT_GE(a->偷懒剩(), 4.0);
  EXPECT_LT(a->偷懒剩(), 8.0);

  石头* r = 放石头({600, 450});
  Vec2 在 = a->中心();
  秒(0.5);
  EXPECT_EQ(a->中心(), 在) << "idles while lazy";
  EXPECT_EQ(精灵(a)->animation(), "偷懒");
  a->挨一下();
  EXPECT_EQ(a->偷懒剩(), 0);
  EXPECT_NEAR(a->挨打剩(), 0.3, 1e-9) << "three frames at 10 per second";
  EXPECT_EQ(精灵(a)->animation(), "被击打");
  EXPECT_EQ(精灵(a)->frame(), 0);
  秒(1.0);
  EXPECT_EQ(a->盯着的矿(), r);
  // After 0.3 s of being hit, about 0.7 s of walking at 70 px/s remains, some 49 px. The laziness
  // would have had at least 3.5 s to go.
  EXPECT_GT(a->中心().x, 在.x + 20) << "back to work long before the laziness would end";
}

TEST_F(助手测试, NamePlateIsTrimmedHiddenWhenEmptyAndStaysOnScreen) {
  助手* a = 放助手({20, 450});
  a->设置名字("   ");
  auto* 牌 = a->get<eng::Label>("名字牌");
  ASSERT_TRUE(牌);
  EXPECT_FALSE(牌->visible());
  a->设置名字("  一只名字很长很长的小恐龙 ");
  EXPECT_EQ(a->名字, "一只名字很长很长的小恐龙");
  EXPECT_EQ(牌->text(), a->名字);
  EXPECT_TRUE(牌->visible());
  // The plate is placed during a frame, so each move is followed by one before its rectangle is
  // read.
  帧();
  EXPECT_GE(牌->global_rect().pos.x, 0) << "pushed in from the left edge";
  a->set_position({720 - 50, 450});
  帧();
  EXPECT_LE(牌->global_rect().end().x, 720) << "and from the right";
  a->set_position({300, 450});
  帧();
  EXPECT_NEAR(牌->global_rect().center().x, a->global_rect().center().x, 0.5) << "centred";
  EXPECT_LT(牌->global_rect().end().y, a->global_rect().pos.y + 10) << "above the head";
  a->喂樱桃(5);
  帧();
  auto* 标 = a->get<eng::Control>("樱桃标");
  EXPECT_LE(标->global_rect().end().y, 牌->global_rect().pos.y) << "the badge sits above the plate";
}

// KD_WRITE_DOCS=1: three assistants at work on the main screen, drawn by the
// GPU canvas to docs/assistants.png.

TEST_F(助手测试, DocsPictureOfThreeAtWork) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1.0);
  eng::Control* 矿场 = s->矿场->部件.矿场;
  const char* 名字[] = {"小绿", "阿呆", "豆豆"};
  std::vector<助手*> 们;
  for (int i = 0; i < 3; ++i) {
    // Quarter points of the width: three assistants stand at 1/4, 2/4 and 3/4, clear of both
    // edges.
    Vec2 中{矿场->size().x * (i + 1) / 4, 矿场->size().y * 0.5f};
    助手* a = 放助手(中, 矿场, [s] { s->矿场->按脚底重排(); });
    a->设置名字(名字[i]);
    a->设置天赋(4, 4, 3);
    们.push_back(a);
  }
  们[1]->喂樱桃(30);
  秒(3.3);
  eng::Image img = 文档画布::画(*tree);
  // Reset before the assertion, which would leave the test early and carry this global setting
  // into later ones.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/assistants.png");
}
