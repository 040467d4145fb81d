/*
 * Turns mouse and key events into button signals and picks a look from the resulting state.
 * gui_input() tracks a press in held_ and inside_ until release; draw_state() folds these with
 * hover and the disabled flag into one state, from which Button picks style and text colour and
 * TextureButton picks a picture. A completed click emits button_down, button_up and then pressed,
 * while a cancelled press ends with button_up alone. hold_taps() blocks new presses until a set
 * moment on the scene tree's clock.
 */
#include "engine/ui/button.h"

#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/style.h"

namespace eng {

// ---------------------------------------------------------------- BaseButton

BaseButton::BaseButton() { set_focus_mode(FocusMode::click); }

void BaseButton::set_disabled(bool d) {
  queue_redraw();
  if (d == disabled_) return;
  disabled_ = d;
  // The flag is set before the press is cancelled, so button_up handlers already see a disabled
  // button.
  if (d && held_) cancel_press();
}

// Order matters: disabled beats everything, then a press with the pointer still inside. A held
// button whose pointer has slid off looks normal, not hovered, to show that letting go there will
// not click.
BaseButton::DrawState BaseButton::draw_state() const {
  if (disabled_) return DrawState::disabled;
  if (held_ && inside_) return DrawState::pressed;
  if (is_hovered() && !held_) return DrawState::hover;
  return DrawState::normal;
}

void BaseButton::cancel_press() {
  if (!held_) return;
  // State is cleared before the signal, so a handler that calls back in finds no press and cannot
  // emit button_up twice.
  held_ = inside_ = false;
  button_up.emit();
}

// Drops any press in progress and ignores new ones for the given time. Outside a tree there is no
// clock, so only the cancelling takes effect.
void BaseButton::hold_taps(double seconds) {
  cancel_press();
  if (SceneTree* t = tree()) taps_from_ = t->time() + seconds;
}

bool BaseButton::is_holding_taps() const {
  const SceneTree* t = tree();
  return t && t->time() < taps_from_;
}

void BaseButton::gui_input(const InputEvent& e) {
  // The touch twin of a press is ignored; the mouse one acts.
  if (e.is_touch()) return;
  if (e.type == InputType::key) {
    // Enter acts at once on key down: it emits pressed without button_down or button_up and leaves
    // held_ alone.
    if (e.pressed && e.key == Key::enter && has_focus() && !disabled_ && !is_holding_taps()) {
      accept_event();
      pressed.emit();
    }
    return;
  }
  if (e.type == InputType::mouse_button && e.button == MouseButton::left) {
    if (e.pressed) {
      if (disabled_) return;
      if (is_holding_taps()) {
        // The press is consumed even though it does nothing, and since held_ stays false the
        // matching release is ignored too.
        accept_event();
        return;
      }
      held_ = inside_ = true;
      // Emitted after both flags are set, so handlers see the pressed state.
      button_down.emit();
    } else if (held_) {
      // Not a click if it was hidden meanwhile (a closing window).
      bool click = has_point(e.position) && !disabled_ && is_visible_in_tree();
      held_ = inside_ = false;
      // A handler may free the button: nothing touches it after emitting.
      auto self = weak<BaseButton>();
      button_up.emit();
      // The weak reference turns null if a button_up handler freed the button, and then pressed is
      // not emitted.
      if (click && self) pressed.emit();
    }
    return;
  }
  // Sliding off and back on during a press switches the pressed look off and on; the click itself
  // is decided by the release position.
  if (e.type == InputType::mouse_motion && held_) inside_ = has_point(e.position);
}

bool BaseButton::set_property(std::string_view key, const Json& v) {
  if (key == "disabled") {
    bool b;
    if (!json_bool(v, b)) return false;
    set_disabled(b);
    return true;
  }
  return Control::set_property(key, v);
}

// -------------------------------------------------------------------- Button

namespace {
StyleBox default_button_style() {
  StyleBox s;
  s.fill = {0.24f, 0.26f, 0.3f, 1};
  s.set_radius(8);
  s.margin_left = s.margin_right = 12;
  s.margin_top = s.margin_bottom = 6;
  return s;
}
// Takes the style by value, so the caller's copy is unchanged; fill and border shift together and
// everything else, margins included, stays equal.
StyleBox lighter(StyleBox s, float amount) {
  s.fill = s.fill.lightened(amount);
  s.border_color = s.border_color.lightened(amount);
  return s;
}
StyleBox darker(StyleBox s, float amount) {
  s.fill = s.fill.darkened(amount);
  s.border_color = s.border_color.darkened(amount);
  return s;
}
}  // namespace

Button::Button() {
  set_flat_style(default_button_style());
  // Must follow set_flat_style(), which overwrites the disabled style with the plain one. The
  // fill's alpha drops from 1 to 0.6.
  style_disabled = style_normal;
  style_disabled.fill = style_disabled.fill.with_alpha(style_disabled.fill.a * 0.6f);
  text_style_.size = 22;
}

void Button::set_text(std::string t) {
  queue_redraw();
  if (t == text_) return;
  text_ = std::move(t);
  // The text's measure feeds content_minimum_size(), so a changed text needs a layout pass as well
  // as the redraw.
  minimum_size_changed();
}

void Button::set_font_size(int s) {
  queue_redraw();
  if (s == text_style_.size) return;
  text_style_.size = std::max(1, s);
  minimum_size_changed();
}

// Derives the whole set from one style and overwrites earlier hover, pressed and disabled styles,
// so individual changes to those must come afterwards. The focus style is not touched.
void Button::set_flat_style(const StyleBox& normal, float hover_lighten, float pressed_darken) {
  queue_redraw();
  style_normal = normal;
  style_hover = lighter(normal, hover_lighten);
  style_pressed = darker(normal, pressed_darken);
  style_disabled = normal;
  minimum_size_changed();
}

void Button::set_style_all(const StyleBox& s) {
  queue_redraw();
  style_normal = style_hover = style_pressed = style_disabled = s;
  minimum_size_changed();
}

const StyleBox& Button::current_style() const {
  switch (draw_state()) {
    case DrawState::hover:
      return style_hover;
    case DrawState::pressed:
      return style_pressed;
    case DrawState::disabled:
      return style_disabled;
    default:
      return style_normal;
  }
}

Color Button::current_text_color() const {
  switch (draw_state()) {
    case DrawState::hover:
      return color_hover;
    case DrawState::pressed:
      return color_pressed;
    case DrawState::disabled:
      return color_disabled;
    default:
      return color_normal;
  }
}

Vec2 Button::content_minimum_size() const {
  // Measured with the normal style in every state, so a button does not change size when hovered
  // or pressed. With margins of 12 left and right, text 60 wide needs 84.
  const StyleBox& s = style_normal;
  Vec2 t = text_.empty() ? Vec2{} : measure_text(text_, text_style_);
  return {t.x + s.margin_left + s.margin_right, t.y + s.margin_top + s.margin_bottom};
}

void Button::draw(Canvas& canvas) {
  const StyleBox& st = current_style();
  canvas.draw_style_box(local_rect(), st);
  if (!text_.empty()) {
    TextStyle ts = text_style_;
    // The state colour multiplies the text style's own colour instead of replacing it, so both
    // affect the result.
    ts.color = ts.color * current_text_color();
    Vec2 m = measure_text(text_, ts);
    float inner_l = st.margin_left, inner_r = size().x - st.margin_right;
    float x = inner_l;
    // Centres between the margins, not across the full width: width 200, margins 12 and text 60
    // give (12 + 188 - 60) / 2 = 70. Left alignment keeps x at the left margin.
    if (h_align == HAlign::center)
      x = (inner_l + inner_r - m.x) * 0.5f;
    else if (h_align == HAlign::right)
      x = inner_r - m.x;
    // Vertically the text is centred on the full height; the top and bottom margins count only in
    // the minimum size.
    float y = (size().y - m.y) * 0.5f;
    if (clip_text) canvas.push_clip(local_rect());
    // Rounded to whole units because centring can give a half.
    canvas.draw_text(text_, {std::round(x), std::round(y)}, ts);
    if (clip_text) canvas.pop_clip();
  }
  static const StyleBox kEmpty{};
  // A focus style equal to a default StyleBox means none was set, so nothing extra is drawn.
  // Otherwise it goes on top of the face and the text.
  if (has_focus() && !(style_focus == kEmpty)) canvas.draw_style_box(local_rect(), style_focus);
}

// Changes only the states that are named. Null resets a state to a default StyleBox, which for
// "focus" turns the focus box off; an unknown state name fails.
bool json_press_styles(const Json& v, Button& b) {
  if (!v.is_object()) return false;
  for (auto& [k, x] : v.items()) {
    StyleBox* s = k == "normal"     ? &b.style_normal
                  : k == "hover"    ? &b.style_hover
                  : k == "pressed"  ? &b.style_pressed
                  : k == "disabled" ? &b.style_disabled
                  : k == "focus"    ? &b.style_focus
                                    : nullptr;
    if (!s) return false;
    if (x.is_null()) {
      *s = StyleBox{};
      continue;
    }
    if (!json_style_box(x, *s)) return false;
  }
  // The normal style's margins are part of the minimum size, so it has to be worked out again.
  b.minimum_size_changed();
  return true;
}

bool Button::set_property(std::string_view key, const Json& v) {
  bool handled = false;
  // Parsed into a copy, so a failed value cannot leave the live text style half changed.
  TextStyle ts = text_style_;
  if (json_text_style_key(key, v, ts, handled)) {
    text_style_ = ts;
    minimum_size_changed();
    return true;
  }
  // The key belonged to the text style but its value was bad, so it must not be tried against the
  // keys below.
  if (handled) return false;
  if (key == "text") {
    std::string t;
    if (!json_string(v, t)) return false;
    set_text(std::move(t));
  } else if (key == "style") {
    // One look for normal, hover (lighter) and pressed (darker).
    StyleBox s = style_normal;
    if (!json_style_box(v, s)) return false;
    // Replaces the hover, pressed and disabled looks too, so "styles" has to be applied after
    // "style" for its entries to last.
    set_flat_style(s);
  } else if (key == "styles") {
    return json_press_styles(v, *this);
  } else if (key == "color_normal") {
    return json_color(v, color_normal);
  } else if (key == "color_hover") {
    return json_color(v, color_hover);
  } else if (key == "color_pressed") {
    return json_color(v, color_pressed);
  } else if (key == "color_disabled") {
    return json_color(v, color_disabled);
  } else if (key == "h_align" || key == "alignment") {
    return json_halign(v, h_align);
  } else if (key == "clip_text") {
    return json_bool(v, clip_text);
  } else {
    return BaseButton::set_property(key, v);
  }
  return true;
}

void Button::describe(Json& out) const {
  BaseButton::describe(out);
  out["text"] = text_;
  TextStyle ts = text_style_;
  // Reports the colour as drawn in the current state, using the same product as draw().
  ts.color = ts.color * current_text_color();
  describe_text_style(ts, out);
  if (disabled()) out["disabled"] = true;
}

// ------------------------------------------------------------- TextureButton

TextureButton::TextureButton() = default;

void TextureButton::set_texture_path(std::string_view path) {
  queue_redraw();
  normal_ = load_picture(path);
}

// A state without its own picture falls back to the normal one. The result may still be null, so
// callers check it.
const TextureRef& TextureButton::face() const {
  switch (draw_state()) {
    case DrawState::pressed:
      if (texture_pressed) return texture_pressed;
      break;
    case DrawState::hover:
      if (texture_hover) return texture_hover;
      break;
    case DrawState::disabled:
      if (texture_disabled) return texture_disabled;
      break;
    default:
      break;
  }
  return normal_;
}

Rect2 TextureButton::drawn_rect() const {
  const TextureRef& t = face();
  // Without a usable picture the full rect is returned, which also avoids dividing by a zero side.
  if (!t || t->width() <= 0 || t->height() <= 0) return local_rect();
  Vec2 src = t->size();
  // Fits the picture inside with its aspect kept, then centres it. A 64x32 picture in a 128x128
  // button scales by min(2, 4) = 2 to 128x64, placed at y 32.
  float s = std::min(size().x / src.x, size().y / src.y);
  Vec2 d = src * s;
  return {(size() - d) * 0.5f, d};
}

// Based on the normal picture alone, so a hover or pressed picture of another size does not
// disturb the layout.
Vec2 TextureButton::content_minimum_size() const {
  return ignore_texture_size || !normal_ ? Vec2{} : normal_->size();
}

void TextureButton::draw(Canvas& canvas) {
  const TextureRef& t = face();
  // The empty source rect selects the whole texture.
  if (t) canvas.draw_texture(t, drawn_rect(), {}, {1, 1, 1, 1}, flip_h, false, filter);
}

bool TextureButton::set_property(std::string_view key, const Json& v) {
  std::string p;
  if (key == "texture" || key == "texture_normal") {
    if (!json_string(v, p)) return false;
    set_texture_path(p);
  } else if (key == "texture_pressed") {
    if (!json_string(v, p)) return false;
    texture_pressed = load_picture(p);
  } else if (key == "texture_hover") {
    if (!json_string(v, p)) return false;
    texture_hover = load_picture(p);
  } else if (key == "texture_disabled") {
    if (!json_string(v, p)) return false;
    texture_disabled = load_picture(p);
  } else if (key == "flip_h") {
    return json_bool(v, flip_h);
  } else if (key == "filter") {
    return json_filter(v, filter);
  } else if (key == "ignore_texture_size") {
    return json_bool(v, ignore_texture_size);
  } else {
    return BaseButton::set_property(key, v);
  }
  return true;
}

}  // namespace eng
