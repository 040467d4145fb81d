// The prize show on a headless tree with the virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/规则/特殊宝藏表.h"

namespace {

using eng::InputEvent;
using eng::InputType;
using eng::Vec2;

// Counts what reaches the screen under the show.
class 底下 : public eng::Control {
 public:
  void gui_input(const InputEvent& e) override {
    if (e.is_pointer()) ++收到;
    accept_event();
  }
  int 收到 = 0;
};

// Both children belong to the tree, so the raw pointers hold as long as the root keeps them. The
// catcher is added first, which puts the show, a later sibling, on top of it and first in line for
// pointer events.
class 开箱展示测试 : public 主界面测试 {
 protected:
  void SetUp() override {
    主界面测试::SetUp();
    auto d = std::make_unique<底下>();
    d->set_anchors_preset_full_rect();
    底 = tree->root()->add(std::move(d));
    s = tree->root()->add(std::make_unique<开箱展示>());
    s->播完了.connect(s, [this] { ++完; });
    帧();
  }
  void 播(展示内容 内容 = {"恐龙蛋", "一颗蛋", "恐龙能多雇一只", "游戏图片/特殊宝藏/恐龙蛋.png"}) {
    s->播(内容);
  }
  // A desktop click in its event order: the real mouse event leads and its emulated touch follows,
  // for the press and then for the release, all before a single frame.
  void 鼠标点(Vec2 p) {
    tree->push_input(InputEvent::mouse(true, p));
    tree->push_input(InputEvent::touch(InputType::touch_press, p, 0, true));
    tree->push_input(InputEvent::mouse(false, p));
    tree->push_input(InputEvent::touch(InputType::touch_release, p, 0, true));
    帧();
  }
  static float 中y(eng::Control* c) { return c->global_rect().center().y; }

  底下* 底 = nullptr;
  开箱展示* s = nullptr;
  int 完 = 0;
};

TEST_F(开箱展示测试, TapsCountOnlyOnceTheIntroIsOverAndTheEndIsReportedOnce) {
  EXPECT_FALSE(s->visible()) << "hidden until played";
  播();
  EXPECT_TRUE(s->开着());
  秒(1.0);
  点({360, 640});
  EXPECT_TRUE(s->开着()) << "a tap during the intro is swallowed";
  // One second is already spent, so this waits out the rest of 可点秒 less four frames, where taps
  // must still be refused. The 0.1 s that follows is six frames at 60 a second, enough to cross
  // the limit.
  秒(开箱展示::可点秒 - 1.0 - 4 * eng::SceneTree::kFrameSeconds);
  EXPECT_FALSE(s->可点());
  秒(0.1);
  ASSERT_TRUE(s->可点());
  点({100, 1200});
  // Closing has two stages: 开着 and 可点 drop at the tap itself, while the show stays visible and 播完了
  // waits until the fade is over, about 0.2 s later.
  EXPECT_FALSE(s->开着());
  EXPECT_FALSE(s->可点());
  秒(0.15);
  EXPECT_EQ(完, 0) << "not before the fade ends";
  EXPECT_TRUE(s->visible());
  秒(0.05);
  EXPECT_EQ(完, 1);
  EXPECT_FALSE(s->visible());
  EXPECT_FLOAT_EQ(s->scale().x, 1.0f) << "restored for the owner";
  EXPECT_FLOAT_EQ(s->modulate().a, 1.0f);
  // Neither closing a show that is already closed nor tapping where it was may emit 播完了 a second
  // time.
  s->关闭();
  点({360, 640});
  秒(1.0);
  EXPECT_EQ(完, 1);
}

// A phone tap arrives as a touch plus an emulated click, a desktop click the
// other way round: each closes once. Emulated events alone are no tap.
TEST_F(开箱展示测试, ClosesOnOnePhysicalTapOfEitherKind) {
  struct 例 {
    const char* 名;
    int 方式;  // 0 touch, 1 mouse, 2 emulated only
    bool 关;
  };
  for (const 例& c : {例{"touch", 0, true}, 例{"mouse", 1, true}, 例{"emulated", 2, false}}) {
    SCOPED_TRACE(c.名);
    完 = 0;
    播();
    秒(2.0);
    const Vec2 p{500, 300};
    if (c.方式 == 0) 点(p);
    if (c.方式 == 1) 鼠标点(p);
    if (c.方式 == 2) {
      tree->push_input(InputEvent::mouse(true, p, eng::MouseButton::left, true));
      tree->push_input(InputEvent::mouse(false, p, eng::MouseButton::left, true));
      帧();
    }
    秒(0.5);
    EXPECT_EQ(完, c.关 ? 1 : 0);
    if (!c.关) {
      点(p);
      秒(0.5);
    }
  }
}

TEST_F(开箱展示测试, RowsKeepTheirPlacesWhateverThePrizeLacks) {
  struct 例 {
    const char* 名;
    展示内容 内容;
  };
  const 例 例们[] = {
      {"full", {"恐龙蛋", "一颗蛋", "恐龙能多雇一只", "游戏图片/特殊宝藏/恐龙蛋.png"}},
      {"no description", {"神秘物品", "", "金币 +5%", ""}},
      {"nothing", {}},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    s->播(c.内容);
    秒(2.0);
    EXPECT_EQ(s->字行(开箱展示::顶行)->text(), "开 箱");
    EXPECT_EQ(s->字行(开箱展示::名字行)->text(), c.内容.名字);
    EXPECT_EQ(s->字行(开箱展示::说明行)->text(), c.内容.说明);
    EXPECT_EQ(s->字行(开箱展示::作用行)->text(), c.内容.作用);
    EXPECT_EQ(s->字行(开箱展示::提示行)->text(), "点击任意处继续");
    // A texture must be there exactly when the prize names a picture: "no description" and
    // "nothing" pass an empty path and get none.
    EXPECT_EQ(s->图()->texture() != nullptr, !c.内容.贴图.empty());
    for (int i = 0; i < 开箱展示::行数; ++i) {
      eng::Label* l = s->字行(static_cast<开箱展示::行>(i));
      EXPECT_FLOAT_EQ(中y(l), 开箱展示::行中[i]) << l->name();
      EXPECT_FLOAT_EQ(l->size().y, 开箱展示::行高[i]) << l->name();
      EXPECT_FLOAT_EQ(l->size().x, 720) << l->name();
      // The full-opacity check covers the rows numbered below 提示行, so it leans on the order of the
      // enum; the prompt's own alpha is left unchecked.
      if (i < 开箱展示::提示行) {
        EXPECT_FLOAT_EQ(l->modulate().a, 1.0f) << l->name();
      }
    }
    EXPECT_FLOAT_EQ(中y(s->图()), 开箱展示::中心高);
    EXPECT_FLOAT_EQ(s->图()->size().x, 开箱展示::图边);
    EXPECT_FLOAT_EQ(s->光晕()->scale().x, 1.0f);
    s->关闭();
    秒(0.5);
  }
}

TEST_F(开箱展示测试, FillsTheScreenAndLaysOutAgainWhenItsSizeChanges) {
  播();
  秒(2.0);
  tree->set_screen_size({900, 1600});
  帧();
  EXPECT_EQ(s->size(), (Vec2{900, 1600}));
  // The middle follows the width, 900 / 2 = 450, while heights are fixed distances from the top,
  // so a taller screen moves neither the wheels nor the rows.
  EXPECT_FLOAT_EQ(s->后光轮()->global_rect().center().x, 450);
  EXPECT_FLOAT_EQ(s->前光轮()->global_rect().center().y, 开箱展示::中心高);
  EXPECT_FLOAT_EQ(s->字行(开箱展示::名字行)->size().x, 900);
  EXPECT_FLOAT_EQ(中y(s->字行(开箱展示::名字行)), 开箱展示::行中[开箱展示::名字行]);
}

// By frames, not by time: a frame twice as long turns the wheels no further.
TEST_F(开箱展示测试, WheelsTurnAFixedAngleEachFrameOnlyWhileShown) {
  光轮* 后 = s->后光轮();
  光轮* 前 = s->前光轮();
  帧(10);
  EXPECT_FLOAT_EQ(后->角度(), 0) << "idle before it plays";
  EXPECT_FALSE(后->is_processing());
  播();
  帧(100);
  // 100 frames at 0.16 degrees make 16. The front wheel goes 0.34 a frame the other way, so -34
  // wraps to 326.
  EXPECT_NEAR(后->角度(), 16.0f, 1e-2);
  EXPECT_NEAR(前->角度(), 360.0f - 34.0f, 1e-2) << "turns back and wraps";
  // One frame of double length must add a single step, 16 + 0.16 = 16.16; turning by elapsed time
  // would give 16.32.
  tree->frame(2 * eng::SceneTree::kFrameSeconds);
  EXPECT_NEAR(后->角度(), 16.16f, 1e-2);
  秒(2.0);
  点({360, 640});
  秒(0.5);
  ASSERT_EQ(完, 1);
  const float 停 = 后->角度();
  帧(30);
  EXPECT_FLOAT_EQ(后->角度(), 停) << "still once hidden";
  EXPECT_FALSE(前->is_processing());
}

TEST_F(开箱展示测试, NoPointerEventReachesWhatLiesBelow) {
  const Vec2 p{200, 900};
  auto 全套 = [&] {
    点(p);
    鼠标点(p);
    tree->push_touch(InputType::touch_press, p);
    tree->push_touch(InputType::touch_drag, p + Vec2{40, 0});
    tree->push_touch(InputType::touch_release, p + Vec2{40, 0});
    tree->push_input(InputEvent::motion(p, {3, 3}, 0));
    InputEvent 轮;
    轮.type = InputType::mouse_wheel;
    轮.position = 轮.global_position = p;
    轮.wheel = -1;
    tree->push_input(轮);
    帧();
  };
  // Run once with the show hidden as a control: without it, a catcher that hears nothing at all
  // would make the final zero meaningless.
  全套();
  ASSERT_GT(底->收到, 0) << "the fixture's catcher hears a hidden show's screen";
  底->收到 = 0;
  播();
  全套();  // during the intro
  秒(2.0);
  // The whole set is not repeated here, as its taps would now close the show and uncover the
  // catcher. Only a 40 pixel slide is tried.
  tree->push_touch(InputType::touch_press, p);
  tree->push_touch(InputType::touch_drag, p + Vec2{40, 0});
  tree->push_touch(InputType::touch_release, p + Vec2{40, 0});
  帧();
  EXPECT_TRUE(s->开着()) << "a slide is no tap";
  EXPECT_EQ(底->收到, 0);
}

// KD_WRITE_DOCS=1: the show waiting for its tap over the main screen, drawn
// by the GPU canvas to docs/chest-show.png.
class 开箱展示在主界面测试 : public 主界面测试 {};

TEST_F(开箱展示在主界面测试, DocsPictureOfThePrizeShow) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* m = 打开();
  ASSERT_TRUE(m);
  秒(1.0);
  const 特殊宝藏& 蛋 = 特殊宝藏表::表[0];
  auto* 展 = m->_特效层->add(std::make_unique<开箱展示>());
  展->播(
      {std::string(蛋.名字), std::string(蛋.说明), std::string(蛋.效果说明), std::string(蛋.贴图)});
  秒(2.6);
  eng::Image img = 文档画布::画(*tree);
  // Reset ahead of the assertion, which leaves the test at once on failure, so an empty picture
  // cannot leave metrics set for the next test.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/chest-show.png");
}

}  // namespace
