// The game's font: one face of a collection, mapped from disk once and
// shared by every size. SDL_ttf measures, so what the layout code measures
// stays what it always was; HarfBuzz and FreeType shape lines and rasterise
// single glyphs for the canvas's glyph atlas from the same bytes, with the
// same shaping, hinting and placement as SDL_ttf's own line rendering.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // An SDL_ttf font at a size, valid until the next call into this set (one
  // font object, resized as sizes come and go: each would hold about 2 MB of
  // FreeType tables for this face, and what it measures is kept anyway);
  // null if SDL_ttf fails.
  TTF_Font* font(int size);
  static constexpr size_t kFontObjects = 1;
  // FreeType sizes (with their shapers) kept for rasterising and shaping.
  static constexpr size_t kSizeObjects = 8;
  const std::string& family() const { return family_; }
  int face_index() const { return index_; }

  // Width and height of one line, without outline. Kept per size and text:
  // at most about 2 × kMeasureCacheLimit lines, the ones used last.
  Vec2 measure(std::string_view utf8, int size);
  static constexpr size_t kMeasureCacheLimit = 4096;
  size_t measured_lines() const { return measured_.size() + measured_before_.size(); }
  uint64_t measure_misses() const { return measure_misses_; }
  float line_height(int size);
  float ascent(int size);

  // --- single glyphs (FreeType) ---
  struct Bitmap {
    int left = 0, top = 0, w = 0, h = 0;  // top: rows above the baseline
    std::vector<uint8_t> cov;             // w * h coverage
  };
  struct Glyph {
    Bitmap fill;
    Bitmap shape;  // outline > 0: the stroke with the fill merged in
  };
  // SDL_ttf's ascent and line height at a size, without opening it there.
  struct SizeMetrics {
    int ascent = 0, height = 0;
  };
  // A line shaped as SDL_ttf shapes it (HarfBuzz over the same face and
  // hinting): glyph indices and 26.6 pen offsets.
  struct Placement {
    uint32_t index;
    int x_offset, y_offset, x_advance;
  };
  bool shape(std::string_view utf8, int size, std::vector<Placement>& out);
  bool glyph(uint32_t index, int size, int outline, Glyph& out);
  SizeMetrics size_metrics(int size);

  // SDL_ttf and FreeType are not thread-safe; every call into them holds this.
  std::recursive_mutex& mutex() { return mutex_; }

 private:
  struct FreeType;
  FontSet();
  bool activate(int size);

  std::string path_, family_;
  int index_ = 0;
  bool kerning_ = true;
  const unsigned char* data_ = nullptr;  // the font file, mapped, shared by all sizes
  size_t data_size_ = 0;
  struct SizedFont {
    int size = 0;
    TTF_Font* font = nullptr;
    uint64_t used = 0;
  };
  std::vector<SizedFont> fonts_;  // at most kFontObjects
  uint64_t font_uses_ = 0;
  struct LineMetrics {
    float height, ascent;
  };
  std::map<int, LineMetrics> line_metrics_;  // per size, as SDL_ttf reports them
  void keep_measured(Vec2 r);
  std::unordered_map<std::string, Vec2> measured_, measured_before_;
  std::string measure_key_;
  uint64_t measure_misses_ = 0;
  std::unique_ptr<FreeType> ft_;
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
