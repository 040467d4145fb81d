// Shared pieces of the UI controls: layout readers for styles and text
// styles, alignment names, and UTF-8 counting in code points.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/canvas.h"
#include "engine/core/node.h"

namespace eng {

// {"fill": [r,g,b,a], "border": 4 | [l,t,r,b], "border_color": [...],
//  "radius": 22 | [tl,tr,br,bl], "shadow_color": [...], "shadow_size": 8,
//  "shadow_offset": [x,y], "anti_aliased": true, "margin": 6 | [l,t,r,b],
//  "draw_center": true}. Fields not named keep what `out` holds, so a
// layout can adjust a default. False when the value is not such an object.
bool json_style_box(const Json& v, StyleBox& out);

// Text style keys as layouts name them on text controls; true when `key` is
// one of them and the value fits ("font_size", "font_color", "outline",
// "outline_color", "shadow_color", "shadow_offset", "line_spacing").
// `handled` says whether the key belongs to the text style at all.
bool json_text_style_key(std::string_view key, const Json& v, TextStyle& out, bool& handled);
// A whole {"size", "color", "outline", ...} object.
bool json_text_style(const Json& v, TextStyle& out);
// The drawn text style under the same keys, for dumps (a contrast check
// finds the glyphs of a text coloured in code by it): "font_size",
// "font_color", and "outline" with "outline_color" when there is one.
void describe_text_style(const TextStyle& s, Json& out);

bool json_halign(const Json& v, HAlign& out);  // "left" | "center" | "right"
bool json_valign(const Json& v, VAlign& out);  // "top" | "center" | "bottom"
bool json_float(const Json& v, float& out);
bool json_int(const Json& v, int& out);
bool json_bool(const Json& v, bool& out);
bool json_string(const Json& v, std::string& out);

namespace utf8 {
// Code points in s (a malformed byte counts as one).
size_t length(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
size_t offset(std::string_view s, size_t index);
// The first `count` code points of s.
std::string_view prefix(std::string_view s, size_t count);
}  // namespace utf8

}  // namespace eng
