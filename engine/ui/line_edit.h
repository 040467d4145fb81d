// Single-line text entry with IME composition. Committed text arrives as
// InputType::text, the composition in progress as InputType::text_editing;
// the composition is shown but never counted or cut by the length limit,
// which applies in code points to what is committed.
#pragma once

#include <string>

#include "engine/core/canvas.h"
#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"

namespace eng {

// Set by the platform layer (SDL_StartTextInput + SDL_SetTextInputRect /
// SDL_StopTextInput), so the UI needs no SDL: called with true and the
// entry's screen rect when an entry gains focus, false when it loses it.
using TextInputHook = void (*)(bool active, Rect2 screen_rect);
void set_text_input_hook(TextInputHook hook);
TextInputHook text_input_hook();

class LineEdit : public Control {
 public:
  LineEdit();
  ~LineEdit() override;
  const char* type_name() const override { return "LineEdit"; }

  const std::string& text() const { return text_; }
  // No text_changed; cut to the length limit.
  void set_text(std::string t);
  void clear();
  const std::string& placeholder() const { return placeholder_; }
  void set_placeholder(std::string p) {
    placeholder_ = std::move(p);
    queue_redraw();
  }
  // In code points; 0 = no limit.
  size_t max_length() const { return max_length_; }
  void set_max_length(size_t n);
  size_t length() const;  // code points

  HAlign alignment = HAlign::left;
  bool editable = true;
  bool secret = false;  // shows one dot per character
  // Characters the font cannot draw never enter the text; chars_dropped
  // tells how many a commit lost (after text_changed).
  bool drop_undrawable = false;

  void select_all();
  void deselect();
  bool has_selection() const { return sel_from_ != sel_to_; }
  std::string selected_text() const;
  size_t caret() const { return caret_; }  // code points
  void set_caret(size_t cp);
  const std::string& composition() const { return composition_; }

  TextStyle text_style;
  Color placeholder_color{1, 1, 1, 0.4f};
  Color selection_color{0.3f, 0.55f, 1, 0.45f};
  Color caret_color{1, 1, 1, 0.9f};
  StyleBox style_normal, style_focus;
  void set_font_size(int s);

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;
  Signal<> focus_exited;
  Signal<size_t> chars_dropped;

  Vec2 content_minimum_size() const override;
  void gui_input(const InputEvent& e) override;
  // Presses inside this control do not end the entry: a modal dialog keeps
  // the keyboard with its input wherever on the dialog the finger lands.
  void keep_focus_within(Control* area) {
    keep_within_ = area ? area->weak<Control>() : Weak<Control>();
  }
  bool input(const InputEvent& e) override;
  void focus_changed(bool focused) override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 protected:
  void on_exit() override;

 private:
  std::string shown_text() const;
  void insert(std::string_view committed);
  void erase_range(size_t from, size_t to);
  bool delete_selection();
  size_t caret_from_x(float local_x) const;
  float text_x(float text_width) const;
  const StyleBox& current_style() const;
  std::string text_;
  std::string placeholder_;
  std::string composition_;
  size_t max_length_ = 0;
  size_t caret_ = 0, sel_from_ = 0, sel_to_ = 0;
  float scroll_x_ = 0;
  bool input_active_ = false;
  Weak<Control> keep_within_;
};

}  // namespace eng
