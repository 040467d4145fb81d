// Where the desktop window opens. A first run gets the largest window of the
// game's portrait shape that fits the display's usable area (the desktop
// minus panels and docks) with its frame; later runs get the size and place
// the player left it at, made to fit the display as it is now (a smaller
// monitor, a display that went away). Plain arithmetic, no SDL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A rectangle in screen points; for a window, its client area.
struct WindowBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowBox&) const = default;
};

// What the window manager draws around the client area.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const WindowFrame&) const = default;
};

// The largest 9:16 client that fits `usable` together with its frame,
// centred in it.
WindowBox fit_portrait(const WindowBox& usable, const WindowFrame& frame);

// A remembered window made to fit: no larger than `usable` leaves room for
// (keeping its shape when it must shrink), and moved just enough that the
// frame lies inside `usable`.
WindowBox keep_inside(const WindowBox& saved, const WindowBox& usable, const WindowFrame& frame);

// Whether the centre of `b` lies in `area` (which display a window was on).
bool centre_in(const WindowBox& b, const WindowBox& area);

// The small settings file: {"x":…,"y":…,"w":…,"h":…}. Anything else —
// garbage, a missing or non-integer field, a size below 1 or absurdly
// large — reads as nothing remembered.
std::optional<WindowBox> parse_window_state(std::string_view text);
std::string window_state_text(const WindowBox& b);

}  // namespace eng
