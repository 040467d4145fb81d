// Pictures for docs/, drawn by the GPU canvas by tools/docs-pictures
// (KD_WRITE_DOCS=1); ctest leaves these cases out, and run by hand without
// KD_WRITE_DOCS they skip. Asked to draw, a missing GL renderer fails.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/tree.h"
#include "engine/sdl/fonts.h"
#include "tests/sdl/gl_fixture.h"

struct 文档画布 : eng::testing::GlCanvasTest {
  static bool 要画() {
    const char* docs = std::getenv("KD_WRITE_DOCS");
    return docs && std::string(docs) == "1";
  }
  // Opens the canvas and installs its font metrics; null without GL.
  static eng::Canvas* 开() {
    SetUpTestSuite();
    if (!canvas_) return nullptr;
    if (fonts_) eng::set_font_metrics(std::make_unique<eng::SdlFontMetrics>(fonts_));
    return canvas_;
  }
  static eng::Image 画(eng::SceneTree& t) {
    return render(720, 1280, [&](eng::Canvas& c) { t.render(c); });
  }
  // A tree of another screen size.
  static eng::Image 画(eng::SceneTree& t, int 宽, int 高) {
    return render(宽, 高, [&](eng::Canvas& c) { t.render(c); });
  }
  static void 存(const eng::Image& img, const std::string& path) { save(img, path); }
};
