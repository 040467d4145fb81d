/*
 * Keeps a control's rect in step with its anchors and passes size changes on through the tree.
 * apply_anchors() turns anchors, offsets and a parent size into a rect, and sync_offsets() does
 * the inverse after set_size() or set_position(). A new size reaches anchored child controls
 * first, then queues a sort, then runs resized() and its signal. Focus, event acceptance and
 * sorting go through the SceneTree and do nothing outside one.
 */
#include "engine/core/control.h"

#include "engine/core/tree.h"

namespace eng {

// A new control stops the mouse, so it counts as one to pick.
Control::Control() {
  mark_control();
  add_own_below(Below::pick, true);
}

// Plain nodes are walked through too, so a control below one is still reached.
void ignore_pointer_deep(Node* n) {
  if (!n) return;
  if (Control* c = as_control(n)) c->set_mouse_filter(MouseFilter::ignore);
  for (Node* k : n->children()) ignore_pointer_deep(k);
}

void Control::set_mouse_filter(MouseFilter f) {
  // stop and pass both count as pickable, so moving between them reports nothing; crossing to or
  // from ignore does. The constructor's report has to agree with the default filter.
  bool was = mouse_filter_ != MouseFilter::ignore, now = f != MouseFilter::ignore;
  mouse_filter_ = f;
  if (was != now) add_own_below(Below::pick, now);
}

void Control::set_size(Vec2 s) {
  s.x = std::max(s.x, 0.f);
  s.y = std::max(s.y, 0.f);
  // An unchanged size ends here without redraw, sort or signal, so a resize handler setting the
  // same size again does not loop.
  if (s == size_) return;
  size_ = s;
  queue_redraw();
  // Needs size_ already updated, as the right and bottom offsets are computed from it.
  if (anchored_) sync_offsets();
  for (Node* c : children())
    if (auto* ctl = as_control(c); ctl && ctl->anchored_) ctl->apply_anchors(size_);
  queue_sort();
  resized();
  resized_signal.emit();
}

void Control::set_position(Vec2 p) {
  Node::set_position(p);
  if (anchored_) sync_offsets();
}

// Code that moves or sizes an anchored control keeps its anchors: the
// offsets follow, so the next parent resize starts from the new rect.
void Control::sync_offsets() {
  // Solves apply_anchors() for the offsets: parent width 200, anchor_right 1, x 10 and width 150
  // give offset_right 160 - 200 = -40. Without a parent control, the control's own size stands in.
  auto* p = as_control(parent());
  Vec2 ps = p ? p->size() : size_;
  Vec2 pos = position();
  offset_left = pos.x - anchor_left * ps.x;
  offset_top = pos.y - anchor_top * ps.y;
  offset_right = pos.x + size_.x - anchor_right * ps.x;
  offset_bottom = pos.y + size_.y - anchor_bottom * ps.y;
}

Rect2 Control::global_rect() const {
  Transform2D g = global_transform();
  // Under rotation any corner can be the outermost, so all four are transformed.
  Vec2 pts[4] = {g.apply({0, 0}), g.apply({size_.x, 0}), g.apply(size_), g.apply({0, size_.y})};
  Vec2 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == custom_min_) return;
  custom_min_ = s;
  minimum_size_changed();
}

Vec2 Control::combined_minimum_size() const {
  Vec2 c = content_minimum_size();
  return {std::max(custom_min_.x, c.x), std::max(custom_min_.y, c.y)};
}

void Control::apply_anchors(Vec2 ps) {
  anchored_ = true;
  float l = anchor_left * ps.x + offset_left, t = anchor_top * ps.y + offset_top;
  float r = anchor_right * ps.x + offset_right, b = anchor_bottom * ps.y + offset_bottom;
  // The minimum beats the anchors, and the excess goes right and down because l and t stay. Parent
  // width 200, anchors 0 and 1 and offsets 10 and -10 give width 180; a minimum of 220 gives 220,
  // still at x 10.
  Vec2 min = combined_minimum_size();
  // Control::set_position() would run sync_offsets() and overwrite the offsets using the old size,
  // so the base version is called. size_ is written directly below for the same reason.
  Node::set_position({l, t});
  Vec2 s{std::max(r - l, min.x), std::max(b - t, min.y)};
  if (s != size_) {
    size_ = {std::max(s.x, 0.f), std::max(s.y, 0.f)};
    queue_redraw();
    for (Node* c : children())
      if (auto* ctl = as_control(c); ctl && ctl->anchored_) ctl->apply_anchors(size_);
    queue_sort();
    resized();
    resized_signal.emit();
  }
}

void Control::set_anchors_preset_full_rect() {
  anchor_left = anchor_top = 0;
  anchor_right = anchor_bottom = 1;
  offset_left = offset_top = offset_right = offset_bottom = 0;
  anchored_ = true;
  if (auto* p = as_control(parent())) apply_anchors(p->size());
}

void Control::grab_focus() {
  if (tree()) tree()->set_focus(this);
}
void Control::release_focus() {
  // The check keeps a control without focus from clearing another's.
  if (tree() && tree()->focused_control() == this) tree()->set_focus(nullptr);
}
bool Control::has_focus() const { return tree() && tree()->focused_control() == this; }

void Control::accept_event() {
  if (tree()) tree()->accept_event();
}

void Control::queue_sort() {
  if (sort_queued_) return;
  // Outside a tree the flag stays false, so a later request is not swallowed.
  if (SceneTree* t = tree()) {
    sort_queued_ = true;
    t->queue_sort(this);
  }
}

void Control::minimum_size_changed() {
  minimum_size_changed_signal.emit();
  if (auto* p = as_control(parent())) p->queue_sort();
}

void Control::on_enter() {
  if (anchored_)
    if (auto* p = as_control(parent())) apply_anchors(p->size());
  // A flag still set from earlier would make queue_sort() return at once.
  sort_queued_ = false;
  queue_sort();
}

bool Control::set_property(std::string_view key, const Json& v) {
  Vec2 p;
  if (key == "size") {
    if (!json_vec2(v, p)) return false;
    set_size(p);
  } else if (key == "custom_minimum_size" || key == "min_size") {
    if (!json_vec2(v, p)) return false;
    set_custom_minimum_size(p);
  } else if (key == "anchors") {
    // [left, top, right, bottom]
    if (!v.is_array() || v.size() != 4) return false;
    // Checked in full before the first assignment, so a bad entry leaves the old anchors whole.
    // The rect itself follows at the next apply_anchors().
    for (auto& x : v)
      if (!x.is_number()) return false;
    anchor_left = v[0].get<float>();
    anchor_top = v[1].get<float>();
    anchor_right = v[2].get<float>();
    anchor_bottom = v[3].get<float>();
    anchored_ = true;
  } else if (key == "offsets") {
    if (!v.is_array() || v.size() != 4) return false;
    for (auto& x : v)
      if (!x.is_number()) return false;
    offset_left = v[0].get<float>();
    offset_top = v[1].get<float>();
    offset_right = v[2].get<float>();
    offset_bottom = v[3].get<float>();
    anchored_ = true;
  } else if (key == "full_rect") {
    if (!v.is_boolean()) return false;
    // false is accepted but does not undo an earlier full_rect.
    if (v.get<bool>()) {
      anchor_left = anchor_top = 0;
      anchor_right = anchor_bottom = 1;
      offset_left = offset_top = offset_right = offset_bottom = 0;
      anchored_ = true;
    }
  } else if (key == "mouse_filter") {
    if (!v.is_string()) return false;
    auto s = v.get<std::string>();
    if (s == "stop")
      set_mouse_filter(MouseFilter::stop);
    else if (s == "pass")
      set_mouse_filter(MouseFilter::pass);
    else if (s == "ignore")
      set_mouse_filter(MouseFilter::ignore);
    else
      return false;
  } else if (key == "focus_mode") {
    if (!v.is_string()) return false;
    auto s = v.get<std::string>();
    if (s == "none")
      focus_mode_ = FocusMode::none;
    else if (s == "click")
      focus_mode_ = FocusMode::click;
    else if (s == "all")
      focus_mode_ = FocusMode::all;
    else
      return false;
  } else if (key == "clip_contents") {
    if (!v.is_boolean()) return false;
    set_clip_contents(v.get<bool>());
  } else if (key == "expand_h") {
    if (!v.is_boolean()) return false;
    expand_h = v.get<bool>();
  } else if (key == "expand_v") {
    if (!v.is_boolean()) return false;
    expand_v = v.get<bool>();
  } else if (key == "center_h") {
    if (!v.is_boolean()) return false;
    shrink_center_h = v.get<bool>();
  } else if (key == "center_v") {
    if (!v.is_boolean()) return false;
    shrink_center_v = v.get<bool>();
  } else {
    return Node::set_property(key, v);
  }
  return true;
}

void Control::describe(Json& out) const { out["size"] = {size_.x, size_.y}; }

}  // namespace eng
