// Container layout: hidden children, custom versus combined minimum sizes,
// grids, wrapped text feeding container heights.
#include "engine/core/tween.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// Width 0 leaves the width to the box, which stretches its children across; only the height is
// asked for. The caller passes ownership to add() and keeps the plain pointer it returns.
std::unique_ptr<Panel> card(float h) {
  auto p = std::make_unique<Panel>();
  p->set_custom_minimum_size({0, h});
  return p;
}

}  // namespace

TEST_F(UiTest, VBoxSkipsHiddenChildrenAndCollapsesAnimatedCard) {
  auto* box = add(std::make_unique<VBoxContainer>());
  box->set_rect({0, 0, 300, 600});
  box->set_separation(10);
  Panel* a = box->add(card(100));
  Panel* b = box->add(card(120));
  Panel* c = box->add(card(80));
  // A card with content inside still collapses: a panel's minimum is its
  // custom minimum only.
  b->add(std::make_unique<Label>("里面的字"))->set_position({10, 10});
  step();
  // Each top is the sum of what lies above it: 100 + 10 = 110 for b, then 110 + 120 + 10 = 240 for
  // c.
  EXPECT_FLOAT_EQ(b->position().y, 110.f);
  EXPECT_FLOAT_EQ(c->position().y, 240.f);
  EXPECT_FLOAT_EQ(a->size().x, 300.f);

  b->hide();
  step();
  // The hidden card's separation goes too: 100 + 10 = 110.
  EXPECT_FLOAT_EQ(c->position().y, 110.f) << "hidden children take no space";
  b->show();
  step();
  EXPECT_FLOAT_EQ(c->position().y, 240.f);

  // Minimum height animated to 0 over 0.24 s: the cards below slide up.
  b->create_tween()->tween_property(b, Prop::min_size_y, 0.0, 0.24);
  // Stops partway through the tween, so c must lie strictly between its start at 240 and its end
  // at 120.
  step(6);
  float mid = c->position().y;
  EXPECT_LT(mid, 240.f);
  EXPECT_GT(mid, 120.f);
  step(12);
  EXPECT_FLOAT_EQ(b->size().y, 0.f);
  // 100 + 10 + 0 + 10 = 120. A visible card of height 0 still keeps its gap, so c rests 10 lower
  // than when b was hidden.
  EXPECT_FLOAT_EQ(c->position().y, 120.f) << "collapsed to nothing but its separation";
}

TEST_F(UiTest, BoxAlignmentAndExpand) {
  auto* row = add(std::make_unique<HBoxContainer>());
  row->set_rect({0, 0, 400, 50});
  row->set_separation(0);
  auto* l = row->add(std::make_unique<Control>());
  l->set_custom_minimum_size({100, 0});
  auto* r = row->add(std::make_unique<Control>());
  r->set_custom_minimum_size({100, 0});
  row->set_alignment(BoxAlign::center);
  step();
  // The children need 200 of 400, and half of the spare 200 goes in front: l starts at 100 and r
  // at 200.
  EXPECT_FLOAT_EQ(l->position().x, 100.f);
  EXPECT_FLOAT_EQ(r->position().x, 200.f);
  EXPECT_FLOAT_EQ(l->size().y, 50.f) << "children fill the cross axis";

  r->expand_h = true;
  // expand_h is a plain field and setting it tells nobody, so the new layout has to be asked for.
  row->queue_sort();
  step();
  EXPECT_FLOAT_EQ(l->position().x, 0.f);
  // r takes its own 100 plus all the spare 200. Nothing is left to centre, so l moves back to 0.
  EXPECT_FLOAT_EQ(r->size().x, 300.f);
}

TEST_F(UiTest, GridFillsRowsAndExpandsColumns) {
  auto* grid = add(std::make_unique<GridContainer>());
  grid->set_columns(4);
  grid->h_separation = grid->v_separation = 6;
  // Four columns and three gaps need 546, and 40 more makes 586. The height starts at 0, so the
  // final height comes from the content alone.
  grid->set_rect({0, 0, 4 * 132 + 3 * 6 + 40, 0});
  std::vector<Control*> cells;
  for (int i = 0; i < 6; ++i) {
    auto c = std::make_unique<Panel>();
    c->set_custom_minimum_size({132, i == 5 ? 160.f : 140.f});
    c->expand_h = true;
    cells.push_back(grid->add(std::move(c)));
  }
  step();
  // 40 spare pixels over 4 expanding columns: 142 each.
  EXPECT_FLOAT_EQ(cells[0]->size().x, 142.f);
  // One column and one gap, 142 + 6 = 148; the fourth cell starts at three times that, 444.
  EXPECT_FLOAT_EQ(cells[1]->position().x, 148.f);
  EXPECT_FLOAT_EQ(cells[3]->position().x, 3 * 148.f);
  // Row-major: the fifth cell starts row two, which is as tall as its tallest.
  EXPECT_FLOAT_EQ(cells[4]->position().x, 0.f);
  // Row one is 140 high and the gap is 6. The fifth cell asks for 140 but is stretched to 160 by
  // the sixth beside it.
  EXPECT_FLOAT_EQ(cells[4]->position().y, 146.f);
  EXPECT_FLOAT_EQ(cells[4]->size().y, 160.f) << "cells fill their row";
  EXPECT_FLOAT_EQ(grid->size().y, 140 + 6 + 160) << "the grid grows to its content";
}

TEST_F(UiTest, WrappedLabelHeightFeedsPanelContainer) {
  auto* list = add(std::make_unique<VBoxContainer>());
  list->set_rect({0, 0, 300, 0});
  auto* panel = list->add(std::make_unique<PanelContainer>());
  // Applies on every side: the label gets 300 - 20 = 280 in width, and the panel adds 20 to the
  // text height.
  panel->style().set_margin(10);
  auto* below = list->add(std::make_unique<Control>());
  below->set_custom_minimum_size({0, 40});
  auto label = std::make_unique<Label>();
  label->set_autowrap(true);
  label->set_font_size(20);
  Label* text = panel->add(std::move(label));
  // 28 characters at the estimate's 20 px each, 280 px wide: two lines.
  text->set_text("矿洞深处的石头一敲就碎，碎了就有金币，金币拿来买镐。");
  step();
  // Read from the metrics in use, so the expected heights hold whatever the line height is.
  float line = font_metrics().line_height(20);
  // Stops here on a different wrap, since the heights below assume two lines.
  ASSERT_EQ(text->lines().size(), 2u);
  EXPECT_FLOAT_EQ(text->size().x, 280.f);
  EXPECT_FLOAT_EQ(panel->size().y, 2 * line + 20);
  EXPECT_FLOAT_EQ(below->position().y, panel->size().y + list->separation());

  // Shorter text: the panel shrinks within the same frame.
  text->set_text("一行");
  // A single step must carry the change from text to line count, panel height and the position of
  // the control below.
  step();
  EXPECT_FLOAT_EQ(panel->size().y, line + 20);
  EXPECT_FLOAT_EQ(below->position().y, line + 20 + list->separation());

  // Explicit line breaks count too; "**" is shown as written.
  text->set_text("第一行\n**第二行**");
  step();
  EXPECT_EQ(text->lines(), (std::vector<std::string>{"第一行", "**第二行**"}));
}

TEST_F(UiTest, LabelAlignsInItsBoxAndFitsContent) {
  auto* label = add(std::make_unique<Label>("金币"));
  label->set_font_size(20);
  label->set_rect({0, 0, 200, 100});
  label->set_h_align(HAlign::right);
  label->set_v_align(VAlign::center);
  RecordingCanvas canvas;
  tree.render(canvas);
  // Exactly one text command must exist, or the pointer taken from the loop below would be null or
  // ambiguous.
  ASSERT_EQ(canvas.count(DrawOp::text), 1u);
  const DrawCommand* t = nullptr;
  for (auto& c : canvas.commands())
    if (c.op == DrawOp::text) t = &c;
  float w = font_metrics().measure_line("金币", 20).x;
  EXPECT_FLOAT_EQ(t->rect.pos.x, 200 - w);
  // The vertical offset is rounded to a whole pixel: a line height of 23 would give 38.5 and so
  // 39. The horizontal one is compared unrounded.
  EXPECT_FLOAT_EQ(t->rect.pos.y, std::round((100 - font_metrics().line_height(20)) / 2));

  label->set_fit_content(true);
  // No step() in between: fitting replaces the 200 by 100 box at once, and so does the new text
  // that follows.
  EXPECT_EQ(label->size(), label->natural_size());
  label->set_text("更多的金币");
  EXPECT_EQ(label->size(), measure_text("更多的金币", label->text_style()));
}
