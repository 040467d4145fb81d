/*
 * Turns pointer drags, button presses, typed text and layout properties into a number on a
 * stepped, bounded range, and shows it as a slider or a text entry. Both controls change the value
 * through store(), which snaps, clamps and reports whether it moved; only set_value() turns that
 * report into value_changed, so range changes and layout keys are silent. The slider maps a
 * pointer position to a value and back again for drawing, while the number box rewrites its entry
 * text after each change.
 */
#include "engine/ui/range.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/input.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style.h"

namespace eng {

// Steps count from the lower bound, not from zero: with 5..20 and step 4, 12 becomes 5 +
// round(1.75) * 4 = 13. Clamping comes last because rounding can overshoot: 20 rounds to 21 and is
// cut back to 20, so the upper bound stays reachable off the grid. Reversed bounds are put in
// order first, and a step of 0 or less turns snapping off.
double RangeValue::snapped(double v) const {
  double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (step > 0) v = lo + std::round((v - lo) / step) * step;
  return std::clamp(v, lo, hi);
}

// The comparison comes after snapping, so a drag that stays within one step counts as no change:
// with step 1, 3.2 offered over a held 3 returns false.
bool RangeValue::store(double v) {
  v = snapped(v);
  if (v == value_) return false;
  value_ = v;
  return true;
}

// ------------------------------------------------------------------- HSlider

HSlider::HSlider() {
  set_focus_mode(FocusMode::none);
  style_track.fill = {1, 1, 1, 0.18f};
  style_track.set_radius(4);
  style_fill.fill = {1, 0.78f, 0.3f, 1};
  style_fill.set_radius(4);
}

void HSlider::set_value(double v) {
  queue_redraw();
  // Handlers get the value as stored, which may differ from the argument.
  if (store(v)) value_changed.emit(value_);
}

void HSlider::set_value_no_signal(double v) {
  queue_redraw();
  store(v);
}

void HSlider::set_range(double lo, double hi, double s) {
  queue_redraw();
  min_value = lo, max_value = hi, step = s;
  // Refits the held value without a signal: 80 becomes 50 when the range shrinks to 0..50, and
  // widening it again does not bring 80 back.
  store(value_);
}

Vec2 HSlider::content_minimum_size() const { return {grabber_width * 2, 24}; }

// The grabber's centre travels from half its width inside one edge to half its width inside the
// other. At width 118 and grabber 18, x = 59 gives (59 - 9) / 100 = 0.5, or 50 on 0..100. The
// floor of 1 avoids dividing by zero when the slider is no wider than its grabber.
double HSlider::value_at(float local_x) const {
  float usable = std::max(1.f, size().x - grabber_width);
  double t = std::clamp((local_x - grabber_width * 0.5f) / usable, 0.f, 1.f);
  return min_value + t * (max_value - min_value);
}

void HSlider::gui_input(const InputEvent& e) {
  if (e.is_touch() || !editable) return;
  if (e.type == InputType::mouse_button && e.button == MouseButton::left) {
    dragging_ = e.pressed;
    // A press anywhere on the track moves the value there at once, before any motion.
    if (e.pressed) set_value(value_at(e.position.x));
    accept_event();
  } else if (e.type == InputType::mouse_motion && dragging_) {
    set_value(value_at(e.position.x));
    accept_event();
  }
}

void HSlider::draw(Canvas& canvas) {
  float w = size().x, h = size().y;
  float range = static_cast<float>(max_value - min_value);
  // An empty range has no position to compute, so the grabber rests at the left instead of
  // dividing by zero.
  float t = range != 0 ? static_cast<float>((value_ - min_value) / range) : 0;
  // The inverse of value_at(): at width 118, value 50 of 0..100 lands on x = 9 + 0.5 * 100 = 59.
  float cx = grabber_width * 0.5f + t * std::max(0.f, w - grabber_width);
  Rect2 track{0, (h - track_height) * 0.5f, w, track_height};
  canvas.draw_style_box(track, style_track);
  canvas.draw_style_box({track.pos, {cx, track_height}}, style_fill);
  Rect2 grab{cx - grabber_width * 0.5f, 0, grabber_width, h};
  if (grabber_texture) {
    canvas.draw_texture(grabber_texture, grab);
  } else {
    StyleBox g;
    g.fill = grabber_color;
    g.set_radius(grabber_width * 0.5f);
    canvas.draw_style_box({grab.pos.x, (h - grabber_width) * 0.5f, grabber_width, grabber_width},
                          g);
  }
}

bool HSlider::set_property(std::string_view key, const Json& v) {
  double d;
  // On failure d stays unset, so each branch must return before using it.
  auto num = [&](const Json& x) {
    if (!x.is_number()) return false;
    d = x.get<double>();
    return true;
  };
  if (key == "min") {
    if (!num(v)) return false;
    set_range(d, max_value, step);
  } else if (key == "max") {
    if (!num(v)) return false;
    set_range(min_value, d, step);
  } else if (key == "step") {
    if (!num(v)) return false;
    set_range(min_value, max_value, d);
  } else if (key == "value") {
    if (!num(v)) return false;
    // Each range key refits the value as it is applied, so order matters: a value of 150 read
    // before a max of 200 is clamped to the default 100.
    set_value_no_signal(d);
  } else if (key == "grabber_texture") {
    std::string p;
    if (!json_string(v, p)) return false;
    grabber_texture = load_picture(p);
  } else if (key == "grabber_width") {
    return json_float(v, grabber_width);
  } else if (key == "editable") {
    return json_bool(v, editable);
  } else {
    return Control::set_property(key, v);
  }
  return true;
}

void HSlider::describe(Json& out) const {
  Control::describe(out);
  out["value"] = value_;
}

// ------------------------------------------------------------------- SpinBox

namespace {
std::string format_number(double v, double step) {
  char buf[64];
  // Steps of 0 or less are taken here too, so the logarithm below only sees steps between 0 and 1.
  if (step >= 1 || step <= 0 || std::floor(step) == step) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    // A step of 0.05 gives ceil(1.3) = 2 decimals, so 1.5 reads "1.50".
    int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 1, 6);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  }
  return buf;
}
}  // namespace

SpinBox::SpinBox() {
  set_mouse_filter(MouseFilter::pass);
  auto edit = std::make_unique<LineEdit>();
  edit->set_name("_entry");
  edit->alignment = HAlign::center;
  edit_ = add(std::move(edit));
  auto minus = std::make_unique<Button>("\xE2\x88\x92");  // −
  minus->set_name("_down");
  minus->set_focus_mode(FocusMode::none);
  down_ = add(std::move(minus));
  auto plus = std::make_unique<Button>("+");
  plus->set_name("_up");
  plus->set_focus_mode(FocusMode::none);
  up_ = add(std::move(plus));
  down_->pressed.connect(this, [this] { increment(-1); });
  up_->pressed.connect(this, [this] { increment(1); });
  edit_->text_submitted.connect(this, [this](const std::string&) { commit_text(); });
  edit_->focus_exited.connect(this, [this] { commit_text(); });
  // Must follow the creation of the entry, which it writes into.
  show_value();
}

void SpinBox::show_value() { edit_->set_text(prefix + format_number(value_, step) + suffix); }

// The prefix and suffix are optional in what is typed: with suffix " px", both "12 px" and "12"
// give 12. Parsing stops at the first character that is not part of the number, and text without a
// leading number leaves the value alone.
void SpinBox::commit_text() {
  std::string t = edit_->text();
  if (!prefix.empty() && t.rfind(prefix, 0) == 0) t = t.substr(prefix.size());
  if (!suffix.empty() && t.size() >= suffix.size() &&
      t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
    t.resize(t.size() - suffix.size());
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str()) set_value(v);
  // Also restores the held value over text that did not parse.
  show_value();
}

void SpinBox::set_value(double v) {
  queue_redraw();
  bool changed = store(v);
  // Runs even when nothing changed: typing 150 over a held maximum of 100 must turn back into
  // "100". It comes before the signal so that handlers find the entry up to date.
  show_value();
  if (changed) value_changed.emit(value_);
}

void SpinBox::set_value_no_signal(double v) {
  queue_redraw();
  store(v);
  show_value();
}

void SpinBox::set_range(double lo, double hi, double s) {
  queue_redraw();
  min_value = lo, max_value = hi, step = s;
  store(value_);
  show_value();
}

void SpinBox::increment(int steps) {
  if (!editable) return;
  set_value(value_ + (step > 0 ? step : 1) * steps);
}

Vec2 SpinBox::content_minimum_size() const {
  Vec2 e = edit_->combined_minimum_size();
  Vec2 b = up_->combined_minimum_size();
  float side = std::max(b.x, e.y);
  return {e.x + 2 * side, std::max(e.y, b.y)};
}

void SpinBox::sort_children() {
  float h = size().y;
  // Buttons are at least as wide as they are tall. At 200 by 40 with a button minimum of 30, the
  // sides take 40 each and the entry 120.
  float side = std::max(up_->combined_minimum_size().x, h);
  float mid = std::max(0.f, size().x - 2 * side);
  down_->set_rect({0, 0, side, h});
  edit_->set_rect({side, 0, mid, h});
  up_->set_rect({side + mid, 0, side, h});
}

bool SpinBox::set_property(std::string_view key, const Json& v) {
  // Range keys with a value that is not a number fall through to Control::set_property().
  if (v.is_number()) {
    double d = v.get<double>();
    if (key == "min") return set_range(d, max_value, step), true;
    if (key == "max") return set_range(min_value, d, step), true;
    if (key == "step") return set_range(min_value, max_value, d), true;
    if (key == "value") return set_value_no_signal(d), true;
  }
  if (key == "prefix") {
    if (!json_string(v, prefix)) return false;
    show_value();
    return true;
  }
  if (key == "suffix") {
    if (!json_string(v, suffix)) return false;
    show_value();
    return true;
  }
  if (key == "editable") {
    if (!json_bool(v, editable)) return false;
    // The entry has its own flag; the buttons need none because increment() checks this one.
    edit_->editable = editable;
    return true;
  }
  if (key == "font_size") {
    int n;
    if (!json_int(v, n)) return false;
    edit_->set_font_size(n);
    up_->set_font_size(n);
    down_->set_font_size(n);
    return true;
  }
  return Control::set_property(key, v);
}

void SpinBox::describe(Json& out) const {
  Control::describe(out);
  out["value"] = value_;
}

}  // namespace eng
