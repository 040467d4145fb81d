// Buttons react to the mouse stream only (real, or emulated from a touch),
// so one physical press acts once. A press is a click only when released
// inside; a scroll that starts meanwhile cancels it.
#pragma once

#include <string>

#include "engine/core/canvas.h"
#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/ui/scroll_container.h"

namespace eng {

class BaseButton : public Control, public PressCancelable {
 public:
  BaseButton();
  bool disabled() const { return disabled_; }
  void set_disabled(bool d);
  // Held down by the pointer right now (and the pointer is over it).
  bool is_pressed_down() const { return held_ && inside_; }
  bool is_held() const { return held_; }

  enum class DrawState : uint8_t { normal, hover, pressed, disabled };
  DrawState draw_state() const;

  void gui_input(const InputEvent& e) override;
  void cancel_press() override;
  void focus_changed(bool) override {}

  // A window calls this when it shows an action button, or gives one that
  // stays on screen a new action (检查 becoming 卖出 in the same spot): for
  // `seconds` of the tree's time a press on it does nothing but is taken, so
  // the second tap of a quick double tap can neither act here nor fall
  // through to what lies behind.
  static constexpr double kFreshSeconds = 0.3;
  void hold_taps(double seconds = kFreshSeconds);
  bool is_holding_taps() const;

  Signal<> button_down;
  Signal<> button_up;
  Signal<> pressed;  // a click

  bool set_property(std::string_view key, const Json& value) override;

 private:
  bool held_ = false, inside_ = false;
  bool disabled_ = false;
  double taps_from_ = 0;  // tree time
};

class Button : public BaseButton {
 public:
  Button();
  explicit Button(std::string text) : Button() { set_text(std::move(text)); }
  const char* type_name() const override { return "Button"; }

  const std::string& text() const { return text_; }
  void set_text(std::string t);
  int font_size() const { return text_style_.size; }
  void set_font_size(int s);
  TextStyle& text_style() { return text_style_; }
  const TextStyle& text_style() const { return text_style_; }

  // Styles per state; an empty focus style (nothing visible) means no frame.
  StyleBox style_normal, style_hover, style_pressed, style_disabled, style_focus;
  Color color_normal{1, 1, 1, 1}, color_hover{1, 1, 1, 1}, color_pressed{1, 1, 1, 1},
      color_disabled{1, 1, 1, 0.45f};
  // Sets normal, and derives hover (lighter) and pressed (darker) from it.
  void set_flat_style(const StyleBox& normal, float hover_lighten = 0.12f,
                      float pressed_darken = 0.2f);
  // The same look in every state (disabled shows only dimmer text).
  void set_style_all(const StyleBox& s);
  HAlign h_align = HAlign::center;
  bool clip_text = false;

  const StyleBox& current_style() const;
  Color current_text_color() const;

  Vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  std::string text_;
  TextStyle text_style_;
};

// A picture face fitted keep-aspect-centred, no frame; tint it with
// modulate / self-modulate. Optional pictures per state.
class TextureButton : public BaseButton {
 public:
  TextureButton();
  const char* type_name() const override { return "TextureButton"; }
  void set_texture(TextureRef t) {
    normal_ = std::move(t);
    queue_redraw();
  }
  void set_texture_path(std::string_view path);
  const TextureRef& texture() const { return normal_; }
  TextureRef texture_pressed, texture_hover, texture_disabled;
  bool flip_h = false;
  Filter filter = Filter::linear;
  bool ignore_texture_size = true;
  Rect2 drawn_rect() const;
  Vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 private:
  const TextureRef& face() const;
  TextureRef normal_;
};

bool json_press_styles(const Json& v, Button& b);

}  // namespace eng
