// Rect nodes: size, minimum size, anchors and offsets, mouse filter, focus,
// and the hooks containers use to lay out their children.
#pragma once

#include "engine/core/node.h"

namespace eng {

enum class MouseFilter : uint8_t { stop, pass, ignore };
enum class FocusMode : uint8_t { none, click, all };

class Control : public Node {
 public:
  Control();
  const char* type_name() const override { return "Control"; }

  Vec2 size() const { return size_; }
  void set_size(Vec2 s);
  Rect2 rect() const { return {position(), size_}; }
  // Rect in local coordinates: (0,0)-(size).
  Rect2 local_rect() const { return {{0, 0}, size_}; }
  // Axis-aligned bounds of the transformed rect on the screen.
  Rect2 global_rect() const;
  void set_position(Vec2 p) override;
  void set_rect(Rect2 r) {
    set_position(r.pos);
    set_size(r.size);
  }

  // Pivot for rotation and scale, in local pixels.
  Vec2 pivot_offset() const { return pivot(); }
  void set_pivot_offset(Vec2 p) { set_pivot(p); }

  // The custom minimum set by code or a layout (animatable).
  Vec2 custom_minimum_size() const { return custom_min_; }
  void set_custom_minimum_size(Vec2 s);
  // What this control needs for its content (text, children...).
  virtual Vec2 content_minimum_size() const { return {}; }
  // max(custom, content): what containers give it at least.
  Vec2 combined_minimum_size() const;

  // Anchors are fractions of the parent rect; offsets are pixels from them.
  float anchor_left = 0, anchor_top = 0, anchor_right = 0, anchor_bottom = 0;
  float offset_left = 0, offset_top = 0, offset_right = 0, offset_bottom = 0;
  // Recomputes position and size from anchors when the parent is a Control
  // (or the tree root) of the given size.
  void apply_anchors(Vec2 parent_size);
  void set_anchors_preset_full_rect();
  bool uses_anchors() const { return anchored_; }
  void set_uses_anchors(bool on) { anchored_ = on; }

  // Container expansion hints.
  bool expand_h = false, expand_v = false;
  bool shrink_center_h = false, shrink_center_v = false;

  MouseFilter mouse_filter() const { return mouse_filter_; }
  void set_mouse_filter(MouseFilter f);
  FocusMode focus_mode() const { return focus_mode_; }
  void set_focus_mode(FocusMode m) { focus_mode_ = m; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;

  bool clip_contents() const { return clip_contents_; }
  void set_clip_contents(bool c) {
    if (c == clip_contents_) return;
    clip_contents_ = c;
    queue_redraw();
  }
  bool clips_children() const override { return clip_contents_; }
  Rect2 clip_rect() const override { return local_rect(); }

  // Hit test in local coordinates.
  virtual bool has_point(Vec2 local) const { return local_rect().contains(local); }
  // A control that scrolls its content moves it so that `global` (a rect in
  // screen pixels, of something it holds) shows; answers whether it moved.
  virtual bool scroll_into_view(const Rect2& global) { return false; }

  // GUI input, position in local coordinates. Call accept_event() to stop
  // the event from bubbling further.
  virtual void gui_input(const InputEvent&) {}
  void accept_event();
  // Hover tracking for styles.
  virtual void mouse_entered() {}
  virtual void mouse_exited() {}
  bool is_hovered() const { return hovered_; }
  virtual void focus_changed(bool focused) {}

  // Layout: containers re-place children in sort_children(); the tree calls
  // it at the end of the frame after queue_sort().
  void queue_sort();
  virtual void sort_children() {}
  // Called after a size change (and when anchors move the rect).
  virtual void resized() {}
  // A child's minimum size changed: containers relayout.
  void minimum_size_changed();

  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

  Signal<> resized_signal;
  Signal<> minimum_size_changed_signal;
  Signal<const InputEvent&> gui_input_signal;

 protected:
  void on_enter() override;

 private:
  friend class SceneTree;
  void sync_offsets();
  Vec2 size_{};
  Vec2 custom_min_{};
  MouseFilter mouse_filter_ = MouseFilter::stop;
  FocusMode focus_mode_ = FocusMode::none;
  bool clip_contents_ = false;
  bool anchored_ = false;
  bool sort_queued_ = false;
  bool hovered_ = false;
};

// The node as a Control, or null: a dynamic_cast<Control*> without its cost.
inline Control* as_control(Node* n) {
  return n && n->is_control() ? static_cast<Control*>(n) : nullptr;
}
inline const Control* as_control(const Node* n) {
  return n && n->is_control() ? static_cast<const Control*>(n) : nullptr;
}

// Every control in the subtree lets the pointer through (decorations, things
// flying off, pictures carried under a finger).
void ignore_pointer_deep(Node* n);

}  // namespace eng
