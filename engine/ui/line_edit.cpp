/*
 * Runs a one-line text field with typed and composed text, caret, selection and scrolling. Caret
 * and selection are counted in code points and turned into byte offsets just before a string is
 * cut. Events reach gui_input(), which edits through insert() or erase_range(); both end with the
 * selection collapsed at the caret. draw() settles scroll_x_, and text_x() reads it for drawing
 * and clicks alike, so a click matches what was last drawn. input_active_ records that the
 * keyboard hook was switched on, so that losing focus, leaving the tree and destruction switch it
 * off once between them.
 */
#include "engine/ui/line_edit.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/text.h"
#include "engine/core/tree.h"
#include "engine/ui/style.h"

namespace eng {

namespace {
TextInputHook g_hook = nullptr;
constexpr const char* kDot = "\xE2\x97\x8F";  // ●
}  // namespace

void set_text_input_hook(TextInputHook hook) { g_hook = hook; }
TextInputHook text_input_hook() { return g_hook; }

LineEdit::LineEdit() {
  set_focus_mode(FocusMode::all);
  text_style.size = 22;
  style_normal.fill = {0.08f, 0.08f, 0.1f, 0.9f};
  style_normal.border_color = {1, 1, 1, 0.25f};
  style_normal.set_border(2);
  style_normal.set_radius(8);
  style_normal.margin_left = style_normal.margin_right = 12;
  style_normal.margin_top = style_normal.margin_bottom = 6;
  style_focus = style_normal;
  style_focus.border_color = {1, 0.82f, 0.35f, 1};
}

// An entry destroyed while it holds the keyboard still has to release it. on_exit() and focus loss
// clear input_active_, so after either of them nothing is sent here.
LineEdit::~LineEdit() {
  if (input_active_ && g_hook) g_hook(false, {});
}

void LineEdit::on_exit() {
  // Leaving the tree drops the keyboard with the focus.
  if (input_active_) {
    input_active_ = false;
    set_process_input(false);
    composition_.clear();
    if (g_hook) g_hook(false, {});
  }
}

size_t LineEdit::length() const { return utf8::length(text_); }

void LineEdit::set_text(std::string t) {
  queue_redraw();
  // The limit is in code points, not bytes: with a limit of 3, "héllo" becomes "hél", which is 4
  // bytes.
  if (max_length_ > 0 && utf8::length(t) > max_length_)
    t = std::string(utf8::prefix(t, max_length_));
  text_ = std::move(t);
  caret_ = std::min(caret_, length());
  deselect();
}

void LineEdit::clear() {
  bool had = !text_.empty();
  text_.clear();
  caret_ = 0;
  deselect();
  if (had) text_changed.emit(text_);
}

void LineEdit::set_max_length(size_t n) {
  queue_redraw();
  max_length_ = n;
  if (n > 0 && length() > n) set_text(text_);
}

void LineEdit::select_all() {
  sel_from_ = 0;
  sel_to_ = length();
  caret_ = sel_to_;
}

// No selection means both ends sit on the caret, so callers move caret_ first and call this after.
void LineEdit::deselect() { sel_from_ = sel_to_ = caret_; }

std::string LineEdit::selected_text() const {
  size_t a = utf8::offset(text_, std::min(sel_from_, sel_to_));
  size_t b = utf8::offset(text_, std::max(sel_from_, sel_to_));
  return text_.substr(a, b - a);
}

void LineEdit::set_caret(size_t cp) {
  queue_redraw();
  caret_ = std::min(cp, length());
  deselect();
}

void LineEdit::set_font_size(int s) {
  queue_redraw();
  text_style.size = std::max(1, s);
  minimum_size_changed();
}

// Needs from <= to: the byte count b - a is unsigned and would wrap. In "añb" the range 1 to 2 is
// bytes 1 to 3, so the whole ñ goes. Emits nothing; the callers compare the text before and after.
void LineEdit::erase_range(size_t from, size_t to) {
  size_t a = utf8::offset(text_, from), b = utf8::offset(text_, to);
  text_.erase(a, b - a);
  caret_ = from;
  deselect();
}

bool LineEdit::delete_selection() {
  if (!has_selection()) return false;
  erase_range(std::min(sel_from_, sel_to_), std::max(sel_from_, sel_to_));
  return true;
}

void LineEdit::insert(std::string_view committed) {
  std::string kept;
  size_t dropped = 0;
  if (drop_undrawable) {
    kept = drawable_only(committed, &dropped);
    committed = kept;
    // Nothing left: the text and its selection stay as they were.
    if (committed.empty()) {
      if (dropped > 0) chars_dropped.emit(dropped);
      return;
    }
  }
  std::string before = text_;
  delete_selection();
  std::string_view add = committed;
  if (max_length_ > 0) {
    // Room is counted after the selection is gone: with a limit of 5 and three of five characters
    // selected, 2 remain and 3 fit. The comparison keeps the unsigned subtraction from wrapping.
    size_t room = max_length_ > length() ? max_length_ - length() : 0;
    add = utf8::prefix(add, room);
  }
  size_t at = utf8::offset(text_, caret_);
  text_.insert(at, add);
  caret_ += utf8::length(add);
  deselect();
  // A text_changed handler may destroy this entry, so the weak reference is checked before
  // chars_dropped is touched.
  auto self = weak<LineEdit>();
  if (text_ != before) text_changed.emit(text_);
  if (dropped > 0 && self) chars_dropped.emit(dropped);
}

// Secret text has one three-byte dot per code point. Code point positions therefore fit both
// strings, but byte offsets must be taken from the shown one.
std::string LineEdit::shown_text() const {
  if (!secret) return text_;
  std::string s;
  for (size_t i = 0, n = length(); i < n; ++i) s += kDot;
  return s;
}

const StyleBox& LineEdit::current_style() const { return has_focus() ? style_focus : style_normal; }

// Left edge of the text in local coordinates. Alignment counts only while the text fits: a box 200
// wide with margins of 12 has room for 176, so a text of 100 starts at 50 when centred or 88 when
// right-aligned. Wider text starts at the margin less the scroll.
float LineEdit::text_x(float text_width) const {
  const StyleBox& st = current_style();
  float inner = size().x - st.margin_left - st.margin_right;
  if (text_width > inner) return st.margin_left - scroll_x_;
  if (alignment == HAlign::center) return st.margin_left + std::floor((inner - text_width) * 0.5f);
  if (alignment == HAlign::right) return st.margin_left + inner - text_width;
  return st.margin_left;
}

// Picks the gap nearest to the point by comparing it with the middle of each character. With
// characters 10 wide starting at 12, x = 16 gives 0 and x = 18 gives 1; past the last middle gives
// the end.
size_t LineEdit::caret_from_x(float local_x) const {
  std::string shown = shown_text();
  FontMetrics& fm = font_metrics();
  float x0 = text_x(fm.measure_line(shown, text_style.size).x);
  size_t n = utf8::length(shown);
  float prev = 0;
  for (size_t i = 1; i <= n; ++i) {
    float w = fm.measure_line(utf8::prefix(shown, i), text_style.size).x;
    if (local_x < x0 + (prev + w) * 0.5f) return i - 1;
    prev = w;
  }
  return n;
}

Vec2 LineEdit::content_minimum_size() const {
  const StyleBox& st = style_normal;
  float h = font_metrics().line_height(text_style.size);
  // The width leaves out the text, since longer text scrolls, so edits do not alter the minimum
  // size.
  return {st.margin_left + st.margin_right + 16, h + st.margin_top + st.margin_bottom};
}

void LineEdit::focus_changed(bool focused) {
  if (focused) {
    input_active_ = true;
    set_process_input(true);  // to notice presses elsewhere
    if (g_hook) g_hook(true, global_rect());
  } else {
    composition_.clear();
    deselect();
    set_process_input(false);
    // on_exit() may already have switched the keyboard off. focus_exited is emitted either way,
    // and last, when the state is reset.
    if (input_active_) {
      input_active_ = false;
      if (g_hook) g_hook(false, {});
    }
    focus_exited.emit();
  }
}

bool LineEdit::input(const InputEvent& e) {
  // A press anywhere else ends the entry (and hides a phone's keyboard).
  if (has_focus() && e.type == InputType::mouse_button && e.pressed) {
    Vec2 local = to_local(e.global_position);
    // A destroyed or hidden area no longer protects the focus. The point is converted separately
    // for each control, as each has its own local space.
    Control* keep = keep_within_.get();
    bool kept =
        keep && keep->is_visible_in_tree() && keep->has_point(keep->to_local(e.global_position));
    if (!has_point(local) && !kept) release_focus();
  }
  return false;
}

void LineEdit::gui_input(const InputEvent& e) {
  if (e.is_touch()) return;
  if (e.type == InputType::mouse_button && e.button == MouseButton::left && e.pressed) {
    if (!has_focus() && focus_mode() != FocusMode::none) grab_focus();
    // During composition the caret stays put: the composition is drawn there and will be committed
    // there.
    if (composition_.empty()) set_caret(caret_from_x(e.position.x));
    accept_event();
    return;
  }
  if (!has_focus() || !editable) return;
  if (e.type == InputType::text_editing) {
    composition_ = e.text;
    accept_event();
    return;
  }
  if (e.type == InputType::text) {
    composition_.clear();
    insert(e.text);
    accept_event();
    return;
  }
  if (e.type != InputType::key || !e.pressed) return;
  // While composing, the IME owns the keys (Enter picks a candidate).
  if (!composition_.empty()) {
    if (e.key != Key::escape) accept_event();
    return;
  }
  size_t n = length();
  std::string before = text_;
  switch (e.key) {
    case Key::backspace:
      if (!delete_selection() && caret_ > 0) erase_range(caret_ - 1, caret_);
      break;
    case Key::del:
      if (!delete_selection() && caret_ < n) erase_range(caret_, caret_ + 1);
      break;
    case Key::left:
      // With a selection, Left and Right go to its edge instead of stepping: 1 to 4 selected gives
      // 1 or 4. Without one, Left must test for 0 because caret_ is unsigned, while set_caret()
      // caps Right at the end.
      set_caret(has_selection() ? std::min(sel_from_, sel_to_) : (caret_ > 0 ? caret_ - 1 : 0));
      break;
    case Key::right:
      set_caret(has_selection() ? std::max(sel_from_, sel_to_) : caret_ + 1);
      break;
    case Key::home:
      set_caret(0);
      break;
    case Key::end:
      set_caret(n);
      break;
    case Key::a:
      if (!e.ctrl) return;
      select_all();
      break;
    case Key::enter: {
      accept_event();
      // The handler gets a copy, so clearing the entry inside it does not change the string it was
      // given.
      std::string t = text_;
      text_submitted.emit(t);
      return;
    }
    default:
      return;  // Escape and the rest go on (a dialog may want them)
  }
  accept_event();
  if (text_ != before) text_changed.emit(text_);
}

void LineEdit::draw(Canvas& canvas) {
  const StyleBox& st = current_style();
  canvas.draw_style_box(local_rect(), st);
  FontMetrics& fm = font_metrics();
  int fs = text_style.size;
  float lh = fm.line_height(fs);
  float y = std::round((size().y - lh) * 0.5f);
  Rect2 inner{st.margin_left, 0, std::max(0.f, size().x - st.margin_left - st.margin_right),
              size().y};
  std::string shown = shown_text();
  bool focused = has_focus();
  if (shown.empty() && composition_.empty()) {
    if (!placeholder_.empty()) {
      TextStyle ps = text_style;
      ps.color = placeholder_color;
      float w = fm.measure_line(placeholder_, fs).x;
      canvas.push_clip(inner);
      canvas.draw_text(placeholder_, {std::round(text_x(w)), y}, ps);
      canvas.pop_clip();
    }
    if (focused) {
      float cx = std::round(text_x(0));
      canvas.draw_rect({cx, y + lh * 0.1f, 2, lh * 0.8f}, caret_color);
    }
    return;
  }
  // The composition sits at the caret, underlined, until it is committed.
  size_t cut = utf8::offset(shown, caret_);
  std::string before = shown.substr(0, cut), after = shown.substr(cut);
  float wb = fm.measure_line(before, fs).x;
  float wc = composition_.empty() ? 0 : fm.measure_line(composition_, fs).x;
  float wa = fm.measure_line(after, fs).x;
  float total = wb + wc + wa;
  // Keep the caret in view when the text is wider than the box.
  float caret_at = wb + wc;
  if (total > inner.size.x) {
    // The 2 is the caret's own width. With 100 visible and 150 of text, a caret at 150 scrolls to
    // 52, which is also the upper limit of the clamp; that limit pulls the text back after
    // deletions, leaving no gap at the right.
    if (caret_at - scroll_x_ > inner.size.x - 2) scroll_x_ = caret_at - inner.size.x + 2;
    if (caret_at - scroll_x_ < 0) scroll_x_ = caret_at;
    scroll_x_ = std::clamp(scroll_x_, 0.f, total - inner.size.x + 2);
  } else {
    scroll_x_ = 0;
  }
  float x = std::round(text_x(total));
  canvas.push_clip(inner);
  if (has_selection()) {
    float a = fm.measure_line(utf8::prefix(shown, std::min(sel_from_, sel_to_)), fs).x;
    float b = fm.measure_line(utf8::prefix(shown, std::max(sel_from_, sel_to_)), fs).x;
    canvas.draw_rect({x + a, y, b - a, lh}, selection_color);
  }
  if (!before.empty()) canvas.draw_text(before, {x, y}, text_style);
  if (!composition_.empty()) {
    canvas.draw_text(composition_, {x + wb, y}, text_style);
    canvas.draw_rect({x + wb, y + lh - 3, wc, 2}, text_style.color);
  }
  if (!after.empty()) canvas.draw_text(after, {x + wb + wc, y}, text_style);
  if (focused) canvas.draw_rect({x + caret_at, y + lh * 0.1f, 2, lh * 0.8f}, caret_color);
  canvas.pop_clip();
}

bool LineEdit::set_property(std::string_view key, const Json& v) {
  std::string s;
  if (key == "text") {
    if (!json_string(v, s)) return false;
    set_text(std::move(s));
  } else if (key == "placeholder") {
    if (!json_string(v, s)) return false;
    set_placeholder(std::move(s));
  } else if (key == "max_length") {
    int n;
    if (!json_int(v, n) || n < 0) return false;
    set_max_length(static_cast<size_t>(n));
  } else if (key == "alignment" || key == "h_align") {
    return json_halign(v, alignment);
  } else if (key == "editable") {
    return json_bool(v, editable);
  } else if (key == "secret") {
    return json_bool(v, secret);
  } else if (key == "font_size") {
    int n;
    if (!json_int(v, n)) return false;
    set_font_size(n);
  } else if (key == "font_color") {
    return json_color(v, text_style.color);
  } else if (key == "placeholder_color") {
    return json_color(v, placeholder_color);
  } else if (key == "style") {
    if (!json_style_box(v, style_normal)) return false;
    // Only style_normal enters the minimum size, so style_focus below needs no such call.
    minimum_size_changed();
  } else if (key == "style_focus") {
    return json_style_box(v, style_focus);
  } else {
    return Control::set_property(key, v);
  }
  return true;
}

void LineEdit::describe(Json& out) const {
  Control::describe(out);
  out["text"] = secret ? shown_text() : text_;
  if (!placeholder_.empty()) out["placeholder"] = placeholder_;
}

}  // namespace eng
