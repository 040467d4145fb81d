// Value and choice controls, hover and focus looks.
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {
// Sends press and release at one point and then runs a single 1/60 s frame, so a check right after
// the call sees the outcome of the whole tap. The tree is a protected member of the fixture, so a
// free function has to be handed it separately.
void tap(UiTest&, SceneTree& tree, Vec2 p) {
  tree.push_touch(InputType::touch_press, p);
  tree.push_touch(InputType::touch_release, p);
  tree.frame(1.0 / 60);
}
}  // namespace

TEST_F(UiTest, SliderAndSpinBoxSnapClampAndSignal) {
  auto* slider = add(std::make_unique<HSlider>());
  slider->set_rect({0, 0, 218, 30});  // 200 px of travel past the 18 px grabber
  std::vector<double> got;
  slider->value_changed.connect([&](double v) { got.push_back(v); });
  // The grabber's centre can travel from x = 9 to x = 209. A press at 9 + 50 is 50 of 200 px
  // along, a quarter of the way, hence 25; the drag to 9 + 150 gives 75.
  finger(InputType::touch_press, {9 + 50, 15});
  finger(InputType::touch_drag, {9 + 150, 15});
  // x = 400 is well past the right edge at 218: the drag still belongs to the slider, and the
  // value stops at 100. The release at the same point must not add a fourth entry.
  finger(InputType::touch_drag, {400, 15});
  finger(InputType::touch_release, {400, 15});
  step();
  EXPECT_EQ(got, (std::vector<double>{25, 75, 100})) << "one change per physical move";
  slider->set_value_no_signal(40);
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(got.size(), 3u);

  auto* spin = add(std::make_unique<SpinBox>());
  spin->set_rect({0, 100, 300, 46});
  spin->set_range(0, 1000000, 1000);
  std::vector<double> spun;
  spin->value_changed.connect([&](double v) { spun.push_back(v); });
  // A frame runs before the button rectangles are read, so the taps aim at laid-out buttons.
  step();
  tap(*this, tree, spin->up_button()->global_rect().center());
  tap(*this, tree, spin->up_button()->global_rect().center());
  tap(*this, tree, spin->down_button()->global_rect().center());
  EXPECT_EQ(spun, (std::vector<double>{1000, 2000, 1000}));
  // Typed entry snaps to the step and clamps to the range.
  tap(*this, tree, spin->line_edit()->global_rect().center());
  // Ctrl+A selects the "1000" already in the field, so the typed digits replace it instead of
  // being added to it.
  key(Key::a, true);
  text(InputType::text, "12345");
  key(Key::enter);
  // 12345 / 1000 = 12.345, which snaps to 12 steps. The field is then rewritten with the snapped
  // number, not left as typed.
  EXPECT_EQ(spin->value(), 12000);
  EXPECT_EQ(spin->line_edit()->text(), "12000");
  spin->set_value_no_signal(5e9);
  EXPECT_EQ(spin->value(), 1000000);
  // The last reported value is still the typed 12000: the clamped jump to the maximum sent no
  // signal.
  EXPECT_EQ(spun.back(), 12000);
}

TEST_F(UiTest, OptionButtonPicksFromItsListAndItemListMultiSelects) {
  auto* opt = add(std::make_unique<OptionButton>());
  opt->set_rect({20, 20, 300, 46});
  for (const char* s : {"全部", "第一个", "第二个"}) opt->add_item(s);
  // The first item added becomes the selection without any select() call.
  EXPECT_EQ(opt->selected(), 0);
  opt->select(2);
  EXPECT_EQ(opt->text(), "第二个");
  std::vector<int> picked;
  opt->item_selected.connect([&](int i) { picked.push_back(i); });
  EXPECT_TRUE(picked.empty()) << "select() is silent";

  tap(*this, tree, {100, 40});
  ASSERT_TRUE(opt->is_popup_open());
  // The rows open below the button, one button per item.
  std::vector<Button*> rows;
  std::function<void(Node*)> find = [&](Node* n) {
    // The option button itself is skipped, so that only the popup's row buttons are collected.
    if (auto* b = dynamic_cast<Button*>(n); b && n != opt) rows.push_back(b);
    for (Node* c : n->children()) find(c);
  };
  find(tree.root()->find_child("_dropdown"));
  // Fatal on purpose, because rows[0] and rows[1] are indexed below.
  ASSERT_EQ(rows.size(), 3u);
  // The button spans y = 20 to 66, so the first row must start below 65; the one pixel allows the
  // two to touch or overlap slightly.
  EXPECT_GT(rows[0]->global_rect().pos.y, opt->global_rect().end().y - 1);
  tap(*this, tree, rows[1]->global_rect().center());
  EXPECT_EQ(picked, std::vector<int>{1});
  EXPECT_EQ(opt->selected(), 1);
  step();
  EXPECT_FALSE(opt->is_popup_open());
  opt->set_disabled(true);
  tap(*this, tree, {100, 40});
  EXPECT_FALSE(opt->is_popup_open());

  auto* list = add(std::make_unique<ItemList>());
  list->select_mode = ItemList::SelectMode::multi;
  for (const char* s : {"铁镐", "金币袋", "炸药"}) list->add_item(s);
  // The list gets exactly its own minimum height, at y = 400, so the rows can be located by
  // arithmetic from there.
  list->set_rect({0, 400, 300, list->combined_minimum_size().y});
  step();
  float rh = list->row_height();
  // Centre of row i: with a row height of 40, row 2 would be tapped at 400 + 40 * 2.5 = 500.
  auto row = [&](int i) { return Vec2{100, 400 + rh * (static_cast<float>(i) + 0.5f)}; };
  tap(*this, tree, row(0));
  tap(*this, tree, row(2));
  EXPECT_EQ(list->selected_items(), (std::vector<int>{0, 2}));
  tap(*this, tree, row(0));
  EXPECT_EQ(list->selected_items(), (std::vector<int>{2})) << "a tap toggles in multi mode";
}

TEST_F(UiTest, HoverFromTheRealMouseOnlyAndFocusFrames) {
  auto* b = add(std::make_unique<Button>("设置"));
  b->set_rect({0, 0, 200, 60});
  b->style_focus.border_color = {1, 1, 1, 1};
  b->style_focus.set_border(2);
  // The last argument marks the motion as emulated, the kind that comes from a finger. The same
  // motion without it, below, counts as the real mouse.
  tree.push_input(InputEvent::motion({50, 30}, {}, 0, true));
  step();
  EXPECT_EQ(b->draw_state(), BaseButton::DrawState::normal) << "a finger leaves no hover";
  tree.push_input(InputEvent::motion({50, 30}, {}, 0));
  step();
  EXPECT_EQ(b->draw_state(), BaseButton::DrawState::hover);
  EXPECT_EQ(b->current_style(), b->style_hover);

  // Each call draws into a fresh canvas, so counts do not add up between calls. The button's own
  // box is one; a focus frame makes it two.
  auto frames = [&] {
    RecordingCanvas c;
    tree.render(c);
    return c.count(DrawOp::style_box);
  };
  EXPECT_EQ(frames(), 1u);
  tap(*this, tree, {50, 30});
  EXPECT_TRUE(b->has_focus());
  EXPECT_EQ(frames(), 2u) << "focused: the focus frame on top";
  b->style_focus = {};
  EXPECT_EQ(frames(), 1u) << "an empty focus style draws no frame";

  // The focus won by the earlier tap is dropped first; otherwise the last check could not tell old
  // focus from focus given by the new tap.
  b->release_focus();
  b->set_focus_mode(FocusMode::none);
  tap(*this, tree, {50, 30});
  EXPECT_FALSE(b->has_focus());
}

// A dump tells the colour a text is drawn with, whoever set it: the contrast
// check finds a text coloured in code by it.
TEST_F(UiTest, ADumpCarriesTheDrawnTextColourSizeAndOutline) {
  auto* l = add(std::make_unique<Label>("题"));
  l->set_font_size(30);
  l->set_font_color({0.2f, 0.4f, 0.6f, 1});
  l->set_outline(4, {0.1f, 0, 0, 1});
  auto* b = add(std::make_unique<Button>("好"));
  b->text_style().color = {1, 0.5f, 0.5f, 1};
  b->color_normal = {0.5f, 1, 1, 1};
  Json lj, bj;
  l->describe(lj);
  b->describe(bj);
  EXPECT_EQ(lj["font_size"], 30);
  // The expected numbers are floats as well: 0.2f widened to double differs from 0.2, so plain
  // double literals would not compare equal.
  EXPECT_EQ(lj["font_color"], Json::array({0.2f, 0.4f, 0.6f, 1.0f}));
  EXPECT_EQ(lj["outline"], 4);
  EXPECT_EQ(lj["outline_color"], Json::array({0.1f, 0.0f, 0.0f, 1.0f}));
  // Channel by channel: 1 * 0.5, 0.5 * 1, 0.5 * 1 and alpha 1 * 1.
  EXPECT_EQ(bj["font_color"], Json::array({0.5f, 0.5f, 0.5f, 1.0f})) << "style times state colour";
  EXPECT_FALSE(bj.contains("outline"));
}
