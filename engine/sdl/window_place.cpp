#include "engine/sdl/window_place.h"

#include <algorithm>
#include <cstdint>

#include "engine/services/json.h"

namespace eng {

namespace {

// The game's shape: 9 wide for 16 high.
constexpr int64_t kW = 9, kH = 16;
// Beyond any screen: a size or place past it is a damaged file.
constexpr int64_t kFar = 1 << 20;

// The largest 9:16 box within w x h (at least 1 x 1).
void largest_portrait(int w, int h, int& out_w, int& out_h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (int64_t{w} * kH >= int64_t{h} * kW) {
    out_h = h;
    out_w = static_cast<int>(std::max<int64_t>(1, int64_t{h} * kW / kH));
  } else {
    out_w = w;
    out_h = static_cast<int>(std::max<int64_t>(1, int64_t{w} * kH / kW));
  }
}

// Places [pos, pos + len) inside [lo, lo + room), or at lo when it cannot fit.
int clamp_span(int pos, int len, int lo, int room) {
  return std::max(lo, std::min(pos, lo + room - len));
}

}  // namespace

WindowBox fit_portrait(const WindowBox& usable, const WindowFrame& frame) {
  int room_w = usable.w - frame.left - frame.right;
  int room_h = usable.h - frame.top - frame.bottom;
  WindowBox b;
  largest_portrait(room_w, room_h, b.w, b.h);
  b.x = usable.x + frame.left + (std::max(room_w, 1) - b.w) / 2;
  b.y = usable.y + frame.top + (std::max(room_h, 1) - b.h) / 2;
  return b;
}

WindowBox keep_inside(const WindowBox& saved, const WindowBox& usable, const WindowFrame& frame) {
  int room_w = std::max(usable.w - frame.left - frame.right, 1);
  int room_h = std::max(usable.h - frame.top - frame.bottom, 1);
  WindowBox b = saved;
  b.w = std::max(b.w, 1);
  b.h = std::max(b.h, 1);
  if (b.w > room_w || b.h > room_h) {
    // Shrunk as a whole, so a portrait window stays one.
    if (int64_t{b.w} * room_h >= int64_t{b.h} * room_w) {
      b.h = static_cast<int>(std::max<int64_t>(1, int64_t{b.h} * room_w / b.w));
      b.w = room_w;
    } else {
      b.w = static_cast<int>(std::max<int64_t>(1, int64_t{b.w} * room_h / b.h));
      b.h = room_h;
    }
  }
  b.x = clamp_span(b.x, b.w, usable.x + frame.left, room_w);
  b.y = clamp_span(b.y, b.h, usable.y + frame.top, room_h);
  return b;
}

bool centre_in(const WindowBox& b, const WindowBox& area) {
  int64_t cx = int64_t{b.x} + b.w / 2, cy = int64_t{b.y} + b.h / 2;
  return cx >= area.x && cx < int64_t{area.x} + area.w && cy >= area.y &&
         cy < int64_t{area.y} + area.h;
}

std::optional<WindowBox> parse_window_state(std::string_view text) {
  std::optional<Json> j = json::parse(text);
  if (!j || !j->is_object()) return std::nullopt;
  int64_t v[4];
  const char* keys[4] = {"x", "y", "w", "h"};
  for (int i = 0; i < 4; ++i) {
    const Json* f = json::find(*j, keys[i]);
    if (!f || !f->is_number_integer()) return std::nullopt;
    v[i] = f->get<int64_t>();
    if (v[i] <= -kFar || v[i] >= kFar) return std::nullopt;
  }
  if (v[2] < 1 || v[3] < 1) return std::nullopt;
  return WindowBox{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                   static_cast<int>(v[3])};
}

std::string window_state_text(const WindowBox& b) {
  Json j = Json::object();
  j["x"] = b.x;
  j["y"] = b.y;
  j["w"] = b.w;
  j["h"] = b.h;
  return j.dump() + "\n";
}

}  // namespace eng
