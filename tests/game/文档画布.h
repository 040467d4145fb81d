// Pictures for docs/, drawn by the GPU canvas, when KD_WRITE_DOCS=1 asks for
// them: a docs test skips unless asked and unless a GL renderer opens.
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
  static void 存(const eng::Image& img, const std::string& path) { save(img, path); }
};
