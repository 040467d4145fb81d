// The detail card the warehouse and the tech screen share, on a bare tree:
// where it goes beside a cell or a point under both rules, clamped to the
// screen, and its open, close and re-placing when its content grows.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "游戏代码/界面/部件/详情卡.h"

using eng::Vec2;
using 规则 = 详情卡::放不下;

namespace {

class 详情卡测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::clock::use_virtual(true);
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    auto 屏 = std::make_unique<eng::Control>();
    屏->set_rect({{0, 0}, {720, 1280}});
    父 = 屏.get();
    tree->change_scene(std::move(屏));
  }
  详情卡* 建(规则 r) {
    卡 = 父->add(std::make_unique<详情卡>(详情卡::样子{.宽 = 300},
                                          详情卡::版位{.顶 = 100, .边距 = 12, .间距 = 20}, r));
    卡->加知道钮();
    卡->定高(140);
    return 卡;
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }

  std::unique_ptr<eng::SceneTree> tree;
  eng::Control* 父 = nullptr;
  详情卡* 卡 = nullptr;
};

TEST_F(详情卡测试, 放在锚旁边且不出屏) {
  struct 例 {
    const char* 说;
    规则 r;
    std::optional<详情卡::锚区> 锚;
    Vec2 位置;
  };
  // Width 300, height 140, right limit 720 − 300 − 12 = 408.
  const 例 例们[] = {
      {"cell, room on the right",
       规则::挡得少的一边,
       详情卡::锚区{{100, 300}, {250, 440}},
       {270, 300}},
      {"cell at the right edge: the left hides none of it",
       规则::挡得少的一边,
       详情卡::锚区{{500, 300}, {650, 440}},
       {180, 300}},
      {"point at the right edge, cell rule: clamped on the right",
       规则::挡得少的一边,
       详情卡::锚区{{600, 370}, {600, 370}},
       {408, 300}},
      {"point at the right edge, point rule: flipped left",
       规则::放左边,
       详情卡::锚区{{600, 370}, {600, 370}},
       {280, 300}},
      {"point at the left edge: clamped to the margin",
       规则::放左边,
       详情卡::锚区{{-100, 370}, {-100, 370}},
       {12, 300}},
      {"near the top: not above the top line",
       规则::放左边,
       详情卡::锚区{{100, 20}, {100, 20}},
       {120, 100}},
      {"near the bottom: its margin kept",
       规则::挡得少的一边,
       详情卡::锚区{{100, 1250}, {250, 1270}},
       {270, 1280 - 140 - 12}},
      {"no anchor: centred", 规则::挡得少的一边, std::nullopt, {210, 640 - 70}},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.说);
    建(e.r);
    卡->锚 = [a = e.锚] { return a; };
    卡->放();
    EXPECT_EQ(卡->position(), e.位置);
    卡->queue_free();
    帧();
  }
}

TEST_F(详情卡测试, 开关与长高后重放) {
  建(规则::挡得少的一边);
  详情卡::锚区 锚{{100, 300}, {250, 440}};
  卡->锚 = [&] { return std::optional{锚}; };
  int 收起 = 0, 藏了 = 0;
  卡->要收起.connect([&] { ++收起; });
  卡->藏了.connect([&] { ++藏了; });

  卡->弹出();
  EXPECT_TRUE(卡->开着());
  tree->advance(0.3);
  EXPECT_EQ(卡->scale(), (Vec2{1, 1}));
  EXPECT_EQ(卡->modulate().a, 1.0f);

  // Grown while open: placed again beside the anchor once the frame settles.
  锚 = {{100, 700}, {250, 840}};
  卡->定高(200);
  EXPECT_EQ(卡->position().y, 300);
  帧(2);
  EXPECT_EQ(卡->position().y, 770 - 100);

  // Its button closes it: not open at once, hidden and whole again after the shrink.
  卡->知道钮()->pressed.emit();
  EXPECT_FALSE(卡->开着());
  EXPECT_TRUE(卡->visible());
  卡->收起();  // a second close while closing does nothing more
  tree->advance(0.3);
  EXPECT_FALSE(卡->visible());
  EXPECT_EQ(卡->scale(), (Vec2{1, 1}));
  EXPECT_EQ(卡->modulate().a, 1.0f);
  EXPECT_EQ(收起, 1);
  EXPECT_EQ(藏了, 1);

  // Opened again in the middle of a close: the close never lands.
  卡->弹出();
  tree->advance(0.3);
  卡->收起();
  帧();
  卡->弹出();
  tree->advance(0.3);
  EXPECT_TRUE(卡->开着());
  EXPECT_TRUE(卡->visible());
  EXPECT_EQ(藏了, 1);
}

}  // namespace
