/*
 * Shows styled text, wrapped or on its natural lines, and tells its parent when the space it needs
 * changes. Setters that affect measuring go through text_changed(), which drops two caches: the
 * measured size used for layout and the wrapped lines used by draw(). Both are keyed by wrap width
 * and font metrics, so a resize or another font refreshes them on next use. A new minimum is
 * announced only when it differs from the last one, which lets label and container settle.
 */
#include "engine/ui/label.h"

#include "engine/core/canvas.h"
#include "engine/ui/style.h"

namespace eng {

// Labels take no pointer events, so a label on top of a control does not get in its way.
Label::Label() { set_mouse_filter(MouseFilter::ignore); }
Label::Label(std::string text) : Label() { set_text(std::move(text)); }

void Label::set_text(std::string text) {
  if (text == text_) return;
  queue_redraw();
  text_ = std::move(text);
  text_changed();
}

void Label::set_text_style(const TextStyle& s) {
  if (s == style_) return;
  queue_redraw();
  style_ = s;
  text_changed();
}

void Label::set_font_size(int size) {
  queue_redraw();
  // The change is made on a copy because set_text_style() compares it with style_; editing style_
  // directly would look like no change and keep stale measurements.
  TextStyle s = style_;
  s.size = std::max(1, size);
  set_text_style(s);
}

// Colour does not affect measuring, so the caches stay valid and a redraw is enough.
void Label::set_font_color(Color c) {
  queue_redraw();
  style_.color = c;
}

void Label::set_outline(int pixels, Color color) {
  queue_redraw();
  TextStyle s = style_;
  s.outline = std::max(0, pixels);
  s.outline_color = color;
  set_text_style(s);
}

void Label::set_shadow(Vec2 offset, Color color) {
  queue_redraw();
  style_.shadow_offset = offset;
  style_.shadow_color = color;
}

void Label::set_autowrap(bool on) {
  queue_redraw();
  if (on == autowrap_) return;
  autowrap_ = on;
  text_changed();
}

void Label::set_fit_content(bool on) {
  queue_redraw();
  fit_content_ = on;
  // Applied at once here, and again by text_changed() after later edits.
  if (on) set_size(natural_size());
}

float Label::wrap_width() const {
  // The outline sits outside the glyphs on both sides. A label not laid out
  // yet measures as one line instead of one character per line.
  float w = size().x - 2.f * static_cast<float>(std::max(style_.outline, 0));
  // 0 stands for no wrapping. A width of 200 with an outline of 4 leaves 192 for the glyphs.
  return autowrap_ && w >= 1 ? w : 0;
}

Vec2 Label::natural_size() const { return measure_text(text_, style_, 0); }

std::vector<std::string> Label::lines() const {
  return wrap_text(text_, style_.size, wrap_width());
}

Vec2 Label::content_minimum_size() const {
  float w = wrap_width();
  const FontMetrics* fm = &font_metrics();
  if (w != cached_width_ || fm != cached_metrics_) {
    cached_width_ = w;
    cached_metrics_ = fm;
    cached_size_ = measure_text(text_, style_, w);
  }
  // A wrapping label asks for no width, so a container can make it narrower; its height then
  // follows from the width it was given.
  if (autowrap_) return {0, cached_size_.y};
  return cached_size_;
}

void Label::text_changed() {
  // wrap_width() returns 0 or at least 1, so -1 matches no width and forces a new measurement.
  cached_width_ = -1;
  lines_width_ = -1;
  if (fit_content_) set_size(natural_size());
  // Nobody hears of a new minimum yet (a label being set up before it is
  // added): measure when asked, not at every setter.
  if (!parent() && minimum_size_changed_signal.slot_count() == 0) {
    // Forgets the last reported minimum, so the next change with a listener is sure to be
    // announced.
    last_min_ = {-1, -1};
    return;
  }
  Vec2 m = content_minimum_size();
  if (m != last_min_) {
    last_min_ = m;
    minimum_size_changed();
  }
}

// Only wrapped text changes height with its width. Comparing with last_min_ ends the cycle in
// which a new minimum leads to a new layout and another resize.
void Label::resized() {
  if (!autowrap_) return;
  Vec2 m = content_minimum_size();
  if (m != last_min_) {
    last_min_ = m;
    minimum_size_changed();
  }
}

void Label::draw(Canvas& canvas) {
  if (text_.empty()) return;
  FontMetrics& fm = font_metrics();
  float o = static_cast<float>(std::max(style_.outline, 0));
  float ww = wrap_width();
  if (ww != lines_width_ || &fm != lines_metrics_) {
    lines_width_ = ww;
    lines_metrics_ = &fm;
    lines_.clear();
    for (std::string& l : wrap_text(text_, style_.size, ww)) {
      // Measured before the string is moved into the cache. The width includes the outline on both
      // sides, so that alignment accounts for it.
      float w = l.empty() ? 0 : fm.measure_line(l, style_.size).x + 2 * o;
      lines_.push_back({std::move(l), w});
    }
  }
  float lh = fm.line_height(style_.size);
  float gap = static_cast<float>(style_.line_spacing);
  float n = static_cast<float>(lines_.size());
  // Three lines of 20 with a gap of 2 and an outline of 1 make 60 + 4 + 2 = 66, so centring in a
  // height of 100 starts at 17.
  float block_h = n * lh + (n - 1) * gap + 2 * o;
  float y = 0;
  if (v_align_ == VAlign::center)
    y = (size().y - block_h) * 0.5f;
  else if (v_align_ == VAlign::bottom)
    y = size().y - block_h;
  // Whole pixels keep glyphs crisp at scale 1.
  y = std::round(y);
  for (const Line& line : lines_) {
    if (!line.text.empty()) {
      float x = 0;
      if (h_align_ == HAlign::center)
        x = (size().x - line.width) * 0.5f;
      else if (h_align_ == HAlign::right)
        x = size().x - line.width;
      canvas.draw_text(line.text, {std::round(x), y}, style_);
    }
    // Empty lines draw nothing but still take their height.
    y += lh + gap;
  }
}

bool Label::set_property(std::string_view key, const Json& v) {
  bool handled = false;
  TextStyle s = style_;
  if (json_text_style_key(key, v, s, handled)) {
    set_text_style(s);
    return true;
  }
  // The key was a text style key with a bad value, so it must not be tried as another property.
  if (handled) return false;
  if (key == "text") {
    std::string t;
    if (!json_string(v, t)) return false;
    set_text(std::move(t));
  } else if (key == "text_style") {
    if (!json_text_style(v, s)) return false;
    set_text_style(s);
  } else if (key == "h_align" || key == "horizontal_alignment") {
    return json_halign(v, h_align_);
  } else if (key == "v_align" || key == "vertical_alignment") {
    return json_valign(v, v_align_);
  } else if (key == "autowrap") {
    bool b;
    if (!json_bool(v, b)) return false;
    set_autowrap(b);
  } else if (key == "fit_content") {
    bool b;
    if (!json_bool(v, b)) return false;
    set_fit_content(b);
  } else {
    return Control::set_property(key, v);
  }
  return true;
}

void Label::describe(Json& out) const {
  Control::describe(out);
  out["text"] = text_;
  describe_text_style(style_, out);
}

}  // namespace eng
