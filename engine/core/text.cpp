#include "engine/core/text.h"

#include <algorithm>

namespace eng {
namespace {

// Decodes one code point at s[i], advancing i; malformed bytes count as one
// replacement character so wrapping never stalls on bad input.
char32_t next_code_point(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Characters that must not begin a line: they stick to what precedes them.
bool is_closing(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'、':
    case U'；':
    case U'：':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'》':
    case U'〉':
    case U'…':
    case U'—':
    case U'·':
    case U'～':
    case U'%':
    case U'‰':
    case U'％':
    case U'”':
    case U'’':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
      return true;
    default:
      return false;
  }
}

// Characters that must not end a line: they stick to what follows.
bool is_opening(char32_t c) {
  switch (c) {
    case U'（':
    case U'「':
    case U'『':
    case U'【':
    case U'《':
    case U'〈':
    case U'“':
    case U'‘':
    case U'(':
    case U'[':
      return true;
    default:
      return false;
  }
}

class EstimateMetrics : public FontMetrics {
 public:
  Vec2 measure_line(std::string_view utf8, int size) override {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) {
      char32_t c = next_code_point(utf8, i);
      w += is_wide(c) ? static_cast<float>(size) : 0.55f * size;
    }
    return {w, line_height(size)};
  }
  float line_height(int size) override { return 1.45f * size; }
  float ascent(int size) override { return 1.16f * size; }
};

std::unique_ptr<FontMetrics>& metrics_slot() {
  static std::unique_ptr<FontMetrics> m = std::make_unique<EstimateMetrics>();
  return m;
}

// A piece that is never split unless it alone is wider than the line.
struct Segment {
  std::string text;
  std::string spaces_before;
};

std::vector<Segment> segment(std::string_view para) {
  std::vector<Segment> out;
  std::string pending_spaces;
  bool glue_next = false;  // previous char was opening punctuation
  bool in_word = false;    // current segment is a run of narrow letters
  for (size_t i = 0; i < para.size();) {
    size_t start = i;
    char32_t c = next_code_point(para, i);
    std::string_view bytes = para.substr(start, i - start);
    if (c == ' ' || c == '\t') {
      pending_spaces += bytes;
      in_word = false;
      continue;
    }
    bool wide = is_wide(c);
    bool attach = !out.empty() && pending_spaces.empty() &&
                  (glue_next || is_closing(c) || (in_word && !wide));
    if (attach) {
      out.back().text += bytes;
    } else {
      out.push_back({std::string(bytes), std::move(pending_spaces)});
      pending_spaces.clear();
    }
    glue_next = is_opening(c);
    in_word = !wide && !is_closing(c);
  }
  return out;
}

float width_of(std::string_view s, int size) { return font_metrics().measure_line(s, size).x; }

void wrap_paragraph(std::string_view para, int size, float width, std::vector<std::string>& lines) {
  constexpr float kSlack = 0.01f;
  std::string line;
  auto flush = [&] {
    lines.push_back(std::move(line));
    line.clear();
  };
  bool first = true;
  for (Segment& seg : segment(para)) {
    // Leading spaces of a paragraph are kept (indents); at a break they go.
    std::string candidate = line.empty() && !first ? seg.text : line + seg.spaces_before + seg.text;
    first = false;
    if (width_of(candidate, size) <= width + kSlack) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) flush();
    if (width_of(seg.text, size) <= width + kSlack) {
      line = seg.text;
      continue;
    }
    // A single piece wider than the line: break it between characters.
    std::string_view t = seg.text;
    for (size_t i = 0; i < t.size();) {
      size_t start = i;
      next_code_point(t, i);
      std::string next = line + std::string(t.substr(start, i - start));
      if (!line.empty() && width_of(next, size) > width + kSlack) {
        flush();
        line = std::string(t.substr(start, i - start));
      } else {
        line = std::move(next);
      }
    }
  }
  if (!line.empty() || lines.empty()) flush();
}

}  // namespace

FontMetrics& font_metrics() { return *metrics_slot(); }

void set_font_metrics(std::unique_ptr<FontMetrics> metrics) {
  metrics_slot() = metrics ? std::move(metrics) : std::make_unique<EstimateMetrics>();
}

namespace {
// Marks that only change how the character before them looks.
bool is_mark_of_previous(char32_t cp) {
  return cp == 0x200D || cp == 0x20E3 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF);
}
}  // namespace

std::string drawable_only(std::string_view utf8, size_t* dropped) {
  std::string out;
  out.reserve(utf8.size());
  size_t gone = 0;
  bool last_dropped = false;
  FontMetrics& m = font_metrics();
  for (size_t i = 0; i < utf8.size();) {
    size_t at = i;
    char32_t cp = next_code_point(utf8, i);
    bool mark = is_mark_of_previous(cp);
    if (mark && last_dropped) continue;
    if (cp == 0xFFFD || !m.can_draw(cp)) {
      if (!mark) ++gone;
      last_dropped = true;
      continue;
    }
    last_dropped = false;
    out.append(utf8.substr(at, i - at));
  }
  if (dropped) *dropped = gone;
  return out;
}

std::vector<std::string> wrap_text(std::string_view utf8, int size, float width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = utf8.find('\n', start);
    std::string_view para = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (width <= 0) {
      lines.emplace_back(para);
    } else {
      size_t before = lines.size();
      wrap_paragraph(para, size, width, lines);
      if (lines.size() == before) lines.emplace_back();
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// The block is the widest line plus the outline on both sides, by the line
// count times the line height (plus spacing between lines) plus the outline
// above and below. Shadows are not included: they may fall outside. Empty
// text still has one line's height so labels keep their place.
Vec2 measure_text(std::string_view utf8, const TextStyle& style, float wrap_width) {
  FontMetrics& m = font_metrics();
  std::vector<std::string> lines = wrap_text(utf8, style.size, wrap_width);
  float w = 0;
  for (const std::string& l : lines)
    if (!l.empty()) w = std::max(w, m.measure_line(l, style.size).x);
  float n = static_cast<float>(lines.size());
  float h = n * m.line_height(style.size) + (n - 1) * static_cast<float>(style.line_spacing);
  float o = 2.0f * static_cast<float>(std::max(style.outline, 0));
  return {w + o, h + o};
}

}  // namespace eng
