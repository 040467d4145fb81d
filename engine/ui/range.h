// Value controls: a horizontal slider and a number box with +/- buttons and
// typed entry. Both snap to `step` and clamp to [min, max].
#pragma once

#include "engine/core/canvas.h"
#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/ui/scroll_container.h"

namespace eng {

// Declarations are enough here because SpinBox only holds pointers to these types.
class Button;
class LineEdit;

// Shared value logic.
class RangeValue {
 public:
  // Writing these directly does not refit the held value; set_range() on the controls does. The
  // minimum may exceed the maximum, in which case the slider counts down from left to right.
  double min_value = 0, max_value = 100, step = 1;
  double value() const { return value_; }
  // The snapped, clamped value it would hold.
  double snapped(double v) const;

 protected:
  // True when the value changed.
  bool store(double v);
  double value_ = 0;
};

// Being PressCancelable lets a ScrollContainer end a slider drag once the same motion turns into a
// scroll.
class HSlider : public Control, public RangeValue, public PressCancelable {
 public:
  HSlider();
  const char* type_name() const override { return "HSlider"; }
  void set_value(double v);
  void set_value_no_signal(double v);
  void set_range(double lo, double hi, double step_ = 1);
  // Blocks pointer input only; the setters still work.
  bool editable = true;

  StyleBox style_track, style_fill;
  Color grabber_color{1, 1, 1, 1};
  TextureRef grabber_texture;  // optional picture grabber
  // Also shapes the mapping between position and value, since the travel is inset by half of this
  // at each end.
  float grabber_width = 18;
  float track_height = 8;
  bool is_dragging() const { return dragging_; }

  Signal<double> value_changed;

  Vec2 content_minimum_size() const override;
  void gui_input(const InputEvent& e) override;
  // The value stays where the drag left it, and motion is ignored until the next press.
  void cancel_press() override { dragging_ = false; }
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  double value_at(float local_x) const;
  bool dragging_ = false;
};

class SpinBox : public Control, public RangeValue {
 public:
  SpinBox();
  const char* type_name() const override { return "SpinBox"; }
  void set_value(double v);
  void set_value_no_signal(double v);
  void set_range(double lo, double hi, double step_ = 1);
  void increment(int steps);
  LineEdit* line_edit() const { return edit_; }
  Button* up_button() const { return up_; }
  Button* down_button() const { return down_; }
  // Assigning these in code leaves the shown text as it is until the next refresh; the layout keys
  // refresh it at once.
  std::string prefix, suffix;
  bool editable = true;

  Signal<double> value_changed;

  Vec2 content_minimum_size() const override;
  void sort_children() override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  void show_value();
  void commit_text();
  // The three pointers do not own: the controls are handed over to the node as children.
  LineEdit* edit_ = nullptr;
  Button* down_ = nullptr;
  Button* up_ = nullptr;
};

}  // namespace eng
