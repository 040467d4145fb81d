// Vertical scrolling with clipping. Scrolls by wheel and by dragging past a
// dead zone from the mouse stream (a phone's touch arrives as an emulated
// mouse event too, so each physical finger acts once).
//
// Dragging is watched through the global input hook rather than through
// bubbling: a drag that starts on any descendant scrolls, whatever that
// descendant's mouse filter, and nothing is consumed, so a pass-through card
// still sees its press, drags and release. When scrolling starts, buttons
// and sliders inside drop their press, so the release is not a click.
#pragma once

#include "engine/core/signal.h"
#include "engine/ui/containers.h"

namespace eng {

// Controls that hold a press and can be told to forget it.
class PressCancelable {
 public:
  virtual ~PressCancelable() = default;
  virtual void cancel_press() = 0;
};

class ScrollContainer : public Container {
 public:
  // When a drag scrolls: `touchscreen` follows SceneTree::has_touchscreen()
  // (a desktop mouse then scrolls by wheel only, as on the platform the game
  // was designed for, where screens add their own mouse drag when needed).
  enum class DragMode : uint8_t { touchscreen, always, never };

  ScrollContainer();
  const char* type_name() const override { return "ScrollContainer"; }

  // Whole pixels. A value set before the content has been laid out is kept
  // as asked and clamped only once layout has run (so an offset restored
  // after a rebuild survives the rebuild).
  int scroll() const { return scroll_; }
  void set_scroll(int v);
  void scroll_to_top() { set_scroll(0); }
  // Content height minus the visible height, as of the last layout.
  int max_scroll() const { return max_scroll_; }
  bool is_dragging() const { return dragging_; }

  DragMode drag_mode = DragMode::touchscreen;
  float dead_zone = 8;    // pixels before a press turns into a scroll
  float wheel_step = 60;  // pixels per wheel notch
  bool fling = true;      // keep moving after a quick drag, then slow down
  float friction = 2400;  // px/s², fling deceleration
  bool show_scrollbar = true;
  Color scrollbar_color{1, 1, 1, 0.35f};

  Signal<int> scroll_changed;

  Vec2 content_minimum_size() const override;
  void process(double dt) override;
  bool input(const InputEvent& e) override;
  bool scroll_into_view(const Rect2& global) override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 protected:
  void place_children() override;
  void on_enter() override;

 private:
  bool owns_point(Vec2 screen) const;
  bool drag_allowed() const;
  void apply(int v, bool clamp);
  void cancel_presses(Node* n);
  float content_height() const;

  int scroll_ = 0;
  int max_scroll_ = 0;
  bool pending_clamp_ = false;  // set_scroll waiting for layout
  bool laid_out_ = false;       // a layout ran since the last set_scroll
  bool tracking_ = false, dragging_ = false;
  float press_y_ = 0, press_scroll_ = 0;
  float velocity_ = 0, fling_pos_ = 0;
  double last_motion_time_ = 0;
  float last_motion_y_ = 0;
};

}  // namespace eng
