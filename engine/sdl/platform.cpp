#include "engine/sdl/platform.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/services/clipboard.h"
#include "engine/services/durable.h"
#include "engine/services/files.h"
#include "engine/sdl/input_translate.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/sdl/window_place.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/clipboard.h"
#endif

#include <stb/stb_image_write.h>

// Last: Xlib's macros (None, Bool, Status ...) must not reach the headers above.
#include <SDL2/SDL_syswm.h>

namespace eng {

Platform::~Platform() = default;

namespace {

// The size the X server really gave the window, or false off X11. SDL takes
// a size it asked for as granted: full screen with no window manager (or one
// that refuses it) leaves SDL and its renderer believing in a window that is
// not there, and drawing for it crops the view. XGetGeometry is looked up in
// the libX11 that SDL already loaded, so nothing more is linked.
bool x11_window_size(SDL_Window* window, int* w, int* h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                                 unsigned*, unsigned*);
  static auto get_geometry = reinterpret_cast<GetGeometry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
  if (!get_geometry) return false;
  Window root;
  int x = 0, y = 0;
  unsigned gw = 0, gh = 0, border = 0, depth = 0;
  if (!get_geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &gw, &gh, &border,
                    &depth))
    return false;
  *w = static_cast<int>(gw);
  *h = static_cast<int>(gh);
  return true;
#else
  return false;
#endif
}

// Why a non-headless run has nothing to show on, or empty if it has.
std::string no_display_reason(const char* driver) {
  std::string d = driver ? driver : "";
  if (d != "offscreen" && d != "dummy") return {};
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return "SDL_VIDEODRIVER=" + std::string(asked) + " draws to no screen";
  auto set = [](const char* v) { return SDL_getenv(v) && *SDL_getenv(v); };
  std::string why = set("DISPLAY") || set("WAYLAND_DISPLAY")
                        ? "the X server or Wayland compositor did not answer"
                        : "DISPLAY and WAYLAND_DISPLAY are unset and no DRM device could be used";
  return why + " (SDL fell back to its " + d + " driver)";
}

// How long SDL and the X server may disagree on the window size before SDL
// is corrected: a window manager may grant a size some frames after SDL
// stopped waiting for it.
constexpr Uint64 kGraceMs = 500;

// A title bar's height before the window manager says what it draws.
constexpr WindowFrame kFrameGuess{28, 0, 0, 0};
// How long a window manager may take to tell its frame; past it, there is none.
constexpr Uint64 kFrameWaitMs = 1500;

// The usable area of each display (the whole display where SDL cannot say).
std::vector<WindowBox> usable_areas() {
  std::vector<WindowBox> out;
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

#ifndef __EMSCRIPTEN__
// The system clipboard once SDL's video is up (a headless run without a shot
// has none). The browser build has its own (engine/web): SDL's would only
// keep the text inside the page.
class SdlClipboard : public clipboard::ImmediateBackend {
 public:
  bool set_text(std::string_view t, std::string* error) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (error) *error = "no clipboard in this run";
      return false;
    }
    if (SDL_SetClipboardText(std::string(t).c_str()) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    return true;
  }
  std::optional<std::string> text() override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    char* c = SDL_GetClipboardText();
    if (!c) return std::nullopt;
    std::string out = c;
    SDL_free(c);
    return out;
  }
};
#endif

class SdlPlatform : public Platform {
 public:
#ifdef __EMSCRIPTEN__
  clipboard::Backend* clipboard() override { return web::clipboard(); }
#else
  clipboard::Backend* clipboard() override { return &clipboard_; }
#endif

  ~SdlPlatform() override {
    remember_window();
    canvas_.reset();
    // Layout code goes back to the estimate rather than a font nobody holds.
    if (installed_metrics_) {
      auto* m = dynamic_cast<SdlFontMetrics*>(&font_metrics());
      if (m && m->fonts() == fonts_.get()) set_font_metrics(nullptr);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool init(const PlatformConfig& cfg, std::string& error) {
    headless_ = cfg.headless;
    cfg_ = cfg;
    // The font is read before any window: layout measures with it, and a
    // headless run that never takes a screenshot needs nothing more.
    fonts_ = FontSet::open(cfg.font_path, cfg.font_index);
    if (fonts_) {
      set_font_metrics(std::make_unique<SdlFontMetrics>(fonts_));
      installed_metrics_ = true;
    }
    if (cfg.headless) {
      // What the hidden offscreen window would map, until there is one.
      input_.set_mapping(ViewMapping::for_window({static_cast<float>(std::max(cfg.window_w, 1)),
                                                  static_cast<float>(std::max(cfg.window_h, 1))}));
      return true;
    }
    return open_window(error);
  }

  // The window, its renderer and the canvas; headless runs open them on the
  // first screenshot (or whatever else wants pixels).
  bool open_window(std::string& error) {
    if (canvas_) return true;
    if (tried_window_) {
      error = window_error_;
      return false;
    }
    tried_window_ = true;
    bool ok = create_window(window_error_);
    if (!ok) {
      error = window_error_;
      if (headless_) log::warn("platform: " + window_error_ + "; screenshots are off in this run");
    }
    return ok;
  }

  bool create_window(std::string& error) {
    const PlatformConfig& cfg = cfg_;
    log::QuietLibraries quiet;  // Wayland's and Mesa's own lines, unless --verbose
    if (cfg.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Our own mouse-to-touch copies replace SDL's (see input_translate.h);
    // touch-to-mouse stays on so desktop-style controls work on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = cfg.headless ? std::string("SDL video cannot start: ") + SDL_GetError()
                           : std::string("no display found: SDL video cannot start (") +
                                 SDL_GetError() + "); use --headless for scripts";
      return false;
    }
    video_ = true;
    // An invisible window would run the game for nobody, at full speed.
    if (std::string why = no_display_reason(SDL_GetCurrentVideoDriver());
        !cfg.headless && !why.empty()) {
      error = "no display found: " + why + "; use --headless for scripts";
      return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (cfg.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    WindowBox box{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(cfg.window_w, 1),
                  std::max(cfg.window_h, 1)};
    if (!cfg.headless && cfg.fit_to_display) box = place_window(kFrameGuess);
    window_ = SDL_CreateWindow(cfg.title.c_str(), box.x, box.y, box.w, box.h, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    if (!cfg.headless) {
      placed_ = windowed_ = current_box();
      if (cfg.fit_to_display) {
        placed_since_ = std::max<Uint64>(SDL_GetTicks64(), 1);
        place_again();
      }
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                    (cfg.headless ? 0 : SDL_RENDERER_PRESENTVSYNC);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
      log::warn(std::string("platform: no accelerated renderer (") + SDL_GetError() +
                "); trying the software one");
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
      error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, fonts_);
    sync_size();
    return true;
  }

  bool pump_events(SceneTree& tree) override {
    if (!window_) {
      sync_tree(tree);
      return true;
    }
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      // Nothing plays while nobody can see the game.
      if (auto away = background_change(e)) AudioServer::instance().set_paused(*away);
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          sync_size();
        // Full screen and maximised are not sizes to open at next time.
        if ((e.window.event == SDL_WINDOWEVENT_MOVED ||
             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            !(SDL_GetWindowFlags(window_) &
              (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
          windowed_ = current_box();
        // The window system may have lost what was shown: draw it again.
        if (e.window.event != SDL_WINDOWEVENT_MOVED) tree.queue_redraw();
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
        toggle_fullscreen();
      for (const InputEvent& ev : input_.translate(e)) tree.push_input(ev);
      if (e.type == SDL_TEXTEDITING_EXT && e.editExt.text) SDL_free(e.editExt.text);
    }
    if (placed_since_) place_again();
    // Each frame starts from the size the window has now, whatever was asked.
    sync_size();
    sync_tree(tree);
    return open;
  }

  Vec2 logical_size() const override { return input_.mapping().logical_size; }

  void render(SceneTree& tree) override {
    std::string error;
    if (!open_window(error)) return;
    if (disagree_since_ && corrections_ < 2) {
      // A frame drawn for a size the window does not have shows cropped;
      // the last good one stays up instead (unless correcting SDL fails),
      // and this one is still owed.
      tree.queue_redraw();
      SDL_Delay(10);
      return;
    }
    update_mapping();
    sync_tree(tree);
    const ViewMapping& m = input_.mapping();
    float dpi = pixels_per_point_;
    float s = m.scale * dpi;
    Transform2D view{s, 0, 0, s, m.offset.x * dpi, m.offset.y * dpi};
    SDL_Rect screen{static_cast<int>(std::lround(m.offset.x * dpi)),
                    static_cast<int>(std::lround(m.offset.y * dpi)),
                    static_cast<int>(std::lround(m.logical_size.x * s)),
                    static_cast<int>(std::lround(m.logical_size.y * s))};
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, to8(clear_.r), to8(clear_.g), to8(clear_.b), 255);
    SDL_RenderClear(renderer_);
    canvas_->begin_frame(view, screen);
    tree.render(*canvas_);
    canvas_->end_frame();
    SDL_RenderPresent(renderer_);
  }

  bool save_screenshot(SceneTree& tree, const std::string& path, std::string* error) override {
    std::string why;
    if (!open_window(why)) {
      if (error) *error = "no renderer in this run (" + why + ")";
      return false;
    }
    sync_tree(tree);
    Vec2 ls = logical_size();
    int w = static_cast<int>(std::lround(ls.x)), h = static_cast<int>(std::lround(ls.y));
    Image img = canvas_->render_to_image(
        w, h, clear_.with_alpha(1), [&](Canvas& c) { tree.render(c); }, error);
    if (img.empty()) return false;
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
      if (error) *error = "cannot write " + path;
      return false;
    }
    return true;
  }

  Canvas* canvas() override {
    std::string error;
    return open_window(error) ? canvas_.get() : nullptr;
  }

  bool has_touchscreen() const override {
    // Headless runs are driven by scripts that touch like a phone.
    if (headless_) return true;
    int n = SDL_GetNumTouchDevices();
    for (int i = 0; i < n; ++i)
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
  }

  void set_text_input(bool on, Rect2 caret) override {
    if (!window_) return;
    if (!on) {
      SDL_StopTextInput();
      return;
    }
    const ViewMapping& m = input_.mapping();
    SDL_Rect r{static_cast<int>(caret.pos.x * m.scale + m.offset.x),
               static_cast<int>(caret.pos.y * m.scale + m.offset.y),
               std::max(1, static_cast<int>(caret.size.x * m.scale)),
               std::max(1, static_cast<int>(caret.size.y * m.scale))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }

  std::string renderer_name() const override {
    SDL_RendererInfo info{};
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = std::string("video ") + (driver ? driver : "none") + ", renderer ";
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return name + "none";
    name += info.name;
    if (info.flags & SDL_RENDERER_SOFTWARE) return name + " (software)";
    // A GL renderer's context is current: its driver says what draws (a
    // software rasteriser such as llvmpipe, or a GPU).
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = std::string(info.name).rfind("opengl", 0) == 0
                   ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))
                   : nullptr;
    const unsigned char* gl = get ? get(kGlRenderer) : nullptr;
    return gl ? name + " (" + reinterpret_cast<const char*>(gl) + ")" : name;
  }

  double refresh_rate() const override {
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 24)
      return mode.refresh_rate;
    return 60;
  }

  void set_clear_color(Color c) override { clear_ = c; }

 private:
  static uint8_t to8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }

  WindowBox current_box() const {
    WindowBox b;
    SDL_GetWindowPosition(window_, &b.x, &b.y);
    SDL_GetWindowSize(window_, &b.w, &b.h);
    return b;
  }

  // Where the window opens: as the last run left it, kept inside the
  // display it was on (or the first, if that one went), else the largest
  // portrait window the first display fits.
  WindowBox place_window(const WindowFrame& frame) {
    std::vector<WindowBox> areas = usable_areas();
    if (areas.empty())
      return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(cfg_.window_w, 1),
              std::max(cfg_.window_h, 1)};
    if (!read_state_) {
      read_state_ = true;
      std::string path =
          cfg_.window_state_file.empty() ? "" : files::user_path(cfg_.window_state_file);
      std::string text;
      if (!path.empty() && files::exists(path)) {
        if (files::read_all(path, text)) saved_ = parse_window_state(text);
        if (!saved_)
          log::warn("platform: " + path +
                    " does not say where the window was; it opens fitted to the screen");
      }
    }
    if (!saved_) return fit_portrait(areas[0], frame);
    WindowBox area = areas[0];
    for (const WindowBox& a : areas)
      if (centre_in(*saved_, a)) area = a;
    return keep_inside(*saved_, area, frame);
  }

  // The window was placed for a guessed frame. The window manager tells the
  // real one some time after the window shows (or never, when there is
  // none): then it is placed again for it, so neither the title bar nor the
  // bottom falls off screen — unless the player moved or sized it first.
  void place_again() {
    WindowFrame f;
    bool told = SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
                f != WindowFrame{};
    bool late = SDL_GetTicks64() - placed_since_ >= kFrameWaitMs;
    if (!told && !late) return;
    placed_since_ = 0;
    // The window manager may have moved it already; only a new size is the player's.
    WindowBox now = current_box();
    if (now.w != placed_.w || now.h != placed_.h ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
      return;
    if (!told) f = {};
    WindowBox b = place_window(f);
    if (b == now) return;
    SDL_SetWindowSize(window_, b.w, b.h);
    SDL_SetWindowPosition(window_, b.x, b.y);
  }

  // Kept for the next run; a failure costs only that.
  void remember_window() {
    if (!window_ || headless_ || cfg_.window_state_file.empty() || windowed_.w <= 0) return;
    if (saved_ && *saved_ == windowed_) return;
    std::string path = files::user_path(cfg_.window_state_file), why;
    if (path.empty()) return;  // no data folder: said when it was sought
    if (!files::durable_write(path, window_state_text(windowed_), &why))
      log::warn("platform: the window's size and place are not kept for next time: " + why);
  }

  // The letterbox comes from the pixels the renderer draws to; pointer
  // events arrive in window points, which differ from pixels on high-DPI
  // screens.
  void update_mapping() {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    if (pw <= 0 || ph <= 0) return;  // minimised: keep the last mapping
    pixels_per_point_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    Vec2 points{static_cast<float>(pw) / pixels_per_point_,
                static_cast<float>(ph) / pixels_per_point_};
    if (input_.mapping().window_size != points) input_.set_mapping(ViewMapping::for_window(points));
  }

  // Makes SDL's idea of the window size the real one, then maps from it.
  // Right after a size or full-screen request the two may disagree until
  // the window manager acts; a disagreement that outlasts the grace is a
  // refusal (or there is no window manager), and SDL is told the truth: it
  // keeps its full-screen size while the flag is on, so full screen is left.
  void sync_size() {
    int rw = 0, rh = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!x11_window_size(window_, &rw, &rh) || (rw == w && rh == h)) {
      disagree_since_ = 0;
      corrections_ = 0;
    } else if (!disagree_since_) {
      disagree_since_ = std::max<Uint64>(SDL_GetTicks64(), 1);
    } else if (SDL_GetTicks64() - disagree_since_ >= kGraceMs) {
      if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, rw, rh);
      disagree_since_ = 0;
      ++corrections_;
    }
    update_mapping();
  }

  void sync_tree(SceneTree& tree) {
    Vec2 ls = logical_size();
    if (tree.screen_size() != ls) tree.set_screen_size(ls);
    bool touch = has_touchscreen();
    if (tree.has_touchscreen() != touch) tree.set_has_touchscreen(touch);
  }

  void toggle_fullscreen() {
    if (headless_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sync_size();
  }

  bool headless_ = false;
  PlatformConfig cfg_;
  std::shared_ptr<FontSet> fonts_;
  bool installed_metrics_ = false;
  bool tried_window_ = false;
  std::string window_error_;
  bool video_ = false;
#ifndef __EMSCRIPTEN__
  SdlClipboard clipboard_;
#endif
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  InputTranslator input_;
  float pixels_per_point_ = 1;
  Uint64 disagree_since_ = 0;  // SDL ticks; 0 = SDL agrees with the X server
  int corrections_ = 0;        // in a row, without agreement between them
  Color clear_{0, 0, 0, 1};
  bool read_state_ = false;
  std::optional<WindowBox> saved_;  // from the settings file
  WindowBox windowed_;              // the last size and place not full screen
  WindowBox placed_;                // where the window opened, for a guessed frame
  Uint64 placed_since_ = 0;         // SDL ticks; 0 once placed for the real frame
};

}  // namespace

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config, std::string* error) {
  auto p = std::make_unique<SdlPlatform>();
  std::string why;
  if (!p->init(config, why)) {
    if (error)
      *error = why;
    else
      log::warn("platform: " + why);
    return nullptr;
  }
  return p;
}

}  // namespace eng
