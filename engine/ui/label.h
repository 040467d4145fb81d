// Text in a box: style (size, colour, outline, shadow), alignment inside
// the box, autowrap at the box width feeding the minimum height, and a
// "fit content" mode that keeps the box at the text's natural size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/text.h"

namespace eng {

class Label : public Control {
 public:
  Label();
  explicit Label(std::string text);
  const char* type_name() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void set_text(std::string text);

  const TextStyle& text_style() const { return style_; }
  void set_text_style(const TextStyle& s);
  void set_font_size(int size);
  void set_font_color(Color c);
  void set_outline(int pixels, Color color);
  void set_shadow(Vec2 offset, Color color);

  HAlign h_align() const { return h_align_; }
  void set_h_align(HAlign a) {
    h_align_ = a;
    queue_redraw();
  }
  VAlign v_align() const { return v_align_; }
  void set_v_align(VAlign a) {
    v_align_ = a;
    queue_redraw();
  }

  // Wraps at the width (between CJK characters, at spaces and at '\n');
  // the minimum width is then the custom one and the height follows.
  bool autowrap() const { return autowrap_; }
  void set_autowrap(bool on);
  // Keeps size == natural text size whenever text or style change.
  bool fit_content() const { return fit_content_; }
  void set_fit_content(bool on);
  // The text's own size (widest line by line count, outline included).
  Vec2 natural_size() const;
  // Lines as drawn at the current width.
  std::vector<std::string> lines() const;

  Vec2 content_minimum_size() const override;
  void resized() override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  void text_changed();
  float wrap_width() const;
  std::string text_;
  TextStyle style_;
  HAlign h_align_ = HAlign::left;
  VAlign v_align_ = VAlign::top;
  bool autowrap_ = false;
  bool fit_content_ = false;
  // Measuring wraps the text: keep the last answer per width (and per
  // metrics, which the platform installs once at start-up).
  mutable float cached_width_ = -1;
  mutable Vec2 cached_size_;
  mutable const FontMetrics* cached_metrics_ = nullptr;
  // What draw() needs, rebuilt only when text, style or width change.
  struct Line {
    std::string text;
    float width;
  };
  mutable std::vector<Line> lines_;
  mutable float lines_width_ = -1;
  mutable const FontMetrics* lines_metrics_ = nullptr;
  Vec2 last_min_{-1, -1};
};

}  // namespace eng
