// Input through the UI controls: one action per physical press, clicks only
// when released inside, scrolling from pass-through children, capture.
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

struct Counts {
  int down = 0, up = 0, clicks = 0;
};
void connect_counts(BaseButton* b, Counts& c) {
  b->button_down.connect([&c] { ++c.down; });
  b->button_up.connect([&c] { ++c.up; });
  b->pressed.connect([&c] { ++c.clicks; });
}

class ButtonInput : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = add(std::make_unique<Button>("确定"));
    button->set_rect({100, 100, 200, 80});
    connect_counts(button, counts);
  }
  Button* button = nullptr;
  Counts counts;
};

}  // namespace

// A phone tap arrives as touch + emulated mouse, a desktop click as mouse +
// emulated touch: either way exactly one click.
TEST_F(ButtonInput, EachPhysicalPressClicksOnce) {
  finger(InputType::touch_press, {150, 140});
  finger(InputType::touch_release, {150, 140});
  step();
  EXPECT_EQ(counts.down, 1);
  EXPECT_EQ(counts.up, 1);
  EXPECT_EQ(counts.clicks, 1) << "phone tap";

  mouse_press({150, 140}, true);
  mouse_press({150, 140}, false);
  step();
  EXPECT_EQ(counts.clicks, 2) << "desktop click";
  EXPECT_EQ(counts.down, 2);
}

TEST_F(ButtonInput, ClickOnlyWhenReleasedInside) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // press at the first point, release at the last
    int clicks;
  };
  const Case cases[] = {
      {"released where pressed", {{150, 140}, {150, 140}}, 1},
      {"dragged out, released outside", {{150, 140}, {400, 140}, {500, 400}}, 0},
      {"dragged out and back in", {{150, 140}, {400, 140}, {290, 170}}, 1},
      {"released just past the edge", {{150, 140}, {300, 140}}, 0},
  };
  for (const Case& c : cases) {
    counts = {};
    finger(InputType::touch_press, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) finger(InputType::touch_drag, c.path[i]);
    step();
    EXPECT_TRUE(button->is_held()) << c.what;
    finger(InputType::touch_release, c.path.back());
    step();
    EXPECT_EQ(counts.clicks, c.clicks) << c.what;
    EXPECT_EQ(counts.up, 1) << c.what << ": the release always ends the press";
    EXPECT_FALSE(button->is_held()) << c.what;
  }
}

TEST_F(ButtonInput, DisabledAndHiddenButtonsDoNotClick) {
  button->set_disabled(true);
  finger(InputType::touch_press, {150, 140});
  finger(InputType::touch_release, {150, 140});
  step();
  EXPECT_EQ(counts.down, 0);
  EXPECT_EQ(counts.clicks, 0);

  // Hidden between press and release (a window closing mid-press): the
  // release still reaches it and ends the press, but it is no click.
  button->set_disabled(false);
  finger(InputType::touch_press, {150, 140});
  step();
  button->hide();
  finger(InputType::touch_release, {150, 140});
  step();
  EXPECT_EQ(counts.down, 1);
  EXPECT_EQ(counts.up, 1);
  EXPECT_EQ(counts.clicks, 0);
}

// A button just shown, or just given a new action, takes no tap for a moment
// of the tree's time: the second tap of a double tap does not act on it.
TEST_F(ButtonInput, AFreshActionTakesNoTapForAMoment) {
  struct Case {
    double after;  // seconds from hold_taps to the press
    int clicks;
  };
  const Case cases[] = {{0, 0}, {0.05, 0}, {0.25, 0}, {0.32, 1}, {1.0, 1}};
  for (const Case& c : cases) {
    counts = {};
    button->hold_taps();
    tree.advance(c.after);
    EXPECT_EQ(button->is_holding_taps(), c.clicks == 0) << c.after;
    finger(InputType::touch_press, {150, 140});
    step();
    finger(InputType::touch_release, {150, 140});
    step();
    EXPECT_EQ(counts.clicks, c.clicks) << c.after;
    EXPECT_EQ(counts.down, c.clicks) << c.after << ": a held-off press is not a press at all";
  }
  // Enter on the focused button waits as well.
  counts = {};
  button->grab_focus();
  button->hold_taps();
  key(Key::enter);
  EXPECT_EQ(counts.clicks, 0);
  tree.advance(Button::kFreshSeconds + 0.02);
  key(Key::enter);
  EXPECT_EQ(counts.clicks, 1);
  // Holding off while a press is under way ends that press without a click.
  counts = {};
  finger(InputType::touch_press, {150, 140});
  step();
  button->hold_taps();
  EXPECT_FALSE(button->is_held());
  finger(InputType::touch_release, {150, 140});
  step();
  EXPECT_EQ(counts.clicks, 0);
  EXPECT_EQ(counts.up, 1);
}

TEST_F(UiTest, CaptureDeliversReleaseToControlHiddenMeanwhile) {
  auto* card = add(std::make_unique<Probe>(Rect2{0, 0, 200, 200}, MouseFilter::stop));
  finger(InputType::touch_press, {50, 50});
  step();
  card->hide();
  finger(InputType::touch_drag, {400, 400});
  finger(InputType::touch_release, {400, 400});
  step();
  EXPECT_EQ(card->count("touch release"), 1u);
  EXPECT_EQ(card->count("mouse release (emulated)"), 1u);
  EXPECT_EQ(card->count("touch drag"), 1u);
}

namespace {

// A scroll list of pass-through cards, one of them holding a button.
class ScrollInput : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    tree.set_has_touchscreen(true);
    scroll = add(std::make_unique<ScrollContainer>());
    scroll->set_rect({0, 100, 400, 300});
    scroll->fling = false;
    auto list = std::make_unique<VBoxContainer>();
    list->set_separation(0);
    content = scroll->add(std::move(list));
    for (int i = 0; i < 5; ++i) {
      auto card = std::make_unique<Probe>(Rect2{}, MouseFilter::pass);
      card->set_custom_minimum_size({0, 200});
      cards.push_back(content->add(std::move(card)));
    }
    auto b = std::make_unique<Button>("买");
    b->set_rect({20, 20, 120, 60});
    button = cards[0]->add(std::move(b));
    connect_counts(button, counts);
    scroll->scroll_changed.connect([this](int v) { changes.push_back(v); });
    step();
  }
  ScrollContainer* scroll = nullptr;
  VBoxContainer* content = nullptr;
  std::vector<Probe*> cards;
  Button* button = nullptr;
  Counts counts;
  std::vector<int> changes;
};

}  // namespace

TEST_F(ScrollInput, DragOnPassThroughChildScrollsWhileChildSeesEverything) {
  ASSERT_EQ(scroll->max_scroll(), 700);
  // Card 0 spans y 100..300 on screen.
  finger(InputType::touch_press, {200, 250});
  finger(InputType::touch_drag, {200, 245});  // inside the dead zone
  step();
  EXPECT_EQ(scroll->scroll(), 0);
  finger(InputType::touch_drag, {200, 230});  // past it: scrolling starts here
  finger(InputType::touch_drag, {200, 180});
  finger(InputType::touch_drag, {200, 130});
  step();
  EXPECT_TRUE(scroll->is_dragging());
  EXPECT_EQ(scroll->scroll(), 100);
  EXPECT_FLOAT_EQ(cards[0]->global_position().y, 0.f) << "content moved by whole pixels";
  finger(InputType::touch_release, {200, 130});
  step();
  EXPECT_FALSE(scroll->is_dragging());
  EXPECT_EQ(scroll->scroll(), 100);
  EXPECT_EQ(changes.back(), 100);

  // The card saw both streams of the whole gesture.
  const Probe& c = *cards[0];
  EXPECT_EQ(c.count("touch press"), 1u);
  EXPECT_EQ(c.count("mouse press (emulated)"), 1u);
  EXPECT_EQ(c.count("touch drag"), 4u);
  EXPECT_EQ(c.count("mouse drag (emulated)"), 4u);
  EXPECT_EQ(c.count("touch release"), 1u);
  EXPECT_EQ(c.count("mouse release (emulated)"), 1u);
}

TEST_F(ScrollInput, ScrollStartCancelsButtonPress) {
  finger(InputType::touch_press, {60, 150});  // on the button
  step();
  EXPECT_TRUE(button->is_held());
  finger(InputType::touch_drag, {60, 120});
  finger(InputType::touch_drag, {60, 100});
  step();
  EXPECT_EQ(scroll->scroll(), 20);
  EXPECT_FALSE(button->is_held());
  // Back over the button and released there: still no click.
  finger(InputType::touch_drag, {60, 150});
  finger(InputType::touch_release, {60, 150});
  step();
  EXPECT_EQ(counts.down, 1);
  EXPECT_EQ(counts.up, 1) << "cancel ends the press once";
  EXPECT_EQ(counts.clicks, 0);
  // A small wobble inside the dead zone is still a click.
  finger(InputType::touch_press, {60, 150});
  finger(InputType::touch_drag, {63, 155});
  finger(InputType::touch_release, {63, 155});
  step();
  EXPECT_EQ(counts.clicks, 1);
}

TEST_F(ScrollInput, DesktopMouseScrollsByWheelNotDrag) {
  tree.set_has_touchscreen(false);
  mouse_press({200, 250}, true);
  mouse_move({200, 150}, {0, -100}, true);
  mouse_press({200, 150}, false);
  step();
  EXPECT_EQ(scroll->scroll(), 0) << "screens add their own mouse drag where wanted";
  InputEvent wheel;
  wheel.type = InputType::mouse_wheel;
  wheel.position = wheel.global_position = {200, 250};
  wheel.wheel = -1;
  tree.push_input(wheel);
  tree.push_input(wheel);
  step();
  EXPECT_EQ(scroll->scroll(), 2 * static_cast<int>(scroll->wheel_step));
  wheel.position = wheel.global_position = {200, 600};  // outside the list
  tree.push_input(wheel);
  step();
  EXPECT_EQ(scroll->scroll(), 2 * static_cast<int>(scroll->wheel_step));
}

TEST_F(ScrollInput, OffsetSetBeforeRebuildSurvivesAndClampsAfterLayout) {
  // A page rebuild: the old cards go, and in one frame the saved offset is
  // restored and the new cards come. The limit the old (empty) content gave
  // must not cut the offset.
  for (Probe* c : cards) c->queue_free();
  step();
  ASSERT_EQ(scroll->max_scroll(), 0);
  scroll->set_scroll(600);
  for (int i = 0; i < 6; ++i) {
    auto card = std::make_unique<Probe>(Rect2{});
    card->set_custom_minimum_size({0, 150});
    content->add(std::move(card));
  }
  step(2);
  EXPECT_EQ(scroll->max_scroll(), 600);
  EXPECT_EQ(scroll->scroll(), 600);
  EXPECT_FLOAT_EQ(content->position().y, -600.f);

  scroll->set_scroll(5000);
  step(2);
  EXPECT_EQ(scroll->scroll(), 600) << "clamped once layout has run";
  scroll->scroll_to_top();
  step();
  EXPECT_EQ(scroll->scroll(), 0);
  EXPECT_EQ(changes.back(), 0);
}
