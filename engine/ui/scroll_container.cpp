/*
 * Scrolls children vertically by wheel, drag and fling, and draws a bar for the position. Input
 * and set_scroll() change the offset through apply(), which moves the children at once and emits
 * scroll_changed, while place_children() measures the limit used for clamping. An offset set from
 * code stays unclamped until a layout has run, and process() then fits it. A drag measures its
 * speed in input(), the release hands that to process() as a fling, and processing stops once
 * neither a clamp nor a fling is left.
 */
#include "engine/ui/scroll_container.h"

#include "engine/core/tree.h"
#include "engine/ui/style.h"

namespace eng {

namespace {
// Drawn over the content, inside the clip: a plain node so layout skips it.
class ScrollIndicator : public Node {
 public:
  const char* type_name() const override { return "ScrollIndicator"; }
  void draw(Canvas& canvas) override {
    auto* sc = dynamic_cast<ScrollContainer*>(parent());
    if (!sc || !sc->show_scrollbar || sc->max_scroll() <= 0) return;
    float h = sc->size().y, content = h + static_cast<float>(sc->max_scroll());
    // The bar takes the visible share of the height: a view of 300 over content of 900 gives 100.
    // The floor of 24 keeps it visible over very long content.
    float bar = std::max(24.f, h * h / content);
    // The offset may exceed the limit while a clamp is pending, so the ratio is held to 1.
    float t = std::clamp(static_cast<float>(sc->scroll()) / static_cast<float>(sc->max_scroll()),
                         0.f, 1.f);
    StyleBox s;
    s.fill = sc->scrollbar_color;
    s.set_radius(3);
    canvas.draw_style_box({sc->size().x - 8, t * (h - bar), 5, bar}, s);
  }
};
}  // namespace

ScrollContainer::ScrollContainer() {
  set_mouse_filter(MouseFilter::stop);
  set_clip_contents(true);
  set_process_input(true);
}

void ScrollContainer::on_enter() {
  Container::on_enter();
  // Forgets a press whose release may have been missed while outside the tree.
  tracking_ = dragging_ = false;
}

// Only the width is reported, so tall content does not ask for a taller container and can overflow
// into scrolling.
Vec2 ScrollContainer::content_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) m.x = std::max(m.x, c->combined_minimum_size().x);
  return m;
}

float ScrollContainer::content_height() const {
  float h = 0;
  // The tallest child counts rather than the sum, because the children all get the same rectangle.
  for (Control* c : layout_children()) h = std::max(h, c->combined_minimum_size().y);
  return h;
}

void ScrollContainer::set_scroll(int v) {
  queue_redraw();
  velocity_ = 0;
  // Set before apply(), which then positions by the raw offset instead of the old limit. Clearing
  // laid_out_ makes process() wait for the layout queued below, so an offset of 500 set while the
  // limit is still 0 survives.
  pending_clamp_ = true;
  laid_out_ = false;
  set_process(true);
  apply(v, false);
  queue_sort();
}

// Moves by the least that shows the rectangle. In a view of 300, one spanning 280..340 scrolls
// down by min(40, 280) = 40; one spanning 50..450 scrolls by min(150, 50) = 50, which puts its top
// at the view's top. Returns false when the offset need not change.
bool ScrollContainer::scroll_into_view(const Rect2& global) {
  Vec2 a = to_local(global.pos), b = to_local(global.end());
  float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  int v = scroll_;
  if (top < 0)
    v += static_cast<int>(std::floor(top));
  else if (bottom > size().y)  // its top stays in view when it is taller than the view
    v += static_cast<int>(std::ceil(std::min(bottom - size().y, top)));
  // Before a layout the limit is out of date, so the clamp is left to set_scroll()'s later pass.
  if (laid_out_) v = std::min(v, max_scroll_);
  v = std::max(v, 0);
  if (v == scroll_) return false;
  set_scroll(v);
  return true;
}

void ScrollContainer::apply(int v, bool clamp) {
  v = std::max(0, v);
  if (clamp) v = std::min(v, max_scroll_);
  if (v == scroll_) return;
  scroll_ = v;
  int shown = pending_clamp_ ? scroll_ : std::min(scroll_, max_scroll_);
  for (Control* c : layout_children())
    c->set_position({c->position().x, -static_cast<float>(shown)});
  scroll_changed.emit(scroll_);
}

void ScrollContainer::place_children() {
  float h = size().y;
  // Content shorter than the view is stretched to fill it, which makes the limit 0.
  float content = std::max(content_height(), h);
  max_scroll_ = static_cast<int>(std::ceil(content - h));
  laid_out_ = true;
  // Content that shrank pulls the offset back and says so; while a clamp is pending, process()
  // does this instead.
  if (!pending_clamp_ && scroll_ > max_scroll_) {
    scroll_ = max_scroll_;
    scroll_changed.emit(scroll_);
  }
  float shown = static_cast<float>(std::min(scroll_, max_scroll_));
  for (Control* c : layout_children()) fit_child(c, {0, -shown, size().x, content});
  // The indicator comes once there is something to scroll, and stays above
  // content added later.
  if (show_scrollbar && max_scroll_ > 0) {
    Node* bar = nullptr;
    for (Node* c : children())
      if (dynamic_cast<ScrollIndicator*>(c)) bar = c;
    if (!bar) {
      auto b = std::make_unique<ScrollIndicator>();
      b->set_name("_scrollbar");
      add_child(std::move(b));
    } else if (bar != children().back()) {
      move_child(bar, -1);
    }
  }
}

// Processes only while a clamp waits for layout or a fling coasts.
void ScrollContainer::process(double dt) {
  if (pending_clamp_ && laid_out_) {
    // Layout of the frame that asked has settled: now the limit is real.
    pending_clamp_ = false;
    apply(scroll_, true);
    // apply() returns early when the offset already fits, so the children are placed here in
    // either case.
    for (Control* c : layout_children())
      c->set_position({c->position().x, -static_cast<float>(scroll_)});
  }
  if (velocity_ != 0 && !dragging_) {
    // Positive speed means the pointer moved down, which lowers the offset. The position is kept
    // as a float because slow frames move less than a pixel: 30 px/s at 60 frames per second is
    // half a pixel each.
    fling_pos_ -= velocity_ * static_cast<float>(dt);
    float dv = friction * static_cast<float>(dt);
    // The last step lands on exactly 0 instead of overshooting into the opposite direction.
    velocity_ = std::abs(velocity_) <= dv ? 0 : velocity_ - std::copysign(dv, velocity_);
    int target = static_cast<int>(std::lround(fling_pos_));
    if (target <= 0 || target >= max_scroll_) velocity_ = 0;
    apply(target, true);
  }
  if (!pending_clamp_ && velocity_ == 0) set_process(false);
}

bool ScrollContainer::owns_point(Vec2 screen) const {
  SceneTree* t = tree();
  if (!t) return false;
  // Outside its own clip nothing of it can be hit: no need to pick.
  Vec2 local = to_local(screen);
  if (clip_contents() && !clip_rect().contains(local) && !has_point(local)) return false;
  // The pick decides: a point over a control outside this subtree is not owned, even within this
  // rectangle.
  Control* hit = t->gui_pick(screen);
  return hit && (hit == this || is_ancestor_of(hit));
}

bool ScrollContainer::drag_allowed() const {
  switch (drag_mode) {
    case DragMode::always:
      return true;
    case DragMode::never:
      return false;
    case DragMode::touchscreen:
      return tree() && tree()->has_touchscreen();
  }
  return false;
}

void ScrollContainer::cancel_presses(Node* n) {
  for (Node* c : n->children()) {
    if (auto* p = dynamic_cast<PressCancelable*>(c)) p->cancel_press();
    cancel_presses(c);
  }
}

bool ScrollContainer::input(const InputEvent& e) {
  if (!e.is_mouse()) return false;
  if (!is_visible_in_tree()) {
    tracking_ = dragging_ = false;
    return false;
  }
  float y = e.global_position.y;
  double now = tree() ? tree()->time() : 0;
  if (e.type == InputType::mouse_button && e.button == MouseButton::left) {
    if (e.pressed) {
      tracking_ = owns_point(e.global_position);
      dragging_ = false;
      if (tracking_) {
        // A new press stops a fling under way.
        velocity_ = 0;
        press_y_ = last_motion_y_ = y;
        last_motion_time_ = now;
      }
    } else if (tracking_) {
      tracking_ = false;
      if (dragging_) {
        dragging_ = false;
        fling_pos_ = static_cast<float>(scroll_);
        if (!fling || std::abs(velocity_) < 60) velocity_ = 0;
        if (velocity_ != 0) set_process(true);
      }
    }
    return false;
  }
  if (e.type == InputType::mouse_motion && tracking_) {
    if (!(e.button_mask & 1u)) {  // the release went elsewhere
      tracking_ = dragging_ = false;
      return false;
    }
    if (!dragging_ && drag_allowed() && max_scroll_ > 0 && std::abs(y - press_y_) > dead_zone) {
      // Start from here, so the content does not jump by the dead zone.
      dragging_ = true;
      press_y_ = y;
      press_scroll_ = static_cast<float>(scroll_);
      cancel_presses(this);
    }
    if (dragging_) {
      double dt = now - last_motion_time_;
      // Events that share one tree time are skipped without moving the reference point, so their
      // distance counts in the next sample and nothing divides by zero.
      if (dt > 0) {
        float v = (y - last_motion_y_) / static_cast<float>(dt);
        // Smooths jitter: 100 followed by a sample of 200 gives 160. The first sample is taken
        // whole.
        velocity_ = velocity_ == 0 ? v : 0.6f * v + 0.4f * velocity_;
        last_motion_time_ = now;
        last_motion_y_ = y;
      }
      pending_clamp_ = false;
      // Measured from the start of the drag, so rounding does not add up: from offset 100, moving
      // up 30 pixels gives 130.
      apply(static_cast<int>(std::lround(press_scroll_ - (y - press_y_))), true);
    }
    return false;
  }
  if (e.type == InputType::mouse_wheel && e.wheel != 0 && owns_point(e.global_position)) {
    velocity_ = 0;
    pending_clamp_ = false;
    // A positive wheel value scrolls towards the top: one notch of 60 takes 100 to 40.
    apply(static_cast<int>(std::lround(static_cast<float>(scroll_) - e.wheel * wheel_step)), true);
  }
  return false;
}

void ScrollContainer::draw(Canvas&) {}

bool ScrollContainer::set_property(std::string_view key, const Json& v) {
  if (key == "scroll") {
    int s;
    if (!json_int(v, s)) return false;
    set_scroll(s);
    return true;
  }
  if (key == "dead_zone") return json_float(v, dead_zone);
  if (key == "wheel_step") return json_float(v, wheel_step);
  if (key == "fling") return json_bool(v, fling);
  if (key == "show_scrollbar") return json_bool(v, show_scrollbar);
  if (key == "drag_mode") {
    std::string s;
    if (!json_string(v, s)) return false;
    if (s == "touchscreen")
      drag_mode = DragMode::touchscreen;
    else if (s == "always")
      drag_mode = DragMode::always;
    else if (s == "never")
      drag_mode = DragMode::never;
    else
      return false;
    return true;
  }
  return Container::set_property(key, v);
}

void ScrollContainer::describe(Json& out) const {
  Container::describe(out);
  out["scroll"] = scroll_;
}

}  // namespace eng
