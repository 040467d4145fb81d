/*
 * Arranges visible child controls inside their parent by measuring first and placing second.
 * sort_children() takes the combined minimum size, reports it upwards when it changed, grows the
 * box to it and then calls the subclass's place_children(). Each subclass pairs that with a
 * content_minimum_size() built from the same child minimums, so the two must agree on gaps and
 * margins. Rects are handed out through fit_child(), which lays out a nested container at once, so
 * one call settles the tree from the top down.
 */
#include "engine/ui/containers.h"

#include "engine/ui/style.h"

namespace eng {

namespace {
// Width and height are maximised separately, so the result may match no single child: 100x20 and
// 40x60 give 100x60.
Vec2 max_child_min(const std::vector<Control*>& kids) {
  Vec2 m;
  for (Control* c : kids) {
    Vec2 s = c->combined_minimum_size();
    m = {std::max(m.x, s.x), std::max(m.y, s.y)};
  }
  return m;
}
}  // namespace

// Words for both axes are accepted whatever the box's direction, so "top" and "left" mean the
// same. On failure `out` keeps its old value.
bool json_box_align(const Json& v, BoxAlign& out) {
  if (!v.is_string()) return false;
  auto s = v.get<std::string>();
  if (s == "begin" || s == "top" || s == "left")
    out = BoxAlign::begin;
  else if (s == "center" || s == "centre")
    out = BoxAlign::center;
  else if (s == "end" || s == "bottom" || s == "right")
    out = BoxAlign::end;
  else
    return false;
  return true;
}

// ---------------------------------------------------------------- Container

Container::Container() { set_mouse_filter(MouseFilter::pass); }

// Returns a fresh snapshot of non-owning pointers on each call. Nodes that are not controls are
// skipped and get no place in the layout.
std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  for (Node* n : children())
    if (auto* c = as_control(n); c && c->visible()) out.push_back(c);
  return out;
}

// A child shown or hidden leaves or takes its place in the layout.
void Container::child_visibility_changed() { queue_sort(); }

// The order matters: the size must be settled before place_children(), which reads size().
// last_min_ starts at -1,-1, so the first run reports a change, and it is stored before the call
// so that a sort started from there does not report the same minimum again.
void Container::sort_children() {
  Vec2 m = combined_minimum_size();
  if (m != last_min_) {
    last_min_ = m;
    minimum_size_changed();
  }
  // A control is never smaller than its minimum (a free-standing box grows).
  Vec2 s = size();
  // Each axis grows alone and neither shrinks: a 100x30 box with a minimum of 120x20 becomes
  // 120x30.
  if (s.x < m.x || s.y < m.y) set_size({std::max(s.x, m.x), std::max(s.y, m.y)});
  place_children();
}

// The size is read back after setting instead of compared with `r`, so the test sees what the
// child really took. A child container that merely moved needs no new layout, because its own
// children are placed relative to it.
void Container::fit_child(Control* c, Rect2 r) {
  Vec2 before = c->size();
  c->set_position(r.pos);
  c->set_size(r.size);
  if (c->size() != before)
    if (auto* cc = dynamic_cast<Container*>(c)) cc->sort_children();
}

// ------------------------------------------------------------ BoxContainer

BoxContainer::BoxContainer(bool vertical) : vertical_(vertical) {}

void BoxContainer::set_separation(float s) {
  queue_redraw();
  if (s == separation_) return;
  separation_ = s;
  queue_sort();
}

void BoxContainer::set_alignment(BoxAlign a) {
  queue_redraw();
  align_ = a;
  queue_sort();
}

// Sums the minimums along the box and takes the largest across it. Three children of 10, 20 and 30
// with separation 4 need 60 + 8 = 68 along.
Vec2 BoxContainer::content_minimum_size() const {
  float along = 0, across = 0;
  int n = 0;
  for (Control* c : layout_children()) {
    Vec2 m = c->combined_minimum_size();
    along += vertical_ ? m.y : m.x;
    across = std::max(across, vertical_ ? m.x : m.y);
    ++n;
  }
  // Gaps lie between children, so an empty box must not add minus one gap.
  if (n > 1) along += separation_ * static_cast<float>(n - 1);
  return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

// Works in one dimension through the small lambdas, so the same code serves rows and columns.
// Sizes along the box are settled first, then the start offset, then the rects.
void BoxContainer::place_children() {
  auto kids = layout_children();
  if (kids.empty()) return;
  auto main = [&](Vec2 v) { return vertical_ ? v.y : v.x; };
  auto cross = [&](Vec2 v) { return vertical_ ? v.x : v.y; };
  auto expands = [&](Control* c) { return vertical_ ? c->expand_v : c->expand_h; };
  auto centred = [&](Control* c) { return vertical_ ? c->shrink_center_h : c->shrink_center_v; };

  size_t n = kids.size();
  std::vector<float> mins(n), sizes(n);
  std::vector<bool> flexible(n);
  // `n` is unsigned; the early return for an empty box keeps n - 1 from wrapping around.
  float used = separation_ * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    mins[i] = main(kids[i]->combined_minimum_size());
    sizes[i] = mins[i];
    used += mins[i];
    flexible[i] = expands(kids[i]);
  }
  float total = main(size());
  // Expanding children share what the others leave; one whose minimum is
  // larger than its share keeps its minimum and leaves the pool.
  float pool = total - used;
  int count = 0;
  // `used` already took off the minimums of the expanding children, so they are added back: the
  // pool is the whole length these children may divide, not just the spare part.
  for (size_t i = 0; i < n; ++i)
    if (flexible[i]) pool += mins[i], ++count;
  // Remembered now because the loop below may bring `count` down to 0.
  bool any_expand = count > 0;
  // With 300 to share and minimums of 200 and 20, the first share is 150. The 200 child leaves,
  // the pool drops to 100, and the next round gives the other child 100. A refit removes at least
  // one child, so the loop ends.
  while (count > 0) {
    float share = pool / static_cast<float>(count);
    bool refit = false;
    for (size_t i = 0; i < n; ++i)
      if (flexible[i] && mins[i] > share) {
        flexible[i] = false;
        pool -= mins[i];
        --count;
        refit = true;
      }
    if (refit) continue;
    for (size_t i = 0; i < n; ++i)
      if (flexible[i]) sizes[i] = share;
    break;
  }
  float content = separation_ * static_cast<float>(n - 1);
  for (float s : sizes) content += s;
  float at = 0;
  // Alignment matters only when no child expands. Centring 101 of content in 200 starts at 49,
  // floored from 49.5.
  if (!any_expand) {
    if (align_ == BoxAlign::center)
      at = std::floor((total - content) * 0.5f);
    else if (align_ == BoxAlign::end)
      at = total - content;
  }
  float span = cross(size());
  for (size_t i = 0; i < n; ++i) {
    Control* c = kids[i];
    float w = span, off = 0;
    // A centred child gets its minimum across the box, capped at the box's span; the others are
    // stretched over the full span.
    if (centred(c)) {
      w = std::min(span, cross(c->combined_minimum_size()));
      off = std::floor((span - w) * 0.5f);
    }
    // Whole pixels: fractional shares would blur borders and text.
    float a0 = std::round(at), a1 = std::round(at + sizes[i]);
    Rect2 r = vertical_ ? Rect2{off, a0, w, a1 - a0} : Rect2{a0, off, a1 - a0, w};
    fit_child(c, r);
    // `at` stays unrounded so that rounding errors do not add up. Three shares of 33.33 without
    // separation get edges 0, 33, 67 and 100, hence widths 33, 34 and 33 with no gap or overlap.
    at += sizes[i] + separation_;
  }
}

// Values are parsed into locals first, so a bad one returns false and leaves the box as it was.
// Unknown keys go on to the base class.
bool BoxContainer::set_property(std::string_view key, const Json& v) {
  if (key == "separation") {
    float s;
    if (!json_float(v, s)) return false;
    set_separation(s);
  } else if (key == "alignment") {
    BoxAlign a;
    if (!json_box_align(v, a)) return false;
    set_alignment(a);
  } else {
    return Container::set_property(key, v);
  }
  return true;
}

// ----------------------------------------------------------- GridContainer

void GridContainer::set_columns(int c) {
  queue_redraw();
  // At least one column must remain, since the layout divides by this number.
  columns_ = std::max(1, c);
  queue_sort();
}

// Five children in three columns give 3 columns and (5 + 2) / 3 = 2 rows. With fewer children than
// columns, `cols` has one entry per child, so unused columns add neither width nor separation.
void GridContainer::measure(std::vector<float>& cols, std::vector<float>& rows) const {
  auto kids = layout_children();
  size_t nc = static_cast<size_t>(columns_);
  cols.assign(std::min(nc, kids.size()), 0);
  rows.assign((kids.size() + nc - 1) / nc, 0);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 m = kids[i]->combined_minimum_size();
    cols[i % nc] = std::max(cols[i % nc], m.x);
    rows[i / nc] = std::max(rows[i / nc], m.y);
  }
}

Vec2 GridContainer::content_minimum_size() const {
  std::vector<float> cols, rows;
  measure(cols, rows);
  Vec2 m;
  for (float c : cols) m.x += c;
  for (float r : rows) m.y += r;
  if (cols.size() > 1) m.x += h_separation * static_cast<float>(cols.size() - 1);
  if (rows.size() > 1) m.y += v_separation * static_cast<float>(rows.size() - 1);
  return m;
}

namespace {
// Spreads spare space over the flagged tracks, whole pixels, remainder to
// the first ones.
void spread(std::vector<float>& tracks, const std::vector<bool>& grow, float spare) {
  int n = 0;
  for (bool g : grow) n += g;
  // Tracks are never cut below their measured size when there is nothing to spare.
  if (n == 0 || spare <= 0) return;
  // Spare 11 over three tracks gives 3 each with 2 left over, so they grow by 4, 4 and 3. A
  // leftover fraction below one pixel is not handed out.
  float each = std::floor(spare / static_cast<float>(n));
  float rest = spare - each * static_cast<float>(n);
  for (size_t i = 0; i < tracks.size(); ++i)
    if (grow[i]) {
      float extra = rest >= 1 ? 1.f : 0.f;
      rest -= extra;
      tracks[i] += each + extra;
    }
}
}  // namespace

void GridContainer::place_children() {
  auto kids = layout_children();
  if (kids.empty()) return;
  std::vector<float> cols, rows;
  measure(cols, rows);
  size_t nc = static_cast<size_t>(columns_);
  std::vector<bool> grow_c(cols.size()), grow_r(rows.size());
  // One expanding child is enough to make its whole column or row grow.
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]->expand_h) grow_c[i % nc] = true;
    if (kids[i]->expand_v) grow_r[i / nc] = true;
  }
  // This minimum includes the separations, so what is left of the size after it is truly spare.
  Vec2 m = content_minimum_size();
  spread(cols, grow_c, size().x - m.x);
  spread(rows, grow_r, size().y - m.y);
  float y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    float x = 0;
    for (size_t c = 0; c < cols.size(); ++c) {
      size_t i = r * nc + c;
      // The last row may be short; its remaining cells stay empty.
      if (i >= kids.size()) break;
      fit_child(kids[i], {std::round(x), std::round(y), cols[c], rows[r]});
      x += cols[c] + h_separation;
    }
    y += rows[r] + v_separation;
  }
}

bool GridContainer::set_property(std::string_view key, const Json& v) {
  if (key == "columns") {
    int c;
    if (!json_int(v, c)) return false;
    set_columns(c);
    return true;
  }
  if (key == "h_separation") return json_float(v, h_separation);
  if (key == "v_separation") return json_float(v, v_separation);
  if (key == "separation") {
    if (!json_float(v, h_separation)) return false;
    v_separation = h_separation;
    return true;
  }
  return Container::set_property(key, v);
}

// --------------------------------------------------------- MarginContainer

void MarginContainer::set_margins(float m) {
  queue_redraw();
  margin_left = margin_top = margin_right = margin_bottom = m;
  queue_sort();
}

// Without children the margins alone still make up the minimum.
Vec2 MarginContainer::content_minimum_size() const {
  return max_child_min(layout_children()) +
         Vec2{margin_left + margin_right, margin_top + margin_bottom};
}

// All children get the same rect and so overlap. The clamp keeps the size from going negative:
// width 50 with margins of 30 and 30 gives 0.
void MarginContainer::place_children() {
  Rect2 r{margin_left, margin_top, std::max(0.f, size().x - margin_left - margin_right),
          std::max(0.f, size().y - margin_top - margin_bottom)};
  for (Control* c : layout_children()) fit_child(c, r);
}

bool MarginContainer::set_property(std::string_view key, const Json& v) {
  if (key == "margin") {
    if (v.is_number()) {
      set_margins(v.get<float>());
      return true;
    }
    if (!v.is_array() || v.size() != 4) return false;
    // All four numbers are checked before the first is stored, so a bad array changes no margin.
    // The order is left, top, right, bottom.
    for (auto& x : v)
      if (!x.is_number()) return false;
    margin_left = v[0].get<float>(), margin_top = v[1].get<float>();
    margin_right = v[2].get<float>(), margin_bottom = v[3].get<float>();
    queue_sort();
    return true;
  }
  if (key == "margin_left") return json_float(v, margin_left);
  if (key == "margin_top") return json_float(v, margin_top);
  if (key == "margin_right") return json_float(v, margin_right);
  if (key == "margin_bottom") return json_float(v, margin_bottom);
  return Container::set_property(key, v);
}

// --------------------------------------------------------- CenterContainer

Vec2 CenterContainer::content_minimum_size() const { return max_child_min(layout_children()); }

// Children are centred independently of one another and may overlap. Flooring keeps them on whole
// pixels: a 50 wide child in 101 starts at 25.
void CenterContainer::place_children() {
  for (Control* c : layout_children()) {
    Vec2 m = c->combined_minimum_size();
    Vec2 at{std::floor((size().x - m.x) * 0.5f), std::floor((size().y - m.y) * 0.5f)};
    fit_child(c, {at, m});
  }
}

// ---------------------------------------------------------- PanelContainer

PanelContainer::PanelContainer() {
  // Replaces the pass filter set by the Container constructor, so pointer events on the panel end
  // here.
  set_mouse_filter(MouseFilter::stop);
  style_.fill = {0.12f, 0.12f, 0.14f, 0.92f};
  style_.set_radius(8);
}

// The style carries the content margins, so a new one needs a new layout as well as a redraw.
void PanelContainer::set_style(const StyleBox& s) {
  queue_redraw();
  style_ = s;
  queue_sort();
}

Vec2 PanelContainer::content_minimum_size() const {
  return max_child_min(layout_children()) +
         Vec2{style_.margin_left + style_.margin_right, style_.margin_top + style_.margin_bottom};
}

// The margins inset the children alone; the style box itself is drawn over the whole rect.
void PanelContainer::place_children() {
  Rect2 r{style_.margin_left, style_.margin_top,
          std::max(0.f, size().x - style_.margin_left - style_.margin_right),
          std::max(0.f, size().y - style_.margin_top - style_.margin_bottom)};
  for (Control* c : layout_children()) fit_child(c, r);
}

void PanelContainer::draw(Canvas& canvas) { canvas.draw_style_box(local_rect(), style_); }

bool PanelContainer::set_property(std::string_view key, const Json& v) {
  if (key == "style") {
    if (!json_style_box(v, style_)) return false;
    queue_sort();
    return true;
  }
  return Container::set_property(key, v);
}

}  // namespace eng
