// The game's font: one face of a collection, mapped from disk once and
// shared by every size, opened once. HarfBuzz and FreeType shape, measure
// and rasterise single glyphs for the canvas's glyph atlas, with the same
// shaping, hinting, placement and line boxes as SDL_ttf (whose font objects
// would each hold another copy of the face's tables).
#pragma once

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

  // Whether the face has a glyph for a code point.
  bool has_glyph(uint32_t codepoint);
  // FreeType sizes (with their shapers) kept for measuring, rasterising and
  // shaping: a size holds the hinter's tables for it.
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
  // Lines shaped by splicing a piece onto the start of an earlier line,
  // where HarfBuzz allows it (a counter's new value; see shape_spliced).
  uint64_t spliced_lines() const { return spliced_; }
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
  struct LineMetrics {
    float height, ascent;
  };
  std::map<int, LineMetrics> line_metrics_;  // per size, as SDL_ttf reports them
  // Per (size, glyph): the left edge and width of its box, in pixels.
  std::unordered_map<uint64_t, std::pair<int, int>> boxes_;
  void keep_measured(Vec2 r);
  // A shaping with HarfBuzz's unsafe-to-concat flag of each glyph.
  struct Run {
    std::vector<Placement> glyphs;
    std::vector<uint32_t> clusters;  // byte offset of each glyph's cluster
    std::vector<uint8_t> unsafe;
  };
  bool shape_run(std::string_view utf8, int size, Run& out);
  bool shape_spliced(std::string_view utf8, int size, std::vector<Placement>& out);
  // Per size, the last line shaped whole; and pieces shaped alone, per
  // size and text.
  std::unordered_map<int, std::pair<std::string, Run>> whole_;
  std::unordered_map<std::string, Run> pieces_;
  std::string piece_key_;
  uint64_t spliced_ = 0;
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
  bool can_draw(char32_t cp) override { return fonts_->has_glyph(cp); }
  const FontSet* fonts() const { return fonts_.get(); }

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace eng
