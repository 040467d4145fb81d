// Scripts count the time of the frames they are given: a window's real
// frames (any rate) or the virtual 1/60 s of headless runs. They touch with
// several fingers, and touch a node only where it shows.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/tree.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {
// Runs a script to its end; answers the frames it took.
int run(SceneTree& tree, ScriptRunner& script, const std::string& text, double dt = 1.0 / 60) {
  script.load_text(text);
  int frames = 0;
  while (script.step(tree, dt) && !tree.quit_requested()) {
    tree.frame(dt);
    ++frames;
  }
  return frames;
}
}  // namespace

TEST(Script, WaitsTheTimeOfTheFramesItIsGiven) {
  clock::use_virtual(true);
  struct Case {
    double dt;
    const char* script;
    int frames;  // frames run before the script ends
  };
  const Case cases[] = {
      {1.0 / 60, "wait 1\nquit\n", 60},
      {1.0 / 290, "wait 1\nquit\n", 290},  // a window without vsync
      {0.1, "wait 1\nquit\n", 10},
      {0.1, "wait 0.25\nwait 0.25\nquit\n", 6},  // each wait rounds up to whole frames
      {1.0 / 60, "wait 0\nquit\n", 0},
      // The nearest frame, whatever the sum of the frames' times does.
      {1.0 / 60, "wait 0.1\nquit\n", 6},
      {1.0 / 60, "wait 0.1\nwait 0.1\nwait 0.1\nquit\n", 18},
      {1.0 / 60, "wait 0.007\nquit\n", 0},
      {1.0 / 60, "wait 0.009\nquit\n", 1},
      {1.0 / 60, "wait 600\nquit\n", 36000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SceneTree tree;
    ScriptRunner script;
    script.load_text(c.script);
    int frames = 0;
    while (script.step(tree, c.dt) && !tree.quit_requested()) {
      tree.frame(c.dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(script.exit_code(), kScriptOk);
  }
}

TEST(Script, DragsFollowTheFramesTime) {
  clock::use_virtual(true);
  struct Case {
    double dt;
    const char* script;
    int frames;
  };
  const Case cases[] = {
      // The press, then four moves a quarter of the way each, the last with the release.
      {0.25, "drag 0 0 100 0 1\nquit\n", 5},
      {1.0 / 60, "drag 0 0 100 0 0.1\nquit\n", 7},
      {1.0 / 60, "drag 0 0 100 0 0\nquit\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SceneTree tree;
    ScriptRunner script;
    EXPECT_EQ(run(tree, script, c.script, c.dt), c.frames);
    EXPECT_EQ(script.exit_code(), kScriptOk);
  }
}

TEST(Script, BadLinesAreScriptErrors) {
  clock::use_virtual(true);
  for (const char* line : {"wait nan",
                           "wait inf",
                           "wait -1",
                           "wait abc",
                           "wait 1e999",
                           "wait",
                           "drag 0 0 1 1 nan",
                           "drag 0 0 1 1 -1",
                           "tap 1",
                           "tap 1 2 3",
                           "press nan 2",
                           "finger 10 tap 1 1",
                           "finger -1 tap 1 1",
                           "finger x tap 1 1",
                           "finger 1 fly 1 1",
                           "finger 1 tap-node 甲",
                           "finger 1 tap 1",
                           "finger",
                           "tap-node",
                           "press-node",
                           "key tab"}) {
    SCOPED_TRACE(line);
    SceneTree tree;
    ScriptRunner script;
    run(tree, script, std::string(line) + "\nquit\n");
    EXPECT_EQ(script.exit_code(), kScriptError);
  }
}

namespace {

// What reaches a control: "touch N press", "mouse drag (emulated)" …
struct Pad : Control {
  std::vector<std::string> seen;
  explicit Pad(std::string name, Rect2 r) {
    set_name(std::move(name));
    set_rect(r);
  }
  void gui_input(const InputEvent& e) override {
    std::string what = e.is_press() ? "press" : e.is_release() ? "release" : "drag";
    seen.push_back(e.is_touch() ? "touch " + std::to_string(e.index) + " " + what
                                : "mouse " + what + (e.emulated ? " (emulated)" : ""));
  }
};

class ScriptTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    clock::use_virtual(true);
    log::set_sink([this](log::Level, std::string_view s) { said.emplace_back(s); });
    auto screen = std::make_unique<Control>();
    screen->set_rect({0, 0, 720, 1280});
    scene = tree.change_scene(std::move(screen));
  }
  void TearDown() override { log::set_sink(nullptr); }
  template <class T>
  T* add(std::unique_ptr<T> n, Node* parent = nullptr) {
    return (parent ? parent : scene)->add(std::move(n));
  }
  bool said_line(const std::string& part) const {
    for (auto& s : said)
      if (s.find(part) != std::string::npos) return true;
    return false;
  }

  SceneTree tree;
  Node* scene = nullptr;
  ScriptRunner script;
  std::vector<std::string> said;
};

}  // namespace

// A drag held by one finger while another taps: each finger's touches go to
// what it pressed, and only the first finger is also reported as a mouse.
TEST_F(ScriptTouch, ASecondFingerTapsWhileTheFirstHoldsADrag) {
  auto* held = add(std::make_unique<Pad>("held", Rect2{0, 0, 200, 200}));
  auto* tapped = add(std::make_unique<Pad>("tapped", Rect2{400, 0, 200, 200}));
  run(tree, script,
      "finger 0 press 50 50\nfinger 0 move 80 50\nfinger 1 tap 450 50\n"
      "move 300 60\nfinger 3 press 500 100\nrelease 300 60\nfinger 3 release 500 100\nquit\n");
  EXPECT_EQ(script.exit_code(), kScriptOk);
  EXPECT_EQ(held->seen, (std::vector<std::string>{"touch 0 press", "mouse press (emulated)",
                                                  "touch 0 drag", "mouse drag (emulated)",
                                                  "touch 0 drag", "mouse drag (emulated)",
                                                  "touch 0 release", "mouse release (emulated)"}))
      << "the drag left the pad and still came to it";
  EXPECT_EQ(tapped->seen, (std::vector<std::string>{"touch 1 press", "touch 1 release",
                                                    "touch 3 press", "touch 3 release"}));
}

TEST_F(ScriptTouch, ANodeIsScrolledIntoViewOrRefusedWhereItDoesNotShow) {
  auto* scroll = add(std::make_unique<ScrollContainer>());
  scroll->set_name("滚动");
  scroll->set_rect({0, 100, 400, 300});
  auto* list = add(std::make_unique<VBoxContainer>(), scroll);
  list->set_name("列");
  list->set_separation(0);
  std::vector<Pad*> cards;
  for (int i = 0; i < 5; ++i) {
    auto* c = add(std::make_unique<Pad>("卡" + std::to_string(i), Rect2{}), list);
    c->set_custom_minimum_size({0, 200});
    cards.push_back(c);
  }
  // Inside a plain clip, but outside it; and past the screen's edge.
  auto* clip = add(std::make_unique<Control>());
  clip->set_rect({500, 100, 100, 100});
  clip->set_clip_contents(true);
  auto* cut = add(std::make_unique<Pad>("剪", Rect2{0, 150, 50, 50}), clip);
  clip->set_name("框");
  add(std::make_unique<Pad>("外", Rect2{700, 1300, 50, 50}));
  auto* hidden = add(std::make_unique<Pad>("藏", Rect2{0, 600, 50, 50}));
  hidden->hide();
  run(tree, script, "wait 0.1\n");

  // Below the fold, then above it again.
  run(tree, script, "tap-node 滚动/列/卡3\npress-node 滚动/列/卡0\nrelease-node 滚动/列/卡0\n");
  EXPECT_EQ(script.exit_code(), kScriptOk);
  EXPECT_EQ(cards[3]->seen,
            (std::vector<std::string>{"touch 0 press", "mouse press (emulated)", "touch 0 release",
                                      "mouse release (emulated)"}));
  EXPECT_EQ(cards[0]->seen.size(), 4u);
  EXPECT_EQ(scroll->scroll(), 0);
  for (Pad* c : {cards[1], cards[2], cards[4]}) EXPECT_TRUE(c->seen.empty()) << c->name();

  struct Case {
    const char* line;
    const char* said;
  };
  for (const Case& c :
       {Case{"tap-node 框/剪", "target not on screen"},
        Case{"press-node 外", "target not on screen"}, Case{"release-node 藏", "is hidden"},
        Case{"tap-node 没有", "does not exist"}}) {
    SCOPED_TRACE(c.line);
    said.clear();
    EXPECT_EQ(run(tree, script, std::string(c.line) + "\nquit\n"), 0);
    EXPECT_EQ(script.exit_code(), kScriptMissingNode);
    EXPECT_TRUE(said_line(c.said));
  }
  EXPECT_TRUE(cut->seen.empty());
}
