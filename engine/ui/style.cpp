/*
 * Reads JSON values into typed UI settings and measures UTF-8 text in code points. The scalar
 * readers check the JSON type first and leave the output alone on a mismatch. The object readers
 * work on a copy that replaces the caller's style only once each field has been accepted. The
 * UTF-8 helpers share one stepping function, so lengths, offsets and prefixes agree even on
 * malformed bytes.
 */
#include "engine/ui/style.h"

namespace eng {

bool json_float(const Json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return true;
}

bool json_int(const Json& v, int& out) {
  if (!v.is_number()) return false;
  // Fractions are rounded rather than cut, with halves going away from zero: 2.6 gives 3 and -2.5
  // gives -3.
  out = static_cast<int>(std::lround(v.get<double>()));
  return true;
}

bool json_bool(const Json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool json_string(const Json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

namespace {
// A number for all four sides, or four numbers.
bool read_sides(const Json& v, float out[4]) {
  if (v.is_number()) {
    out[0] = out[1] = out[2] = out[3] = v.get<float>();
    return true;
  }
  if (!v.is_array() || v.size() != 4) return false;
  // All four are checked before the first is written, so a bad entry leaves no half-filled result.
  for (auto& x : v)
    if (!x.is_number()) return false;
  for (size_t i = 0; i < 4; ++i) out[i] = v[i].get<float>();
  return true;
}
}  // namespace

bool json_style_box(const Json& v, StyleBox& out) {
  if (!v.is_object()) return false;
  // Starts from the caller's style so that fields not named keep their values.
  StyleBox s = out;
  float four[4];
  for (auto& [k, x] : v.items()) {
    bool ok = true;
    if (k == "fill" || k == "bg_color") {
      ok = json_color(x, s.fill);
    } else if (k == "border_color") {
      ok = json_color(x, s.border_color);
    } else if (k == "border" || k == "border_width") {
      ok = read_sides(x, four);
      if (ok)
        s.border_left = four[0], s.border_top = four[1], s.border_right = four[2],
        s.border_bottom = four[3];
    } else if (k == "radius" || k == "corner_radius") {
      ok = read_sides(x, four);
      if (ok)
        s.radius_tl = four[0], s.radius_tr = four[1], s.radius_br = four[2], s.radius_bl = four[3];
    } else if (k == "margin" || k == "content_margin") {
      ok = read_sides(x, four);
      if (ok)
        s.margin_left = four[0], s.margin_top = four[1], s.margin_right = four[2],
        s.margin_bottom = four[3];
    } else if (k == "shadow_color") {
      ok = json_color(x, s.shadow_color);
    } else if (k == "shadow_size") {
      ok = json_float(x, s.shadow_size);
    } else if (k == "shadow_offset") {
      ok = json_vec2(x, s.shadow_offset);
    } else if (k == "anti_aliased") {
      ok = json_bool(x, s.anti_aliased);
    } else if (k == "draw_center") {
      ok = json_bool(x, s.draw_center);
    } else {
      // An unknown key rejects the whole object, and the fields already read are dropped with the
      // copy.
      ok = false;
    }
    if (!ok) return false;
  }
  out = s;
  return true;
}

// The two results tell three cases apart. A "font_size" of "big" returns false with handled true:
// a known key with a bad value. An unrelated key returns false with handled false, so the caller
// can try it elsewhere.
bool json_text_style_key(std::string_view key, const Json& v, TextStyle& out, bool& handled) {
  handled = true;
  if (key == "font_size") return json_int(v, out.size);
  if (key == "font_color") return json_color(v, out.color);
  if (key == "outline" || key == "outline_size") return json_int(v, out.outline);
  if (key == "outline_color") return json_color(v, out.outline_color);
  if (key == "shadow_color") return json_color(v, out.shadow_color);
  if (key == "shadow_offset") return json_vec2(v, out.shadow_offset);
  if (key == "line_spacing") return json_int(v, out.line_spacing);
  handled = false;
  return false;
}

void describe_text_style(const TextStyle& s, Json& out) {
  auto rgba = [](Color c) { return Json::array({c.r, c.g, c.b, c.a}); };
  out["font_size"] = s.size;
  out["font_color"] = rgba(s.color);
  if (s.outline > 0) {
    out["outline"] = s.outline;
    out["outline_color"] = rgba(s.outline_color);
  }
}

bool json_text_style(const Json& v, TextStyle& out) {
  if (!v.is_object()) return false;
  TextStyle s = out;
  for (auto& [k, x] : v.items()) {
    bool handled = false;
    // Inside an object the short names "size" and "color" work as well as the full ones.
    std::string key = k == "size" ? "font_size" : k == "color" ? "font_color" : k;
    // Unknown keys and bad values both fail here, so handled is not looked at.
    if (!json_text_style_key(key, x, s, handled)) return false;
  }
  out = s;
  return true;
}

// Matching is case-sensitive, and an unknown word leaves the output unchanged.
bool json_halign(const Json& v, HAlign& out) {
  if (!v.is_string()) return false;
  auto s = v.get<std::string>();
  if (s == "left" || s == "begin")
    out = HAlign::left;
  else if (s == "center" || s == "centre")
    out = HAlign::center;
  else if (s == "right" || s == "end")
    out = HAlign::right;
  else
    return false;
  return true;
}

bool json_valign(const Json& v, VAlign& out) {
  if (!v.is_string()) return false;
  auto s = v.get<std::string>();
  if (s == "top" || s == "begin")
    out = VAlign::top;
  else if (s == "center" || s == "centre")
    out = VAlign::center;
  else if (s == "bottom" || s == "end")
    out = VAlign::bottom;
  else
    return false;
  return true;
}

namespace utf8 {
namespace {
// Gives the byte length of the code point at i, which must be inside s. The lead byte decides:
// 0xC3 means 2 and 0xE2 means 3. A stray byte, a cut-off sequence or a wrong continuation byte
// counts as 1, so the result is at least 1 and the loops below end.
size_t step(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return len;
}
}  // namespace

size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += step(s, i)) ++n;
  return n;
}

// In "aé!", index 2 gives byte 3, since é takes two bytes.
size_t offset(std::string_view s, size_t index) {
  size_t i = 0;
  for (size_t n = 0; n < index && i < s.size(); ++n) i += step(s, i);
  return i;
}

// The result points into s, so the text behind it must outlive it.
std::string_view prefix(std::string_view s, size_t count) { return s.substr(0, offset(s, count)); }
}  // namespace utf8

}  // namespace eng
