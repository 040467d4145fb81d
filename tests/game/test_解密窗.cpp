// The decryption window in a bare tree: its pages, the order of a frame, the
// endings reported once, closing without an outcome, what a game left
// pending, the play area's own input, and the panel on a small screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/services/files.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/解密/解密窗.h"
#include "游戏代码/解密/连点.h"
#include "文档画布.h"
#include "解密场地替身.h"

#ifndef KD_SOURCE_DIR
// Used when the build passes no source path: the data root is then the working directory, so the
// tests have to be run from the source root.
#define KD_SOURCE_DIR "."
#endif

using eng::Vec2;

namespace {

// The lookup's result is dereferenced unchecked, so only names that stand in the table may be
// passed.
const 特殊宝藏& 行(std::string_view 名) { return *特殊宝藏表::_找特殊宝藏(名); }

// A game that does what a test tells it, in its own step or on the area's input.
struct 试局 : 小游戏 {
  using 小游戏::小游戏;
  // Seconds the window's shared countdown gets through 限时(); the tests set 0 for a game without
  // that limit.
  double 秒数 = 1.0;
  bool 区 = false;
  // Runs in every step after 走过 has been raised, so it already sees the time of the current frame.
  std::function<void(试局&, double)> 步;
  std::function<void(试局&)> 开;
  // Borrowed from the test, so the vector has to outlive the game; left null, events are dropped.
  std::vector<eng::InputEvent>* 收到 = nullptr;
  double 走过 = 0;
  void 开局() override {
    if (开) 开(*this);
  }
  // The time is added before the hook runs: with sixtieths of a second, the sixtieth step sees
  // 1.0, which the deadline test relies on.
  void 每帧(double dt) override {
    走过 += dt;
    if (步) 步(*this, dt);
  }
  double 限时() const override { return 秒数; }
  std::string 倒计时文字() const override { return "试"; }
  bool 要区输入() const override { return 区; }
  void 区输入(const eng::InputEvent& e) override {
    if (收到) 收到->push_back(e);
  }
  // Makes the play area reachable for the tests' hooks, which end the game or add pieces through
  // it.
  解密场地& 场地() { return 场; }
};

// Members are public because one test keeps its ways of ending in a table of functions that take
// the fixture by reference and call 点钮 or 窗 on it.
class 解密窗测试 : public ::testing::Test {
 public:
  // Some tests call this again inside a loop to get a fresh tree. It leaves 结果 alone, so those
  // loops clear it themselves, and 窗 and 局 are stale until the next window opens.
  void SetUp() override {
    // Virtual time lets the tests pass ten or thirty seconds through advance() without waiting for
    // them.
    eng::clock::use_virtual(true);
    eng::set_data_root(KD_SOURCE_DIR);
    eng::register_ui_types();
    eng::rng().seed_with(7);
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    // The root has to start without children, since 窗在() takes any child for the window.
    tree->change_scene(std::make_unique<eng::Control>());
  }
  void TearDown() override { tree.reset(); }

  // 先 runs before the window joins the tree and before 打开, early enough to replace the factory
  // that builds the game. The thirty frames at the end let the entrance finish, so that sizes and
  // click positions are settled.
  解密窗* 开窗(std::string_view 名 = "远古巨肉", std::function<void(解密窗&)> 先 = {}) {
    auto w = std::make_unique<解密窗>();
    if (先) 先(*w);
    窗 = tree->current_scene()->add(std::move(w));
    // Each report is appended, so the length of 结果 shows a second report as well as a missing one.
    // Connected before 打开 so that none can slip by.
    窗->完成.connect(窗, [this](bool 赢) { 结果.push_back(赢); });
    窗->打开(std::string(名), 行(名));
    帧(30);
    return 窗;
  }
  // A window whose game is a 试局 set up by the test.
  解密窗* 开试窗(std::function<void(试局&)> 设) {
    // 设 is captured by value at both levels: the factory is stored in the window and can be called
    // after this function's parameters are gone.
    return 开窗("远古巨肉", [this, 设](解密窗& w) {
      w.造法 = [this, 设](解密场地& 场) {
        auto g = std::make_unique<试局>(场);
        // A borrowed pointer taken before ownership goes back to the caller of the factory; it is
        // good only as long as that game lives.
        局 = g.get();
        设(*g);
        return g;
      };
    });
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  // Press and release are both queued before the one frame, so a tap costs exactly one frame of
  // game time.
  void 点(Vec2 p) {
    tree->push_touch(eng::InputType::touch_press, p);
    tree->push_touch(eng::InputType::touch_release, p);
    帧();
  }
  static Vec2 心(const eng::Control* c) { return c->global_rect().center(); }
  // Goes through real input at the button's centre, so a button that is hidden or covered does not
  // react and the test notices.
  void 点钮(int i) { 点(心(窗->钮(i))); }
  bool 窗在() const { return !tree->current_scene()->children().empty(); }

  std::unique_ptr<eng::SceneTree> tree;
  解密窗* 窗 = nullptr;
  试局* 局 = nullptr;
  std::vector<bool> 结果;
};

// What a page should show. 说明 is compared only when 说明见 is set, so pages that hide the text leave
// it empty.
struct 页样 {
  std::string 标题, 说明, 钮2;
  bool 说明见, 倒计时见, 钮0见, 钮1见;
};

// The third button has no flag of its own: it must be visible on every page, and only its text
// changes.
void 查页(解密窗* w, const 页样& 应) {
  EXPECT_EQ(w->标题()->text(), 应.标题);
  EXPECT_EQ(w->说明()->visible(), 应.说明见);
  if (应.说明见) {
    EXPECT_EQ(w->说明()->text(), 应.说明);
  }
  EXPECT_EQ(w->倒计时()->visible(), 应.倒计时见);
  EXPECT_EQ(w->钮(0)->visible(), 应.钮0见);
  EXPECT_EQ(w->钮(1)->visible(), 应.钮1见);
  EXPECT_TRUE(w->钮(2)->visible());
  EXPECT_EQ(w->钮(2)->text(), 应.钮2);
}

}  // namespace

// Walks one window through intro, race and win with real taps, checking after each step that
// nothing of the former page is left and that the win is reported once.
TEST_F(解密窗测试, 介绍页开局与赢的页都照规矩摆) {
  开窗();
  EXPECT_EQ(窗->当前页(), 解密窗::页::介绍);
  查页(窗,
       {"远古巨肉", "十秒里把它按满五十下\n\n解开之后：金币 +4%", "取消", true, false, true, true});
  EXPECT_EQ(窗->钮(0)->text(), "开始挑战");
  EXPECT_EQ(窗->钮(1)->text(), "看广告直接完成");
  // The entrance has ended: the panel stands at full size, opaque.
  EXPECT_FLOAT_EQ(窗->板()->scale().x, 1);
  EXPECT_FLOAT_EQ(窗->板()->modulate().a, 1);
  // The item's picture lies in the area's middle, as the only piece.
  ASSERT_EQ(窗->区().children().size(), 1u);
  auto* 图 = dynamic_cast<eng::TextureRect*>(窗->区().children()[0]);
  ASSERT_TRUE(图);
  // Centred across the 496 wide area: (496 - 200) / 2 = 148.
  EXPECT_EQ(图->rect(), (eng::Rect2{{148, 40}, {200, 220}}));

  点钮(0);
  ASSERT_EQ(窗->当前页(), 解密窗::页::进行);
  查页(窗, {"远古巨肉", "", "放弃", false, true, false, false});
  EXPECT_EQ(窗->倒计时()->text(), "10.0 秒 · 0 / 50 下");
  auto* 连 = dynamic_cast<连点*>(窗->游戏());
  ASSERT_TRUE(连);
  // The picture of the intro went with the start; the race's button is all.
  帧();
  ASSERT_EQ(窗->区().children().size(), 1u);
  EXPECT_EQ(窗->区().children()[0], 连->肉());

  // Forty-nine taps take forty-nine frames, under a second, so the ten second limit cannot end the
  // race here.
  for (int i = 0; i < 49; ++i) 点(心(连->肉()));
  EXPECT_TRUE(结果.empty());
  EXPECT_EQ(连->规则().下数, 49);
  // Only the part from the dot on is compared, because the seconds before it depend on how many
  // frames have passed.
  EXPECT_EQ(窗->倒计时()->text().substr(窗->倒计时()->text().find("·")), "· 49 / 50 下");
  点(心(连->肉()));
  EXPECT_EQ(结果, std::vector<bool>{true});
  EXPECT_EQ(窗->当前页(), 解密窗::页::成功);
  查页(窗, {"解开了", "远古巨肉\n\n金币 +4%", "收下", true, false, false, false});
  // A further second in which a leftover piece, a game not released or a second report would show
  // up.
  帧(60);
  EXPECT_TRUE(窗->区().children().empty());
  EXPECT_EQ(窗->游戏(), nullptr);
  EXPECT_EQ(结果.size(), 1u);
  // The last button only closes a finished window; the size check below proves that closing adds
  // no report.
  点钮(2);
  帧();
  EXPECT_FALSE(窗在());
  EXPECT_EQ(结果.size(), 1u);
}

TEST_F(解密窗测试, 四十九下到时间就输_原因写在没过页上) {
  开窗();
  点钮(0);
  auto* 连 = dynamic_cast<连点*>(窗->游戏());
  ASSERT_TRUE(连);
  for (int i = 0; i < 49; ++i) 点(心(连->肉()));
  // The taps already used up part of the ten seconds, so a full ten more surely passes the limit.
  tree->advance(10.0);
  EXPECT_EQ(结果, std::vector<bool>{false});
  查页(窗, {"没过", "时间到了\n\n休息一分钟再来", "知道了", true, false, false, false});
  // A tap left over after the ending counts for nothing.
  tree->advance(1.0);
  EXPECT_EQ(结果.size(), 1u);
}

// With a limit of 1.0 the deadline falls on the sixtieth step. A game that wins in that step must
// beat the countdown, while one that would win at 1.0 + 1/60 has already lost.
TEST_F(解密窗测试, 时间到的那一帧先走游戏自己的一步_赢了就算赢) {
  struct 例 {
    const char* 名;
    double 赢在;  // the game wins in its step once this much time has gone
    bool 应赢;
  };
  for (const 例& e : {例{"to the frame", 1.0, true}, 例{"a frame late", 1.0 + 1.0 / 60, false}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    结果.clear();
    开试窗([&](试局& g) {
      g.秒数 = 1.0;
      g.步 = [赢在 = e.赢在](试局& g, double) {
        // The small tolerance absorbs the rounding error of adding sixty sixtieths.
        if (g.走过 >= 赢在 - 1e-9) g.场地().成功();
      };
    });
    点钮(0);
    // Sixty-one frames reach the winning moment of both cases, so the late one fails by order and
    // not for lack of time.
    帧(61);
    EXPECT_EQ(结果, std::vector<bool>{e.应赢});
    帧(5);
    EXPECT_EQ(结果.size(), 1u);
  }
}

TEST_F(解密窗测试, 无限时的游戏不走共用倒计时_失败不带原因只说休息) {
  开试窗([](试局& g) { g.秒数 = 0; });
  点钮(0);
  tree->advance(30.0);
  EXPECT_TRUE(结果.empty());
  EXPECT_TRUE(窗->进行中());
  // Without a reason the page shows the rest line alone; with one, as in the timeout test, the
  // reason stands above it after an empty line.
  窗->失败();
  EXPECT_EQ(结果, std::vector<bool>{false});
  EXPECT_EQ(窗->说明()->text(), "休息一分钟再来");
  // A second ending is none.
  窗->成功();
  窗->失败("又一次");
  EXPECT_EQ(结果.size(), 1u);
}

TEST_F(解密窗测试, 半路放弃或按返回_不报结果_窗走了) {
  for (bool 返回键 : {false, true}) {
    SCOPED_TRACE(返回键 ? "back key" : "give up");
    SetUp();
    结果.clear();
    开窗();
    点钮(0);
    ASSERT_TRUE(窗->进行中());
    if (返回键) {
      eng::InputEvent k;
      k.type = eng::InputType::key;
      k.key = eng::Key::escape;
      k.pressed = true;
      tree->push_input(k);
    } else
      点钮(2);
    帧(2);
    EXPECT_FALSE(窗在());
    // Longer than the race's ten seconds, so a countdown that outlived the window would report a
    // loss here.
    tree->advance(12.0);
    EXPECT_TRUE(结果.empty());
  }
}

TEST_F(解密窗测试, 游戏留下的延时和动画随窗和结局一起没了) {
  struct 例 {
    const char* 名;
    std::function<void(解密窗测试&)> 收;
  };
  const 例 例们[] = {
      {"window closed", [](解密窗测试& t) { t.点钮(2); }},
      {"game won", [](解密窗测试& t) { t.窗->成功(); }},
      {"game lost", [](解密窗测试& t) { t.窗->失败("x"); }},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.名);
    SetUp();
    // Shared and copied into each callback, so the counter stays valid even when a callback fires
    // long after its game has gone.
    auto 跑了 = std::make_shared<int>(0);
    开试窗([跑了](试局& g) {
      g.秒数 = 0;
      // Leaves three things pending at half a second: a timer tied to the game, a tween of a piece
      // in the area and a tween of the game itself.
      g.开 = [跑了](试局& g) {
        // A lighting step later, and a piece that calls back at its tween's end.
        g.tree()->after(&g, 0.5, [跑了] { ++*跑了; });
        auto 块 = std::make_unique<eng::ColorRect>();
        eng::ColorRect* p = g.场地().区().add(std::move(块));
        auto tw = p->create_tween();
        tw->tween_interval(0.5);
        tw->tween_callback([跑了] { ++*跑了; });
        auto tw2 = g.create_tween();
        tw2->tween_interval(0.5);
        tw2->tween_callback([跑了] { ++*跑了; });
      };
    });
    点钮(0);
    // Five frames start the game but stay far below the half second, so everything is still
    // pending when the ending comes.
    帧(5);
    e.收(*this);
    tree->advance(2.0);
    EXPECT_EQ(*跑了, 0);
  }
}

TEST_F(解密窗测试, 要区输入的游戏一下真按只收一次_结局后区不再收) {
  std::vector<eng::InputEvent> 收到;
  开试窗([&](试局& g) {
    g.秒数 = 0;
    g.区 = true;
    g.收到 = &收到;
  });
  点钮(0);
  const eng::Rect2 区 = 窗->区().global_rect();
  const Vec2 p = 区.pos + Vec2{30, 40};
  // A phone's touch with its mouse copy, then a desktop click with its touch copy.
  点(p);
  tree->push_input(eng::InputEvent::mouse(true, p));
  tree->push_input(eng::InputEvent::touch(eng::InputType::touch_press, p, 0, true));
  tree->push_input(eng::InputEvent::mouse(false, p));
  tree->push_input(eng::InputEvent::touch(eng::InputType::touch_release, p, 0, true));
  帧();
  // Both gestures arrive together with copies, yet only press and release of each may reach the
  // game: two touches, then two mouse events.
  ASSERT_EQ(收到.size(), 4u);
  EXPECT_EQ(收到[0].type, eng::InputType::touch_press);
  EXPECT_EQ(收到[1].type, eng::InputType::touch_release);
  EXPECT_EQ(收到[2].type, eng::InputType::mouse_button);
  EXPECT_EQ(收到[3].type, eng::InputType::mouse_button);
  for (const auto& e : 收到) EXPECT_FALSE(e.emulated);
  // In the area's own coordinates, and the pointer follows.
  EXPECT_NEAR(收到[0].position.x, 30, 0.01);
  EXPECT_NEAR(收到[0].position.y, 40, 0.01);
  EXPECT_NEAR(窗->指针().x, 30, 0.01);
  // After an ending the area must let go of input, so the same tap now adds nothing to the list.
  窗->成功();
  帧();
  收到.clear();
  点(p);
  EXPECT_TRUE(收到.empty());
  EXPECT_EQ(窗->区().mouse_filter(), eng::MouseFilter::ignore);
}

// The panel is the smaller of 640 and screen width less 40, by the smaller of 900 and height less
// 100. At 400x700 that gives 360x600, and the area, 144 narrower and 516 lower, becomes 216x84.
TEST_F(解密窗测试, 小屏上板子缩到屏减四十和屏减一百_区和钮跟着板高) {
  struct 例 {
    Vec2 屏, 板, 区;
  };
  for (const 例& e :
       {例{{720, 1280}, {640, 900}, {496, 384}}, 例{{600, 1000}, {560, 900}, {416, 384}},
        例{{400, 700}, {360, 600}, {216, 84}}}) {
    SCOPED_TRACE(testing::Message() << e.屏.x << "x" << e.屏.y);
    SetUp();
    tree->set_screen_size(e.屏);
    开窗();
    EXPECT_EQ(窗->板大小(), e.板);
    EXPECT_EQ(窗->区大小(), e.区);
    // Half of the space left over on each side: on 720x1280 the panel starts at (40, 190).
    EXPECT_EQ(窗->板()->rect(), (eng::Rect2{(e.屏 - e.板) * 0.5f, e.板}));
    EXPECT_FLOAT_EQ(窗->钮(0)->position().y, e.板.y - 256);
    EXPECT_FLOAT_EQ(窗->钮(2)->position().y, e.板.y - 256 + 128);
    EXPECT_FLOAT_EQ(窗->钮(2)->size().x, e.板.x - 144);
    // The intro picture stays inside the area.
    auto* 图 = dynamic_cast<eng::TextureRect*>(窗->区().children()[0]);
    ASSERT_TRUE(图);
    EXPECT_LE(图->rect().end().y, e.区.y);
  }
}

TEST_F(解密窗测试, 水晶图例一行两对_打地鼠的介绍页用它_不认识的玩法玩连点) {
  // A plain parent outside any tree is enough, because the legend is built by a static function.
  eng::Control 父;
  父.set_size({496, 384});
  解密窗::_搭水晶图例(父, 40);
  ASSERT_EQ(父.children().size(), 1u);
  auto* 图例 = static_cast<eng::Control*>(父.children()[0]);
  EXPECT_EQ(图例->rect(), (eng::Rect2{{0, 40}, {496, 64}}));
  std::vector<std::string> 字;
  std::vector<float> 晶红;
  for (const eng::Node* c : 图例->children()) {
    if (auto* l = dynamic_cast<const eng::Label*>(c)) 字.push_back(l->text());
    if (auto* t = dynamic_cast<const eng::TextureRect*>(c)) {
      晶红.push_back(t->modulate().g);
      EXPECT_EQ(t->size(), (Vec2{48, 54}));
    }
  }
  EXPECT_EQ(字, (std::vector<std::string>{"+1", "-1"}));
  // Green tells the two crystals apart: the +1 one is untinted, the -1 one is dimmed to 0.55 and
  // so looks red.
  EXPECT_EQ(晶红, (std::vector<float>{1.0f, 0.55f}));

  // Run only where this game is registered; the legend itself has been checked above either way.
  if (有小游戏("打地鼠")) {
    开窗("奇妙水晶");
    ASSERT_EQ(窗->区().children().size(), 1u);
    EXPECT_EQ(窗->区().children()[0]->name(), "水晶图例");
  }

  // Static, so the row outlives the window, which stays in the tree until TearDown. Its last field
  // names no known game, which makes the window fall back to the tap race.
  static constexpr 特殊宝藏 怪{"怪东西", "", {}, {}, 0, "什么也不加", false, "怪", "没这玩法"};
  auto w = std::make_unique<解密窗>();
  解密窗* 怪窗 = tree->current_scene()->add(std::move(w));
  怪窗->打开("怪东西", 怪);
  EXPECT_EQ(怪窗->玩法(), "连点");
}

TEST(连点规则, 第五十下赢_倒计时不显负数) {
  连点规则 r;
  for (int i = 1; i < 50; ++i) EXPECT_FALSE(r.按()) << i;
  // Times are rounded to a tenth, so 0.04 reads 0.0 and 3.26 reads 3.3, and negative time is held
  // at zero.
  EXPECT_EQ(r.文字(0.04), "0.0 秒 · 49 / 50 下");
  EXPECT_EQ(r.文字(-0.3), "0.0 秒 · 49 / 50 下");
  EXPECT_TRUE(r.按());
  EXPECT_EQ(r.文字(3.26), "3.3 秒 · 50 / 50 下");
}

TEST(连点规则, 替身场地里只在进行中数按下_满五十叫赢) {
  解密场地替身 场;
  auto& g = 场.开(std::make_unique<连点>(场));
  ASSERT_TRUE(g.肉());
  for (int i = 0; i < 50; ++i) g.按一下();
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(场.刷倒计时次数, 50);
  // One press after the win: neither the count nor the number of wins may move, since the round is
  // no longer running.
  g.按一下();
  EXPECT_EQ(g.规则().下数, 50);
  EXPECT_EQ(场.成功次数, 1);
}

// The panel shrunk to a screen smaller than the game ever lays out (its
// logical width is always 720): what the formulas give, for looking at.
TEST_F(解密窗测试, DocsPictureOfTheTapRaceOnASmallScreen) {
  // Skipped in normal runs, because it writes into the source folder and needs a renderer.
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  tree->set_screen_size({480, 820});
  开窗();
  点钮(0);
  for (int i = 0; i < 17; ++i) 点(心(dynamic_cast<连点*>(窗->游戏())->肉()));
  帧(20);
  eng::Image img = 文档画布::画(*tree, 480, 820);
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/decryption-small-screen.png");
}
