// Input routing: global hooks, GUI hit test with stop/pass/ignore and
// bubbling, unhandled input, per-pointer capture, emulated events.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/tree.h"

using namespace eng;

namespace {

struct Box : Control {
  std::vector<std::string>* log;
  bool accept = false;
  Box(std::string n, std::vector<std::string>* l, Rect2 r, MouseFilter f) : log(l) {
    set_name(std::move(n));
    set_rect(r);
    set_mouse_filter(f);
  }
  void gui_input(const InputEvent& e) override {
    std::string kind = e.is_touch() ? "touch" : "mouse";
    std::string what = e.is_press() ? "press" : e.is_release() ? "release" : "drag";
    log->push_back(name() + ":" + kind + " " + what + (e.emulated ? " (emulated)" : ""));
    if (accept) accept_event();
  }
};

struct Hook : Node {
  std::vector<std::string>* log;
  bool consume = false;
  bool unhandled_consume = true;
  explicit Hook(std::vector<std::string>* l) : log(l) {
    set_process_input(true);
    set_process_unhandled_input(true);
  }
  bool input(const InputEvent& e) override {
    if (e.is_press() && !e.emulated) log->push_back("hook");
    return consume;
  }
  bool unhandled_input(const InputEvent& e) override {
    if (e.is_press() && !e.emulated) log->push_back("unhandled");
    return unhandled_consume;
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { clock::use_virtual(true); }
  void tap(Vec2 p) {
    tree.push_touch(InputType::touch_press, p);
    tree.push_touch(InputType::touch_release, p);
    tree.frame(1.0 / 60);
  }
  SceneTree tree;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(InputTest, StopPassIgnoreAndBubbling) {
  auto* outer = tree.root()->add(
      std::make_unique<Box>("outer", &log, Rect2{0, 0, 400, 400}, MouseFilter::stop));
  auto* mid =
      outer->add(std::make_unique<Box>("mid", &log, Rect2{0, 0, 300, 300}, MouseFilter::pass));
  auto* inner =
      mid->add(std::make_unique<Box>("inner", &log, Rect2{0, 0, 100, 100}, MouseFilter::ignore));
  (void)inner;
  tree.push_input(InputEvent::touch(InputType::touch_press, {50, 50}));
  tree.frame(0);
  // ignore: not hit; pass: receives and hands on; stop: receives and ends it.
  EXPECT_EQ(log, (std::vector<std::string>{"mid:touch press", "outer:touch press"}));

  log.clear();
  mid->accept = true;
  tree.push_input(InputEvent::touch(InputType::touch_press, {60, 60}, 1));
  tree.frame(0);
  EXPECT_EQ(log, (std::vector<std::string>{"mid:touch press"})) << "accepted events stop bubbling";
}

TEST_F(InputTest, HooksComeFirstAndUnhandledLast) {
  auto* hook = tree.root()->add(std::make_unique<Hook>(&log));
  tree.root()->add(std::make_unique<Box>("pass", &log, Rect2{0, 0, 100, 100}, MouseFilter::pass));
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"hook", "pass:touch press", "unhandled",
                                           "pass:mouse press (emulated)", "pass:touch release",
                                           "pass:mouse release (emulated)"}));
  log.clear();
  hook->consume = true;
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"hook"})) << "a consuming hook hides the event";
}

TEST_F(InputTest, CaptureFollowsThePointerEvenWhenHidden) {
  auto* a =
      tree.root()->add(std::make_unique<Box>("a", &log, Rect2{0, 0, 100, 100}, MouseFilter::stop));
  tree.root()->add(std::make_unique<Box>("b", &log, Rect2{200, 0, 100, 100}, MouseFilter::stop));
  tree.push_input(InputEvent::touch(InputType::touch_press, {50, 50}, 0));
  tree.push_input(InputEvent::touch(InputType::touch_press, {250, 50}, 1));
  tree.frame(0);
  a->hide();
  tree.push_input(InputEvent::touch(InputType::touch_drag, {260, 60}, 0));
  tree.push_input(InputEvent::touch(InputType::touch_release, {260, 60}, 0));
  tree.push_input(InputEvent::touch(InputType::touch_release, {20, 20}, 1));
  tree.frame(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a:touch press", "b:touch press", "a:touch drag",
                                           "a:touch release", "b:touch release"}));
}

TEST_F(InputTest, PhoneTouchArrivesOnceAsEachKind) {
  tree.root()->add(std::make_unique<Box>("btn", &log, Rect2{0, 0, 100, 100}, MouseFilter::stop));
  tap({10, 10});
  int real = 0, emulated = 0;
  for (auto& l : log) (l.find("emulated") != std::string::npos ? emulated : real)++;
  EXPECT_EQ(real, 2);
  EXPECT_EQ(emulated, 2);
  EXPECT_EQ(log[1], "btn:mouse press (emulated)");
}

TEST_F(InputTest, PickRespectsTransformsAndClipping) {
  auto* clip = tree.root()->add(
      std::make_unique<Box>("clip", &log, Rect2{100, 100, 100, 100}, MouseFilter::ignore));
  clip->set_clip_contents(true);
  auto* big =
      clip->add(std::make_unique<Box>("big", &log, Rect2{0, 0, 300, 300}, MouseFilter::stop));
  EXPECT_EQ(tree.gui_pick({150, 150}), big);
  EXPECT_EQ(tree.gui_pick({250, 250}), nullptr) << "clipped away";
  clip->set_pivot({50, 50});
  clip->set_scale({2, 2});  // now covers 50..250
  EXPECT_EQ(tree.gui_pick({60, 60}), big);
  EXPECT_EQ(tree.gui_pick({40, 40}), nullptr);
  auto* top = tree.root()->add(
      std::make_unique<Box>("top", &log, Rect2{0, 0, 720, 1280}, MouseFilter::stop));
  EXPECT_EQ(tree.gui_pick({60, 60}), top) << "last child is on top";
  top->hide();
  EXPECT_EQ(tree.gui_pick({60, 60}), big);
}
