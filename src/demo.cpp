/*
 * Builds a small screen for trying out taps, tweens and drawing: a gradient background with a
 * title, and three boxes that count presses. A press raises a box's count and starts its bounce.
 * Drawing and the JSON description both read that one count, so the picture and a script's view
 * agree.
 */
#include "src/demo.h"

#include <string>

#include "engine/core/canvas.h"
#include "engine/core/control.h"
#include "engine/core/input.h"
#include "engine/core/tween.h"

namespace {

class DemoBox : public eng::Control {
 public:
  DemoBox(std::string label, eng::Color color) : label_(std::move(label)), color_(color) {}
  const char* type_name() const override { return "DemoBox"; }

  void gui_input(const eng::InputEvent& e) override {
    // One physical press arrives as a touch and an emulated mouse event.
    if (e.emulated || !e.is_press()) return;
    ++taps_;
    // Scaling works about the pivot, so it is put at the centre from the size at this tap: (200,
    // 75) for a box of 400 by 150.
    set_pivot(size() * 0.5f);
    auto t = create_tween();
    t->tween_property(this, eng::Prop::scale, eng::Vec2{1.12f, 0.9f}, 0.08)
        .set_trans(eng::Trans::quad)
        .set_ease(eng::Ease::out);
    // Ends at scale 1, or the box would stay squashed.
    t->tween_property(this, eng::Prop::scale, eng::Vec2{1, 1}, 0.3)
        .set_trans(eng::Trans::elastic)
        .set_ease(eng::Ease::out);
    accept_event();
  }

  void draw(eng::Canvas& c) override {
    eng::StyleBox box;
    box.fill = color_;
    box.set_radius(22);
    box.set_border(4);
    box.border_color = {1, 0.92f, 0.7f, 1};
    box.shadow_color = {0, 0, 0, 0.35f};
    box.shadow_size = 10;
    box.shadow_offset = {0, 6};
    c.draw_style_box(local_rect(), box);
    eng::TextStyle ts;
    ts.size = 34;
    ts.outline = 6;
    ts.outline_color = {0.1f, 0.06f, 0.02f, 0.9f};
    std::string text = label_ + "  " + std::to_string(taps_);
    eng::Vec2 m = eng::measure_text(text, ts);
    c.draw_text(text, (size() - m) * 0.5f, ts);
  }

  // The count also goes out as a number, so a reader need not cut it from the text.
  void describe(eng::Json& out) const override {
    Control::describe(out);
    out["text"] = label_ + "  " + std::to_string(taps_);
    out["taps"] = taps_;
  }

 private:
  std::string label_;
  eng::Color color_;
  int taps_ = 0;
};

class DemoScreen : public eng::Control {
 public:
  const char* type_name() const override { return "DemoScreen"; }
  void draw(eng::Canvas& c) override {
    eng::Vec2 s = size();
    // Two triangles share the diagonal from top right to bottom left. The colours below match
    // these points by index, so both lists must be reordered together.
    eng::Vec2 pts[6] = {{0, 0}, {s.x, 0}, {0, s.y}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    eng::Color top{0.33f, 0.22f, 0.14f, 1}, bottom{0.12f, 0.08f, 0.06f, 1};
    eng::Color cols[6] = {top, top, bottom, top, bottom, bottom};
    c.draw_triangles(pts, cols);
    eng::TextStyle title;
    title.size = 52;
    title.color = {1, 0.86f, 0.45f, 1};
    title.outline = 8;
    title.outline_color = {0.22f, 0.1f, 0.02f, 1};
    std::string t = "矿洞深处";
    eng::Vec2 m = eng::measure_text(t, title);
    c.draw_text(t, {(s.x - m.x) * 0.5f, 120}, title);
  }
};

}  // namespace

std::unique_ptr<eng::Node> make_demo_screen() {
  auto screen = std::make_unique<DemoScreen>();
  screen->set_name("演示");
  screen->set_anchors_preset_full_rect();
  struct BoxDesc {
    const char* name;
    const char* label;
    eng::Color color;
  } boxes[] = {{"石头", "石头", {0.55f, 0.55f, 0.58f, 1}},
               {"金矿", "金矿", {0.85f, 0.62f, 0.16f, 1}},
               {"紫水晶", "紫水晶", {0.55f, 0.3f, 0.75f, 1}}};
  // The rows start at 300, 500 and 700, leaving 50 between boxes 150 high; x 160 centres a width
  // of 400 on a screen 720 wide.
  float y = 300;
  for (auto& b : boxes) {
    auto box = std::make_unique<DemoBox>(b.label, b.color);
    box->set_name(b.name);
    box->set_position({160, y});
    box->set_size({400, 150});
    screen->add_child(std::move(box));
    y += 200;
  }
  return screen;
}
