// Text measurement and wrapping. The SDL backend installs metrics from the
// real font; without it an estimate keeps layout code working in tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class HAlign : uint8_t { left, center, right };
enum class VAlign : uint8_t { top, center, bottom };

struct TextStyle {
  int size = 20;
  Color color{1, 1, 1, 1};
  int outline = 0;  // pixels, drawn under the fill
  Color outline_color{0, 0, 0, 1};
  Vec2 shadow_offset{0, 0};
  Color shadow_color{0, 0, 0, 0};  // alpha 0 = no shadow
  int line_spacing = 0;
  bool operator==(const TextStyle&) const = default;
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Size of one line of text without outline.
  virtual Vec2 measure_line(std::string_view utf8, int size) = 0;
  virtual float line_height(int size) = 0;
  virtual float ascent(int size) = 0;
  // Whether the font has a glyph for the code point (the estimate draws all).
  virtual bool can_draw(char32_t) { return true; }
};

// The metrics in use (never null).
FontMetrics& font_metrics();
void set_font_metrics(std::unique_ptr<FontMetrics> metrics);

// Breaks at explicit '\n', and at the label width between CJK characters or
// at spaces between words. width <= 0 means no wrapping.
std::vector<std::string> wrap_text(std::string_view utf8, int size, float width);
// The text without the characters the font cannot draw (an emoji would show
// as a box). What only shapes a dropped character goes with it: a joiner,
// variation selectors, tags. `dropped` counts the characters taken out,
// not those marks. Invalid bytes are dropped as well.
std::string drawable_only(std::string_view utf8, size_t* dropped = nullptr);
// Size of a block of wrapped lines, outline included.
Vec2 measure_text(std::string_view utf8, const TextStyle& style, float wrap_width = 0);

}  // namespace eng
