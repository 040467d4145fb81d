// A hidden window on SDL's offscreen driver with the GPU canvas, shared by
// the render tests. Tests skip when the machine has no GL renderer.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <memory>
#include <string>

#include <stb/stb_image_write.h>

#include "engine/sdl/sdl_canvas.h"

namespace eng::testing {

class GlCanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (canvas_ || !why_.empty()) return;
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (window_)
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
      why_ = std::string("no GL renderer: ") + SDL_GetError();
      return;
    }
    fonts_ = FontSet::open();
    canvas_ = new SdlCanvas(renderer_, fonts_);
  }
  // Kept for the whole run: GL contexts are slow to make and tear down.
  void SetUp() override {
    SetUpTestSuite();
    if (!canvas_) GTEST_SKIP() << why_;
    canvas_->reset_stats();
    // The real font's metrics only while these tests run: others expect
    // the estimate.
    if (fonts_) set_font_metrics(std::make_unique<SdlFontMetrics>(fonts_));
  }
  void TearDown() override { set_font_metrics(nullptr); }

  static Image render(int w, int h, const std::function<void(Canvas&)>& draw,
                      Color clear = {0, 0, 0, 1}) {
    std::string err;
    Image img = canvas_->render_to_image(w, h, clear, draw, &err);
    EXPECT_FALSE(img.empty()) << err;
    return img;
  }
  static std::array<int, 4> px(const Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // For looking at what was drawn; not an assertion.
  static void save(const Image& img, const std::string& path) {
    stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4);
  }

  static inline SDL_Window* window_ = nullptr;
  static inline SDL_Renderer* renderer_ = nullptr;
  static inline std::shared_ptr<FontSet> fonts_;
  static inline SdlCanvas* canvas_ = nullptr;
  static inline std::string why_;
};

}  // namespace eng::testing
