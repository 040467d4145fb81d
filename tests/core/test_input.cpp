// Input routing: global hooks, GUI hit test with stop/pass/ignore and
// bubbling, unhandled input, per-pointer capture, emulated events.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/clock.h"
#include "engine/core/recording_canvas.h"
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

// What is drawn on top takes the tap: accumulated z first, tree order within
// a z, and a clipped subtree stays inside its clip's place in the order. A
// control yields to its own children hit there, even ones sorted below it.
TEST_F(InputTest, PickFollowsTheDrawingOrder) {
  std::vector<const Control*> drawn;
  struct Card : Box {
    std::vector<const Control*>* drawn = nullptr;
    using Box::Box;
    void draw(Canvas&) override { drawn->push_back(this); }
  };
  auto card = [&](Node* parent, const char* name, Rect2 r, int z,
                  MouseFilter f = MouseFilter::stop) {
    auto* c = parent->add(std::make_unique<Card>(name, &log, r, f));
    c->drawn = &drawn;
    c->set_z_index(z);
    return c;
  };
  Node* root = tree.root();
  auto* raised = card(root, "raised", {0, 0, 100, 100}, 2);
  card(root, "later", {50, 0, 100, 100}, 1);
  // Like the mine field: rocks sorted by their feet far below the field.
  auto* roof = card(root, "roof", {280, 0, 40, 100}, 0);
  auto* field = card(root, "field", {200, 0, 150, 100}, 0);
  auto* high = card(field, "high", {40, 0, 60, 100}, -5);
  auto* low = card(field, "low", {0, 0, 60, 100}, -10);
  auto* b = card(root, "b", {400, 0, 100, 100}, 3);
  auto* a = card(root, "a", {400, 0, 100, 100}, 5, MouseFilter::ignore);
  card(a, "absolute", {0, 0, 100, 100}, 0)->set_z_relative(false);
  auto* s = card(root, "s", {600, 0, 100, 100}, 1);
  auto* clip = card(root, "clip", {620, 0, 100, 100}, 0, MouseFilter::ignore);
  clip->set_clip_contents(true);
  auto* k = card(clip, "k", {-20, 0, 140, 100}, 100);
  card(root, "glass", {0, 0, 720, 200}, 50, MouseFilter::ignore);
  card(root, "hidden", {0, 0, 720, 200}, 60)->hide();

  struct Case {
    Vec2 at;
    const Control* want;
  } cases[] = {
      {{75, 50}, raised}, {{220, 50}, low},     {{250, 50}, high}, {{290, 50}, roof},
      {{310, 50}, field}, {{450, 50}, b},       {{605, 50}, s},    {{650, 50}, s},
      {{710, 50}, k},     {{730, 50}, nullptr},
  };
  auto name = [](const Control* c) { return c ? c->name() : std::string("nothing"); };
  for (const Case& c : cases)
    EXPECT_EQ(name(tree.gui_pick(c.at)), name(c.want)) << c.at.x << "," << c.at.y;

  // Against the picture itself: of the cards under the point that take input
  // and are not clipped away there, and have no such card below them in the
  // tree, the one drawn last.
  RecordingCanvas canvas;
  tree.render(canvas);
  auto on_top = [&](Vec2 p) -> const Control* {
    std::vector<const Control*> hit;
    for (const Control* c : drawn) {
      if (c->mouse_filter() == MouseFilter::ignore || !c->has_point(c->to_local(p))) continue;
      bool clipped = false;
      for (const Node* up = c->parent(); up; up = up->parent())
        if (up->clips_children() && !up->clip_rect().contains(up->to_local(p))) clipped = true;
      if (!clipped) hit.push_back(c);
    }
    for (auto it = hit.rbegin(); it != hit.rend(); ++it)
      if (std::none_of(hit.begin(), hit.end(),
                       [&](const Control* d) { return (*it)->is_ancestor_of(d); }))
        return *it;
    return nullptr;
  };
  for (float x = 5; x < 760; x += 10)
    for (float y : {10.f, 50.f, 150.f}) {
      EXPECT_EQ(name(tree.gui_pick({x, y})), name(on_top({x, y}))) << x << "," << y;
    }
}

// What a pick keeps between presses (counts of what can be hit below each
// node, a node's inverse transform) follows every change deep in a subtree:
// the next pick sees it.
TEST_F(InputTest, PickSeesChangesDeepInASubtree) {
  auto* holder = tree.root()->add(std::make_unique<Node>());
  auto* group = holder->add(
      std::make_unique<Box>("group", &log, Rect2{100, 100, 200, 200}, MouseFilter::ignore));
  Box* deep = nullptr;
  Box* leaf = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    Vec2 at;
    const char* want;
  } steps[] = {
      {"none yet", [] {}, {125, 125}, "nothing"},
      {"a control added under an ignoring one",
       [&] {
         deep = group->add(
             std::make_unique<Box>("deep", &log, Rect2{0, 0, 50, 50}, MouseFilter::ignore));
         leaf = deep->add(
             std::make_unique<Box>("leaf", &log, Rect2{10, 10, 20, 20}, MouseFilter::stop));
       },
       {125, 125},
       "leaf"},
      {"its filter set to ignore",
       [&] { leaf->set_mouse_filter(MouseFilter::ignore); },
       {125, 125},
       "nothing"},
      {"and to pass", [&] { leaf->set_mouse_filter(MouseFilter::pass); }, {125, 125}, "leaf"},
      {"a parent hidden", [&] { group->hide(); }, {125, 125}, "nothing"},
      {"and shown", [&] { group->show(); }, {125, 125}, "leaf"},
      {"the top moved",
       [&] {
         holder->set_position({100, 0});
       },
       {225, 125},
       "leaf"},
      {"(the old place)", [] {}, {125, 125}, "nothing"},
      // Scaled: the group's inverse is worked out and kept...
      {"a parent scaled",
       [&] {
         group->set_scale({2, 2});
       },
       {250, 150},
       "leaf"},
      // ...and dropped when it turns: the leaf is now at 140..180 x 40..80.
      {"and turned", [&] { group->set_rotation(static_cast<float>(kPi)); }, {160, 60}, "leaf"},
      {"(the old place)", [] {}, {250, 150}, "nothing"},
      {"moved up a level in place", [&] { deep->reparent(holder); }, {160, 60}, "leaf"},
      {"and back in place", [&] { deep->reparent(group); }, {160, 60}, "leaf"},
      {"removed", [&] { deep->remove_child(leaf).reset(); }, {160, 60}, "nothing"},
  };
  for (const Step& s : steps) {
    s.apply();
    Control* got = tree.gui_pick(s.at);
    EXPECT_EQ(got ? got->name() : "nothing", s.want) << s.change;
  }
}

// The back key closes the open layer ranked highest, one per press, and
// nothing once none is open; a key someone took, a held key's repeats and a
// layer whose owner is gone or out of the tree close nothing.
TEST_F(InputTest, BackKeyClosesTheTopOpenLayerOnePerPress) {
  struct Layer {
    Node* owner;
    bool open = true;
  };
  std::vector<Layer> layers;
  auto add = [&](const std::string& name, int rank) {
    Node* n = tree.root()->add_child(std::make_unique<Node>());
    n->set_name(name);
    layers.push_back({n});
    size_t i = layers.size() - 1;
    tree.add_back_layer(
        n, rank, [&layers, i] { return layers[i].open; },
        [this, &layers, i] {
          layers[i].open = false;
          log.push_back(layers[i].owner->name());
        });
  };
  add("drawer", 10);
  add("card", 50);
  add("screen", 30);
  add("screen too", 30);  // same rank: the later one lies on top
  auto back = [&](bool repeat = false) {
    InputEvent e;
    e.type = InputType::key;
    e.key = Key::escape;
    e.pressed = true;
    e.repeat = repeat;
    tree.dispatch_input(e);
    e.pressed = false;
    tree.dispatch_input(e);
  };

  back();
  back(true);
  EXPECT_EQ(log, (std::vector<std::string>{"card"}));
  back();
  back();
  EXPECT_EQ(log, (std::vector<std::string>{"card", "screen too", "screen"}));

  // Taken by a hook: the drawer stays open.
  auto* hook = tree.root()->add(std::make_unique<Hook>(&log));
  hook->consume = true;
  back();
  EXPECT_EQ(log.size(), 3u);
  hook->queue_free();
  tree.frame(0);

  // The card's owner leaves the tree and then is freed while open: neither counts.
  layers[1].open = true;
  auto out = tree.root()->remove_child(layers[1].owner);
  back();
  EXPECT_EQ(log.back(), "drawer");
  out.reset();
  back();
  EXPECT_EQ(log.size(), 4u) << "nothing open: the bare screen hears nothing";
  EXPECT_FALSE(tree.close_top_layer());
}
