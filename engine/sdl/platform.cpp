#include "engine/sdl/platform.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/sdl/input_translate.h"
#include "engine/sdl/sdl_canvas.h"

#include <stb/stb_image_write.h>

namespace eng {

Platform::~Platform() = default;

namespace {

class SdlPlatform : public Platform {
 public:
  ~SdlPlatform() override {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool init(const PlatformConfig& cfg) {
    headless_ = cfg.headless;
    if (cfg.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Our own mouse-to-touch copies replace SDL's (see input_translate.h);
    // touch-to-mouse stays on so desktop-style controls work on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::warn(std::string("platform: SDL video cannot start: ") + SDL_GetError());
      return false;
    }
    video_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (cfg.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(cfg.window_w, 1), std::max(cfg.window_h, 1), flags);
    if (!window_) {
      log::warn(std::string("platform: cannot open a window: ") + SDL_GetError());
      return false;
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
      log::warn(std::string("platform: cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    auto fonts = FontSet::open(cfg.font_path, cfg.font_index);
    canvas_ = std::make_unique<SdlCanvas>(renderer_, fonts);
    update_mapping();
    return true;
  }

  bool pump_events(SceneTree& tree) override {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          update_mapping();
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
        toggle_fullscreen();
      for (const InputEvent& ev : input_.translate(e)) tree.push_input(ev);
      if (e.type == SDL_TEXTEDITING_EXT && e.editExt.text) SDL_free(e.editExt.text);
    }
    sync_tree(tree);
    return open;
  }

  Vec2 logical_size() const override { return input_.mapping().logical_size; }

  void render(SceneTree& tree) override {
    sync_tree(tree);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const ViewMapping& m = input_.mapping();
    // Window points to output pixels differ on high-DPI screens.
    float dpi = m.window_size.x > 0 ? static_cast<float>(ow) / m.window_size.x : 1.0f;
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

  Canvas& canvas() override { return *canvas_; }

  bool has_touchscreen() const override {
    // Headless runs are driven by scripts that touch like a phone.
    if (headless_) return true;
    int n = SDL_GetNumTouchDevices();
    for (int i = 0; i < n; ++i)
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
  }

  void set_text_input(bool on, Rect2 caret) override {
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

  void set_clear_color(Color c) override { clear_ = c; }

 private:
  static uint8_t to8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }

  void update_mapping() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_.set_mapping(ViewMapping::for_window({static_cast<float>(w), static_cast<float>(h)}));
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
    update_mapping();
  }

  bool headless_ = false;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  InputTranslator input_;
  Color clear_{0, 0, 0, 1};
};

}  // namespace

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config) {
  auto p = std::make_unique<SdlPlatform>();
  if (!p->init(config)) return nullptr;
  return p;
}

}  // namespace eng
