// The tech screen alone, from its layout, in a 720 x 1280 headless tree:
// what the map shows, panning and zooming, taps on nodes and on empty tree
// area, the detail window's cases and placement, the action button and the
// node animations that must (not) play.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/游戏.h"
#include "游戏代码/界面/科技界面.h"

#ifndef KD_SOURCE_DIR
// Without a definition from the build, the data root is the working directory, so the tests then
// have to be started from the source root.
#define KD_SOURCE_DIR "."
#endif

using eng::InputType;
using eng::Vec2;

namespace {

// Each test gets its own tree with one screen in it. A test edits 已有 and 天赋 directly and then
// calls a refresh: the screen was bound to these two objects and reads the edits from them, so
// nothing has to be bound again.
class 科技界面测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the virtual clock, time passes only through 帧 and 秒, which makes the animation checks
    // repeatable.
    eng::clock::use_virtual(true);
    eng::set_data_root(KD_SOURCE_DIR);
    // Both registrations come before instance_layout, because the layout's root must come out as a
    // 科技界面 for the cast below to succeed.
    eng::register_ui_types();
    游戏::注册();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    auto n = eng::instance_layout("游戏布局/科技界面");
    // The raw pointer is taken before ownership moves into the tree. From then on s is borrowed
    // and lives as long as the scene does.
    s = dynamic_cast<科技界面*>(n.get());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use s without a
    // null check.
    ASSERT_TRUE(s);
    tree->change_scene(std::move(n));
    已有 = 科技表::默认节点();
    s->绑定(已有, 天赋);
    帧();
  }

  // What the main screen does on every refresh of a game without the alien
  // fragment, the star apple or a mutation.
  void 刷新(int64_t 金币) {
    // The branch switches are set before the refresh, so the refresh already works with the right
    // set of visible nodes.
    s->设分支可见("外星人", false);
    s->设异化开放(false);
    s->设分支可见("星能苹果", false);
    s->刷新(金币);
  }
  void 打开(int64_t 金币) {
    刷新(金币);
    s->打开();
    秒(3.5);  // past the last lock's entrance
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  void 秒(double t) { tree->advance(t); }

  // Every touch helper spends one frame on its event, so a press, a move and a release are handled
  // in separate frames. The index i tells the fingers apart.
  void 按(Vec2 p, int i = 0) {
    tree->push_touch(InputType::touch_press, p, i);
    帧();
  }
  void 移(Vec2 p, int i = 0) {
    tree->push_touch(InputType::touch_drag, p, i);
    帧();
  }
  void 放(Vec2 p, int i = 0) {
    tree->push_touch(InputType::touch_release, p, i);
    帧();
  }
  void 点(Vec2 p) {
    按(p);
    放(p);
  }
  // Sends the mouse events and the matching touch events interleaved, all four within a single
  // frame. This is a harder order than 点, which gives press and release a frame each: a window
  // opened by one event must survive the others.
  void 鼠标点(Vec2 p) {
    tree->push_input(eng::InputEvent::mouse(true, p));
    tree->push_input(eng::InputEvent::touch(InputType::touch_press, p, 0, true));
    tree->push_input(eng::InputEvent::mouse(false, p));
    tree->push_input(eng::InputEvent::touch(InputType::touch_release, p, 0, true));
    帧();
  }
  void 滚轮(Vec2 p, float w) {
    eng::InputEvent e;
    e.type = InputType::mouse_wheel;
    e.position = e.global_position = p;
    e.wheel = w;
    tree->push_input(e);
    帧();
  }

  科技节点* 节(std::string_view id) { return s->节点(id); }
  // Worked out anew on each call, so it follows the current pan and zoom. A stored result goes
  // stale as soon as the map moves.
  Vec2 钮心(std::string_view id) { return 节(id)->按钮()->global_rect().center(); }
  // A point of the tree area that no node (nor the window) covers, away
  // from another such point.
  Vec2 空地(std::optional<Vec2> 远离 = {}) {
    // Scans a 17-pixel grid from the top left, 30 pixels inside the edges, and takes the first
    // point where picking hits the area itself. The result depends on the current pan, zoom and
    // window, so ask again after any of them changes. With no hit, the test is marked failed but
    // goes on with the centre.
    eng::Rect2 r = s->树区域()->global_rect();
    for (float y = r.pos.y + 30; y < r.end().y - 30; y += 17)
      for (float x = r.pos.x + 30; x < r.end().x - 30; x += 17)
        if (tree->gui_pick({x, y}) == s->树区域() && (!远离 || 远离->distance_to({x, y}) > 200))
          return {x, y};
    ADD_FAILURE() << "no empty spot in the tree area";
    return r.center();
  }
  int 可见数() {
    int n = 0;
    for (科技节点* k : s->节点们()) n += k->visible();
    return n;
  }
  // A missing label and a hidden one both read as "", so an expected "" means that the player sees
  // no such line.
  std::string 卡字(std::string_view 名) {
    eng::Label* l = s->卡片字(名);
    return l && l->visible() ? l->text() : "";
  }
  // Reads the text whether or not the label is visible, so an expected "" means that the hint's
  // text itself was cleared.
  std::string 提示() { return s->提示()->text(); }
  Vec2 内容位() { return s->内容()->position(); }

  std::unique_ptr<eng::SceneTree> tree;
  科技界面* s = nullptr;
  科技表::名集 已有;
  科技表::等级表 天赋;
};

void 近(Vec2 a, Vec2 b, float tol = 0.5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(科技界面测试, AFreshTreeShowsItsFifteenNodesFittedIntoTheArea) {
  打开(0);
  ASSERT_TRUE(s->开着());
  std::set<std::string> 见;
  for (科技节点* k : s->节点们())
    if (k->visible()) 见.insert(k->id());
  EXPECT_EQ(见, (std::set<std::string>{"core", "pick", "scan", "coin", "double", "scrap", "hire",
                                       "tempo", "greed", "fortune", "junkprice", "leg", "hand",
                                       "power", "cherry"}));
  // Hidden nodes exist too: there is one for each of the table's 62 rows, and only their
  // visibility changes.
  EXPECT_EQ(s->节点们().size(), 62u);
  EXPECT_GE(s->缩放(), 0.6f);
  EXPECT_LE(s->缩放(), 1.0f);
  // The tree's centre sits in the middle of the area.
  eng::Rect2 B = s->包围盒();
  // Table positions count from the content's pivot. A table point therefore becomes a screen point
  // by adding the pivot and then applying the content's pan and zoom through to_global.
  Vec2 心 = s->内容()->to_global(s->内容()->pivot() + B.center());
  近(心, s->树区域()->global_rect().center(), 1);
  // One dull connector per visible pair; the root's own children included.
  EXPECT_EQ(s->连线()->线们().size(), 14u);
  // core is owned from the start, yet the connectors to its children are dull: an owned upper end
  // alone does not light a line.
  for (const auto& l : s->连线()->线们()) EXPECT_FALSE(l.亮);
  // Coins play no part in the automatic choice: pick costs 150 and there are 0 coins here.
  EXPECT_EQ(s->选中(), "pick") << "the first buyable row in table order";
  EXPECT_TRUE(节("pick")->有环());
  EXPECT_EQ(s->get<eng::Label>("面板/顶栏/金币数")->text(), "0");
}

TEST_F(科技界面测试, ATalentAboveLevelZeroCountsAsOwnedForLooksConnectorsAndPrerequisites) {
  已有.insert("hire");
  天赋["leg"] = 3;
  // The prerequisite alien is deliberately not owned. The level alone has to make alien_power
  // count as owned.
  天赋["alien_power"] = 1;
  s->设分支可见("外星人", true);
  s->刷新(10'000);
  科技节点* 腿 = 节("leg");
  EXPECT_TRUE(腿->拥有());
  EXPECT_FALSE(腿->锁()->visible());
  EXPECT_EQ(腿->等级字()->text(), "3/20");
  // A price is indexed by the level already held, so at level 3 this is the cost of going to 4.
  EXPECT_EQ(腿->花费(), 科技表::天赋价格("leg", 3));
  EXPECT_EQ(腿->按钮底色(), (eng::Color{0.97f, 0.76f, 0.3f, 1}));
  EXPECT_TRUE(腿->价格行()->visible()) << "an owned talent still shows its next price";
  // Finds a connector by its lower end, which must equal the node's table position exactly. The
  // optional keeps "no such connector" apart from "dull", so a missing line fails both kinds of
  // check below.
  auto 亮 = [&](std::string_view 下) {
    Vec2 K = s->内容()->pivot();
    Vec2 b = K + 科技表::_找(下)->pos;
    for (const auto& l : s->连线()->线们())
      if (l.b == b) return std::optional<bool>(l.亮);
    return std::optional<bool>();
  };
  // leg and hand share the owned prerequisite hire. Only leg has a level, so only its line is lit.
  EXPECT_EQ(亮("leg"), true);
  EXPECT_EQ(亮("hand"), false);
  // alien_sweep hangs below a talent: trained once, its prerequisite is met.
  EXPECT_EQ(亮("alien_power"), true);
  科技节点* 扫 = 节("alien_sweep");
  ASSERT_TRUE(扫->visible());
  // The middle look, with a golden lock: not owned, but the prerequisite is met. Further down the
  // same node turns darker and its lock grey once the prerequisite is gone.
  EXPECT_EQ(扫->按钮底色(), (eng::Color{0.62f, 0.47f, 0.28f, 1}));
  EXPECT_EQ(扫->锁()->modulate(), (eng::Color{1.0f, 0.87f, 0.46f, 1}));
  // The entry stays in the map with the value 0, which has to count the same as having no entry.
  天赋["alien_power"] = 0;
  s->刷新(10'000);
  EXPECT_EQ(扫->按钮底色(), (eng::Color{0.34f, 0.27f, 0.19f, 1}));
  EXPECT_EQ(扫->锁()->modulate(), (eng::Color{0.7f, 0.66f, 0.62f, 0.9f}));
  // The dimming goes into the text colour and not into modulate, which would fade the outline as
  // well.
  EXPECT_EQ(扫->名字()->text_style().color.a, 0.55f);
  EXPECT_EQ(扫->名字()->modulate().a, 1.f) << "the ring stays whole";

  // A maxed talent: gold "满级", no price.
  天赋["leg"] = 20;
  s->刷新(10'000);
  EXPECT_EQ(腿->等级字()->text(), "满级");
  EXPECT_FALSE(腿->价格行()->visible());
}

// The visibility rule by itself hides even owned nodes of a collapsed branch. The protection sits
// in the screen, which refuses to collapse a branch once its plain tech is owned.
TEST_F(科技界面测试, CollapsingABranchWithAnOwnedPlainTechIsIgnored) {
  s->设分支可见("外星人", false);
  EXPECT_FALSE(节("alien")->visible());
  s->设分支可见("外星人", true);
  EXPECT_TRUE(节("alien")->visible());
  // No refresh follows these inserts, so 设分支可见 has to look at the bound set at the moment it is
  // called.
  已有.insert("coin");
  已有.insert("alien");
  s->设分支可见("外星人", false);
  EXPECT_TRUE(节("alien")->visible());
  EXPECT_TRUE(节("alien_power")->visible());
  s->设异化开放(true);
  EXPECT_TRUE(节("abyss")->visible());
  EXPECT_TRUE(节("thunder_fast")->visible());
}

TEST_F(科技界面测试, WheelAndPinchZoomStayWithinTheLimitsAndKeepThePointUnderThePointer) {
  打开(0);
  Vec2 q = s->树区域()->global_rect().center() + Vec2{40, -30};
  // Remembers which point of the map lies under the pointer. After the zoom the same map point
  // must land on q again.
  Vec2 局 = s->内容()->to_local(q);
  float 缩 = s->缩放();
  滚轮(q, 1);
  EXPECT_NEAR(s->缩放() / 缩, 1.12f, 1e-4);
  近(s->内容()->to_global(局), q, 0.6f);
  // One notch multiplies by 1.12, so 30 notches would give a factor of about 30 and 60 notches
  // about 900. Both runs overshoot by far and have to stop exactly at the limit.
  for (int i = 0; i < 30; ++i) 滚轮(q, 1);
  EXPECT_FLOAT_EQ(s->缩放(), 科技界面::最大缩放);
  for (int i = 0; i < 60; ++i) 滚轮(q, -1);
  EXPECT_FLOAT_EQ(s->缩放(), 科技界面::最小缩放);

  eng::InputEvent e;
  e.type = InputType::pinch;
  e.position = e.global_position = q;
  e.factor = 40;
  tree->push_input(e);
  帧();
  EXPECT_FLOAT_EQ(s->缩放(), 科技界面::最大缩放);

  // Two fingers spreading and closing.
  Vec2 c = s->树区域()->global_rect().center();
  // The gap between the fingers goes from 80 to 280 and back to 80. Measured against the gap at
  // first touch, the zoom would end at the maximum where it began. Ending at the minimum shows
  // that each move is scaled against the previous one and that zoom lost at the limit is not saved
  // up.
  按(c + Vec2{-40, 0}, 0);
  按(c + Vec2{40, 0}, 1);
  for (int i = 1; i <= 20; ++i) 移(c + Vec2{-40.f - 10 * i, 0}, 0);
  EXPECT_FLOAT_EQ(s->缩放(), 科技界面::最大缩放);
  for (int i = 1; i <= 20; ++i) {
    移(c + Vec2{-240.f + 9.f * i, 0}, 0);
    移(c + Vec2{40.f - 1.f * i, 0}, 1);
  }
  EXPECT_FLOAT_EQ(s->缩放(), 科技界面::最小缩放);
  放(c, 1);
  放(c, 0);

  // However far it is dragged, a margin's width of the tree stays inside.
  for (int i = 0; i < 4; ++i) 滚轮(c, 1);
  按(c);
  // The drag goes 2400 by 1600 pixels, far beyond the area, so the position is decided by the
  // limit and not by the finger.
  for (int i = 1; i <= 40; ++i) 移(c + Vec2{60.f * i, 40.f * i});
  放(c + Vec2{2400, 1600});
  eng::Rect2 B = s->包围盒();
  Vec2 左上 = s->内容()->to_global(s->内容()->pivot() + B.pos);
  eng::Rect2 区 = s->树区域()->global_rect();
  // 12% of the area stays covered on each axis: in an area 600 wide, the tree's left edge can go
  // no further than 72 pixels from the right border.
  EXPECT_NEAR(左上.x, 区.end().x - 区.size.x * 0.12f, 1);
  EXPECT_NEAR(左上.y, 区.end().y - 区.size.y * 0.12f, 1);
}

TEST_F(科技界面测试, ADragShorterThanTheThresholdOnEmptyAreaIsATapThatClosesTheWindow) {
  打开(0);
  点(钮心("scan"));
  秒(0.5);
  ASSERT_TRUE(s->卡片开着());
  // Looked up only after the window is open, because the window covers part of the tree area and a
  // point found earlier could lie under it.
  Vec2 p = 空地();
  Vec2 前 = 内容位();
  按(p);
  移(p + Vec2{5, 3});
  放(p + Vec2{5, 3});
  近(内容位(), 前, 0.01f);
  秒(0.3);
  EXPECT_FALSE(s->卡片()->visible());

  // Past the threshold it pans, and the window (opened again) stays.
  点(钮心("scan"));
  秒(0.5);
  ASSERT_TRUE(s->卡片开着());
  p = 空地();
  前 = 内容位();
  按(p);
  // The move to 6 is still under the threshold and pans nothing. The move to 12 crosses it and
  // pans 6, the move to 30 adds 18, which gives 24 instead of 30.
  移(p + Vec2{6, 0});
  移(p + Vec2{12, 0});
  移(p + Vec2{30, 0});
  放(p + Vec2{30, 0});
  // Moves under the threshold only follow; the pan then goes from there.
  近(内容位(), 前 + Vec2{24, 0});
  秒(0.3);
  EXPECT_TRUE(s->卡片开着());
}

TEST_F(科技界面测试, LiftingOneOfTwoFingersResumesThePanWithTheOtherWithoutAJump) {
  打开(0);
  点(钮心("scan"));
  秒(0.5);
  ASSERT_TRUE(s->卡片开着());
  Vec2 a = 空地();
  // The search keeps away from where the first finger will be after its drag, 20 pixels to the
  // right, so the fingers start more than 200 pixels apart.
  Vec2 b = 空地(a + Vec2{20, 0});
  按(a, 0);
  移(a + Vec2{20, 0}, 0);  // a single-finger pan first
  a += Vec2{20, 0};
  按(b, 1);
  移(b + Vec2{0, -10}, 1);  // both fingers down: only the pinch moves the map
  b += Vec2{0, -10};
  float 缩 = s->缩放();
  放(a, 0);  // the first finger goes; the second stays at b
  // Read after the lift, so the distances below count from the moment the remaining finger takes
  // over.
  Vec2 前 = 内容位();
  EXPECT_FLOAT_EQ(s->缩放(), 缩);
  // Three pixels would be too few to start a pan from a fresh press. They count here because this
  // gesture already passed the threshold.
  移(b + Vec2{3, 0}, 1);
  // Already past the threshold: the very first move pans, and by no more.
  近(内容位(), 前 + Vec2{3, 0}, 0.01f);
  移(b + Vec2{33, 20}, 1);
  近(内容位(), 前 + Vec2{33, 20}, 0.01f);
  放(b + Vec2{33, 20}, 1);
  秒(0.3);
  EXPECT_TRUE(s->卡片开着()) << "the end of a pinch is no tap";
  EXPECT_EQ(s->选中(), "scan");
}

TEST_F(科技界面测试, ATapOnANodeOpensItsWindowWhichStaysOpenWithTouchOrMouse) {
  打开(0);
  for (bool 鼠标 : {false, true}) {
    SCOPED_TRACE(鼠标 ? "mouse" : "touch");
    for (const char* id : {"scan", "hire", "tempo"}) {
      if (鼠标)
        鼠标点(钮心(id));
      else
        点(钮心(id));
      秒(1);
      EXPECT_EQ(s->选中(), id);
      EXPECT_TRUE(s->卡片开着()) << id;
      EXPECT_EQ(卡字("名字"), std::string(科技表::_找(id)->name));
      EXPECT_TRUE(节(id)->有环());
    }
    // Closes the window so that the mouse round starts from the same state as the touch round.
    点(空地());
    秒(0.3);
  }
  // The window is closed by now, yet one ring remains: it marks the selection, not the open
  // window, and moves along instead of piling up.
  int 环数 = 0;
  for (科技节点* k : s->节点们()) 环数 += k->有环();
  EXPECT_EQ(环数, 1);
}

TEST_F(科技界面测试, ADragThatStartsOnANodePansAndSelectsNothing) {
  打开(0);
  std::string 原 = s->选中();
  Vec2 p = 钮心("hire");
  Vec2 前 = 内容位();
  按(p);
  // The first step of 10 pixels already passes the threshold, so nothing is swallowed and the map
  // follows the full 60.
  for (int i = 1; i <= 6; ++i) 移(p + Vec2{0, -10.f * i});
  放(p + Vec2{0, -60});
  秒(0.5);
  EXPECT_EQ(s->选中(), 原);
  EXPECT_FALSE(s->卡片()->visible());
  近(内容位(), 前 + Vec2{0, -60});
}

TEST_F(科技界面测试, TheWindowOpensBesideItsNodeFlipsLeftNearTheEdgeAndNeverRisesAbove126) {
  打开(1'000);
  eng::Control* 面板 = s->get<eng::Control>("面板");
  int 左 = 0, 右 = 0, 顶住 = 0;
  // Nodes whose centre is outside the area or within 10 pixels of its edge are left out, since a
  // tap there might not reach them.
  eng::Rect2 区 = s->树区域()->global_rect().grown(-10);
  for (科技节点* k : s->节点们()) {
    if (!k->visible() || !区.contains(钮心(k->id()))) continue;
    SCOPED_TRACE(k->id());
    // The window of the previous node could cover the next one, so it is closed first.
    点(空地());
    秒(0.3);
    点(钮心(k->id()));
    秒(0.5);
    ASSERT_TRUE(s->卡片开着());
    eng::Control* 卡 = s->卡片();
    EXPECT_FLOAT_EQ(卡->size().x, 科技界面::卡片宽);
    // Beside the node at rest (a shake does not drag the window along).
    Vec2 t = 面板->to_local(s->内容()->to_global(k->原位() + 科技节点::尺寸 * 0.5f));
    float x = 卡->position().x, y = 卡->position().y;
    // The window is 336 wide, 32 from the node's centre and 12 from the panel's edge. In a panel
    // 700 wide it fits on the right up to t.x = 320; at 330 it flips, and since 330 - 336 - 32 =
    // -38 it is held at 12.
    bool 放右 = t.x + 32 + 336 <= 面板->size().x - 12;
    EXPECT_NEAR(x, std::max(12.f, 放右 ? t.x + 32 : t.x - 336 - 32), 0.5f);
    (放右 ? 右 : 左)++;
    EXPECT_GE(y, 126.f);
    EXPECT_LE(y + 卡->size().y, 面板->size().y - 12 + 0.5f);
    // Normally the window is centred on the node's height. One 300 high beside a node at y = 200
    // would start at 50 and is pushed down to 126.
    if (t.y - 卡->size().y * 0.5f < 126) {
      EXPECT_FLOAT_EQ(y, 126.f);
      ++顶住;
    } else {
      EXPECT_NEAR(y, t.y - 卡->size().y * 0.5f, 0.5f);
    }
  }
  // Makes sure that the loop met a window on each side and one held at the top; otherwise it could
  // pass without testing those cases.
  EXPECT_GT(左, 0);
  EXPECT_GT(右, 0);
  EXPECT_GT(顶住, 0);

  // A refresh that changes its height places it again after the frame.
  点(钮心("tempo"));
  秒(0.5);
  // tempo needs double. Only with the prerequisite owned does the status line depend on the coins,
  // which is what changes the height below.
  已有.insert("pick");
  已有.insert("double");
  s->刷新(1'000);
  帧(2);
  float h = s->卡片()->size().y;
  s->刷新(0);
  // The size changes within the refresh itself, while the position is corrected only in the
  // following frames.
  ASSERT_NE(s->卡片()->size().y, h) << "the status line changed";
  帧(2);
  Vec2 t = 面板->to_local(s->内容()->to_global(节("tempo")->原位() + 科技节点::尺寸 * 0.5f));
  // The inner max keeps the upper bound from falling below 126 when the window is too tall;
  // std::clamp is undefined for crossed bounds.
  EXPECT_NEAR(s->卡片()->position().y,
              std::clamp(t.y - s->卡片()->size().y * 0.5f, 126.f,
                         std::max(126.f, 面板->size().y - s->卡片()->size().y - 12)),
              0.5f);
}

TEST_F(科技界面测试, TheWindowShowsEveryCaseOfAPlainTechAndATalent) {
  struct 例 {
    const char* 名;
    std::vector<std::string> 已有;
    std::map<std::string, int, std::less<>> 天赋;
    int64_t 金币;
    const char* id;
    std::string 小字;
    std::string 状态;
    std::string 按钮;
  };
  const std::string 全价 = 数字格式::短(科技表::天赋全价("leg"));
  const std::string 练满 = "还剩 20 级 · 练满共需 " + 全价 + "（已花 0）";
  const std::string 练满3 =
      "还剩 17 级 · 练满共需 " + 全价 + "（已花 " + 数字格式::短(科技表::天赋已花("leg", 3)) + "）";
  const std::string 价3 = 数字格式::短(科技表::天赋价格("leg", 3));
  // Each case has enough of everything except what it tests: double costs 2.2K and gets 9'000
  // coins, so only the prerequisite can be named. The missing amounts are price less coins, 150 -
  // 100 = 50 and 45 - 10 = 35.
  const 例 例们[] = {
      {"owned", {"pick"}, {}, 0, "pick", "已拥有", "", "已拥有"},
      {"excluded",
       {"pick", "heavy"},
       {},
       9'000,
       "fine",
       "需 1.8K 金币",
       "和「重镐」只能选一条",
       "已被取代"},
      {"no prerequisite",
       {},
       {},
       9'000,
       "double",
       "需 2.2K 金币",
       "要先解锁「镐头强化」",
       "前置未解锁"},
      {"coins short", {}, {}, 100, "pick", "需 150 金币", "还差 50 金币", "金币不足"},
      {"buyable", {}, {}, 150, "pick", "需 150 金币", "", "解锁 · 150"},
      {"talent, no prerequisite",
       {},
       {},
       9'000,
       "leg",
       "0 / 20 级",
       "要先解锁「恐龙」",
       "还没解锁"},
      {"talent maxed", {"hire"}, {{"leg", 20}}, 9'000, "leg", "已满级", "", "已满级"},
      {"talent, coins short", {"hire"}, {}, 10, "leg", "0 / 20 级", "还差 35 金币", "金币不足"},
      {"talent trainable", {"hire"}, {}, 45, "leg", "0 / 20 级", 练满, "练一级 · 45"},
      {"talent at 3", {"hire"}, {{"leg", 3}}, 1'000, "leg", "3 / 20 级", 练满3, "练一级 · " + 价3},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.名);
    // Assigned into the same objects that the screen is bound to, so a new case needs only a
    // refresh.
    已有 = 科技表::默认节点();
    for (const auto& id : e.已有) 已有.insert(id);
    天赋 = e.天赋;
    打开(e.金币);
    ASSERT_TRUE(节(e.id)->visible());
    点(钮心(e.id));
    秒(0.5);
    ASSERT_TRUE(s->卡片开着());
    EXPECT_EQ(卡字("名字"), std::string(科技表::_找(e.id)->name));
    EXPECT_EQ(卡字("说明"), std::string(科技表::_找(e.id)->desc));
    EXPECT_EQ(卡字("小字"), e.小字);
    EXPECT_EQ(卡字("状态"), e.状态);
    EXPECT_EQ(s->操作按钮()->text(), e.按钮);
    // Only talents have an effect line; for a plain tech the label must be hidden or empty.
    bool 天赋行 = 科技表::_找(e.id)->talent;
    int L = 天赋.contains(e.id) ? 天赋[e.id] : 0;
    EXPECT_EQ(卡字("效果"), 天赋行 ? 科技表::效果文字(e.id, L) : "");
    s->关闭();
    秒(0.5);
  }
}

TEST_F(科技界面测试, TheActionButtonAsksWhenItCanAndOtherwiseShakesWithTheRightHint) {
  struct 例 {
    const char* 名;
    std::vector<std::string> 已有;
    int64_t 金币;
    const char* id;
    const char* 解锁;  // expected request, or null
    const char* 升级;
    int64_t 价;
    const char* 提示;
  };
  // The hint appears only when coins are the sole obstacle. With fine excluded by heavy it stays
  // empty even at 100 coins, so exclusion is checked before the price.
  const 例 例们[] = {
      {"buyable", {}, 150, "pick", "pick", nullptr, 150, ""},
      {"coins short", {}, 100, "pick", nullptr, nullptr, 0, "还差 50 金币"},
      {"no prerequisite", {}, 9'000, "double", nullptr, nullptr, 0, ""},
      {"excluded, coins short", {"pick", "heavy"}, 100, "fine", nullptr, nullptr, 0, ""},
      {"excluded, rich", {"pick", "heavy"}, 9'000, "fine", nullptr, nullptr, 0, ""},
      {"talent", {"hire"}, 45, "leg", nullptr, "leg", 45, ""},
      {"talent, coins short", {"hire"}, 10, "leg", nullptr, nullptr, 0, "还差 35 金币"},
      {"talent, no prerequisite", {}, 9'000, "leg", nullptr, nullptr, 0, ""},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.名);
    已有 = 科技表::默认节点();
    for (const auto& id : e.已有) 已有.insert(id);
    天赋.clear();
    打开(e.金币);
    点(钮心(e.id));
    // A second is enough for the tap's own animation to end, so x0 below is the node's resting
    // place.
    秒(1);
    ASSERT_TRUE(s->卡片开着());
    std::vector<std::pair<std::string, int64_t>> 解, 升;
    auto c1 = s->请求解锁.connect([&](std::string id, int64_t v) { 解.emplace_back(id, v); });
    auto c2 = s->请求升级.connect([&](std::string id, int64_t v) { 升.emplace_back(id, v); });
    科技节点* k = 节(e.id);
    float x0 = k->position().x;
    点(s->操作按钮()->global_rect().center());
    // A swinging node can pass through its resting place at the very moment of a sample, so a
    // second sample is taken 0.04 seconds later and either one counts.
    bool 抖 = std::abs(k->position().x - x0) > 1;
    秒(0.04);
    抖 |= std::abs(k->position().x - x0) > 1;
    if (e.解锁) {
      EXPECT_EQ(解, (std::vector<std::pair<std::string, int64_t>>{{e.解锁, e.价}}));
    } else {
      EXPECT_TRUE(解.empty());
    }
    if (e.升级) {
      EXPECT_EQ(升, (std::vector<std::pair<std::string, int64_t>>{{e.升级, e.价}}));
    } else {
      EXPECT_TRUE(升.empty());
    }
    EXPECT_EQ(抖, !e.解锁 && !e.升级) << "a refused press shakes the node";
    EXPECT_EQ(提示(), e.提示);
    // The press only sends a request. Taking the coins and entering the tech is up to whoever
    // listens.
    EXPECT_TRUE(s->卡片开着()) << "the screen itself changes nothing";
    秒(2);
    EXPECT_EQ(提示(), "") << "the hint fades out";
    EXPECT_FLOAT_EQ(k->position().x, x0);
    // The handlers hold references to 解 and 升, which end with this round, so they must be
    // disconnected before the next one.
    s->请求解锁.disconnect(c1);
    s->请求升级.disconnect(c2);
    s->关闭();
    秒(0.5);
  }
}

TEST_F(科技界面测试, ABuyableTapBouncesTheNodeAndAnUnlockPopsItsLockAndMovesTheSelection) {
  打开(150);
  ASSERT_EQ(s->选中(), "pick");
  点(钮心("pick"));
  秒(1);
  EXPECT_NEAR(节("pick")->按钮()->scale().x, 1.12f, 1e-3) << "a bounce, not a shake";
  // The purchase is entered in the set first. 标记解锁 then moves the selection on in the same call,
  // and that choice needs to see pick as owned.
  已有.insert("pick");
  s->标记解锁("pick");
  EXPECT_TRUE(节("pick")->锁飞走中());
  EXPECT_NE(s->选中(), "pick");
  秒(1);
  EXPECT_FALSE(节("pick")->锁()->visible());
  EXPECT_FALSE(节("pick")->锁飞走中());
  EXPECT_FALSE(s->卡片()->visible());
  // 14 connectors plus three new ones, without a separate refresh: 标记解锁 also reveals what the
  // purchase opened up.
  EXPECT_EQ(s->连线()->线们().size(), 17u) << "gem, heavy and fine hang below pick now";
}

TEST_F(科技界面测试, TheFirstRefreshAnimatesNothingAndANodeShownLaterAppearsOnce) {
  // An entrance shows as a node that is partly transparent or not at its full size.
  auto 在动 = [](科技节点* k) { return k->modulate().a < 1 || k->scale().x != 1; };
  刷新(0);
  for (科技节点* k : s->节点们()) EXPECT_FALSE(在动(k)) << k->id();
  EXPECT_EQ(可见数(), 15);
  已有.insert("pick");
  刷新(0);
  for (const char* id : {"gem", "heavy", "fine"}) EXPECT_TRUE(在动(节(id))) << id;
  EXPECT_FALSE(在动(节("pick")));
  秒(1);
  for (const char* id : {"gem", "heavy", "fine"}) EXPECT_FALSE(在动(节(id))) << id;
  刷新(0);
  for (const char* id : {"gem", "heavy", "fine"}) EXPECT_FALSE(在动(节(id))) << "once only";

  // After a rebirth the first refresh is quiet again, whatever it shows.
  s->清空();
  EXPECT_EQ(s->选中(), "");
  已有 = {"core", "pick", "scan", "scrap"};
  刷新(0);
  for (科技节点* k : s->节点们()) EXPECT_FALSE(在动(k)) << k->id();
}

TEST_F(科技界面测试, TheCloseButtonAndTheMaskCloseTheScreenAndSayItClosed) {
  int 关了 = 0;
  s->已关闭.connect([&] { ++关了; });
  打开(0);
  点(s->get<eng::Control>("面板/顶栏/关闭")->global_rect().center());
  秒(0.5);
  EXPECT_FALSE(s->visible());
  EXPECT_EQ(关了, 1);
  s->打开并选中("hire");
  秒(1);
  EXPECT_EQ(s->选中(), "hire");
  点(s->get<eng::Control>("面板")->global_rect().center());
  秒(0.5);
  EXPECT_TRUE(s->visible()) << "a tap on the panel is not on the mask";
  // This point lies above the panel, where only the mask can take the tap.
  点({360, 30});
  秒(0.5);
  EXPECT_FALSE(s->visible());
  EXPECT_EQ(关了, 2);
  s->打开并选中("no_such_node");
  秒(1);
  EXPECT_EQ(s->选中(), "hire") << "an unknown id keeps the selection";
}

}  // namespace
