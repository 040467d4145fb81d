// The window, the GPU canvas and real input, on SDL2. The font (and so the
// text metrics layout uses) is read at creation. Headless runs open no
// window and no GL context until something wants pixels (a screenshot, the
// canvas): then SDL's offscreen video driver (GL through EGL, no X server)
// renders exactly what a window would show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/tree.h"

namespace eng {

namespace clipboard {
class Backend;
}

struct PlatformConfig {
  bool headless = false;
  // Headless runs draw at this size. A window opens at the largest
  // portrait size the display fits, or as the last run left it.
  int window_w = 540, window_h = 960;
  // Off: the window opens at window_w x window_h, wherever SDL puts it.
  bool fit_to_display = true;
  // The small settings file in the user's data folder where the window's
  // size and place are kept between runs; empty: nothing is remembered.
  // The folder is made only once a window shows.
  std::string window_state_file;
  std::string title = "矿洞深处";
  std::string font_path;  // empty = Noto Sans CJK from fonts-noto-cjk
  int font_index = -1;    // -1 = find the Simplified Chinese face
};

class Platform {
 public:
  // Null if SDL video cannot start, with the reason in `error` (one line).
  // Outside headless runs a video driver that shows nothing (offscreen,
  // dummy) counts as no display: the reason then says so. Headless, it
  // fails only later, on the first screenshot, if GL cannot start.
  static std::unique_ptr<Platform> create(const PlatformConfig& config,
                                          std::string* error = nullptr);
  virtual ~Platform();

  // OS events to InputEvents pushed into the tree; the drawable's real size
  // (re-read every call) updates the tree's screen size. False once the
  // window was closed.
  virtual bool pump_events(SceneTree& tree) = 0;
  // 720 x (720 * window_h / window_w); at least 9:16 tall (letterboxed).
  virtual Vec2 logical_size() const = 0;
  // Clear, draw the tree, present.
  virtual void render(SceneTree& tree) = 0;
  // Draws the current frame offscreen at the logical size and writes a PNG.
  virtual bool save_screenshot(SceneTree& tree, const std::string& png_path,
                               std::string* error) = 0;
  // The GPU canvas, opened on first use; null when no renderer can start.
  virtual Canvas* canvas() = 0;
  virtual bool has_touchscreen() const = 0;
  // Text entry: shows the on-screen keyboard / IME near `caret` (logical
  // pixels) while on.
  virtual void set_text_input(bool on, Rect2 caret = {}) {}
  // Frames per second the window's display shows (60 when it does not say).
  virtual double refresh_rate() const { return 60; }
  // What draws: the video driver and the renderer (for reports).
  virtual std::string renderer_name() const { return ""; }
  // The system clipboard (usable once the window or the headless renderer is
  // up); null where there is none.
  virtual clipboard::Backend* clipboard() { return nullptr; }
  // Background behind the logical screen and in the letterbox bars.
  virtual void set_clear_color(Color c) {}
};

}  // namespace eng
