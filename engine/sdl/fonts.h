// The game's font through SDL_ttf: one face of a collection, opened once
// per size (and per outline width), plus the metrics the layout code uses,
// so what is measured is what gets drawn.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/text.h"

namespace eng {

class FontSet {
 public:
  static constexpr const char* kDefaultPath =
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  // Null with a warning when the file has no usable face. index -1 picks
  // the Simplified Chinese face of a CJK collection (else face 0).
  static std::shared_ptr<FontSet> open(const std::string& path = kDefaultPath, int index = -1);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Font objects are cached per (size, outline); null if SDL_ttf fails.
  TTF_Font* font(int size, int outline = 0);
  const std::string& family() const { return family_; }
  int face_index() const { return index_; }

  // Width and height of one line, without outline.
  Vec2 measure(std::string_view utf8, int size);
  float line_height(int size);
  float ascent(int size);
  // SDL_ttf is not thread-safe; every call into it holds this.
  std::recursive_mutex& mutex() { return mutex_; }

 private:
  FontSet() = default;
  std::string path_, family_;
  int index_ = 0;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Vec2> measure_cache_;
  std::recursive_mutex mutex_;
};

class SdlFontMetrics : public FontMetrics {
 public:
  explicit SdlFontMetrics(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  Vec2 measure_line(std::string_view utf8, int size) override {
    return fonts_->measure(utf8, size);
  }
  float line_height(int size) override { return fonts_->line_height(size); }
  float ascent(int size) override { return fonts_->ascent(size); }
  const FontSet* fonts() const { return fonts_.get(); }

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace eng
