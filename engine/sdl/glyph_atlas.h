// Glyphs rasterised once per (glyph, size, outline) into shared atlas
// pages; a line of text becomes quads over them, so a label whose number
// changes costs new vertices, not a new raster.
//
// Layers: `fill` is the glyph's coverage; with an outline, `shape` is the
// stroke with the fill merged in (outline and shadow are drawn from it).
// Where the shapes of two neighbouring glyphs overlap (thick outlines), a
// small patch holding the maximum of both is drawn instead of the two
// overlapping pieces, so a translucent outline or shadow gets no darker
// seams: the line looks as if rasterised whole.
//
// Pages are packed with stb_rect_pack. The atlas adds pages as new glyphs
// (Chinese text) appear, up to a limit, and then empties the page used
// longest ago; a page used in the current frame is never emptied.
#pragma once

#include <SDL2/SDL.h>
#include <stb/stb_rect_pack.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/fonts.h"

namespace eng {

class GlyphAtlas {
 public:
  // Pages are kPageSize square, or smaller where the renderer's textures
  // cannot be that large.
  static constexpr int kPageSize = 2048, kPad = 2, kWhiteRows = 4;

  GlyphAtlas(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts, bool premultiplied,
             int page_size = kPageSize);
  int page_size() const { return page_; }
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Positions in raster pixels from the top-left of the line's box (the
  // picture SDL_ttf would render for it, grown by the outline); uv 0..1.
  struct Quad {
    int page;
    float x0, y0, x1, y1, u0, v0, u1, v1;
  };
  struct Line {
    std::vector<Quad> shape, fill;  // shape: empty without an outline
    int width = 0, height = 0;      // the box without outline, as SDL_ttf sizes it
    std::vector<int> pages;
    uint64_t generation = 0, frame = 0;
  };
  // One line at a raster size. Glyphs not in the atlas are rasterised now
  // (`rasterised` is then set), or, without `may_rasterise`, the answer is
  // null when any is missing. Null without a renderer.
  const Line* line(std::string_view utf8, int size, int outline, bool* rasterised = nullptr,
                   bool may_rasterise = true);
  // Once per frame: what this frame draws from is kept.
  void begin_frame();

  SDL_Texture* page(int i) const { return pages_[static_cast<size_t>(i)].tex; }
  size_t pages() const { return pages_.size(); }
  size_t glyphs() const { return glyphs_.size(); }
  size_t bytes() const;
  uint64_t glyphs_rasterised() const { return rasterised_; }
  void set_max_pages(size_t n) { max_pages_ = n < 1 ? 1 : n; }

  // The centre of a white block every page keeps below what it packs.
  Vec2 white_uv() const {
    const float s = static_cast<float>(page_);
    return {2.0f / s, (s - 2.0f) / s};
  }
  // On the heap: the context points into itself, so it must not move.
  struct Packer {
    stbrp_context ctx{};
    std::vector<stbrp_node> nodes;
  };

 private:
  struct Slot {
    int page = -1, x = 0, y = 0;  // top-left of the bitmap in the page
  };
  struct Entry {
    uint64_t id = 0;
    FontSet::Bitmap fill, shape;
    Slot fill_at, shape_at;
  };
  struct PatchKey {
    uint64_t a, b;
    int layer, dx;
    bool operator==(const PatchKey&) const = default;
  };
  struct PatchHash {
    size_t operator()(const PatchKey& k) const {
      return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b) ^
             (static_cast<size_t>(k.dx) << 1 | static_cast<size_t>(k.layer));
    }
  };
  struct Patch {
    Slot at;
    int w = 0, h = 0, y = 0;  // y: top relative to the first glyph's bitmap
  };
  struct Page {
    SDL_Texture* tex = nullptr;
    std::unique_ptr<Packer> pack;
    uint64_t frame = 0;
    bool full = false;
    std::vector<uint64_t> glyphs;
    std::vector<PatchKey> patches;
  };
  // A glyph placed on the line: its bitmap of one layer at (x, y).
  struct Placed {
    const Entry* e;
    const FontSet::Bitmap* bm;
    Slot at;
    int x, y;
  };

  const Entry* entry(uint32_t index, int size, int outline, bool& rasterised);
  // Room for a w x h block (padding included by the caller); false if even
  // emptying a page cannot make room this frame.
  bool place(int w, int h, Slot& at, int prefer);
  void empty_page(size_t i);
  void upload(const Slot& at, int w, int h, const std::vector<uint8_t>& cov);
  const Patch* patch(const Placed& a, const Placed& b, int layer);
  void build_layer(const std::vector<Placed>& items, int layer, std::vector<Quad>& out);

  SDL_Renderer* renderer_;
  std::shared_ptr<FontSet> fonts_;
  bool premultiplied_;
  int page_;
  std::vector<Page> pages_;
  size_t max_pages_ = 2;
  std::unordered_map<uint64_t, Entry> glyphs_;
  std::unordered_map<PatchKey, Patch, PatchHash> patches_;
  std::unordered_map<std::string, Line> lines_;
  std::unordered_map<uint64_t, int> home_page_;  // (size, outline): page of its latest glyph
  uint64_t next_id_ = 1, generation_ = 1, frame_ = 1, rasterised_ = 0;
  size_t cpu_bytes_ = 0;
  std::vector<uint32_t> upload_px_;
  std::string key_;
  std::vector<FontSet::Placement> shaped_;
  std::vector<const Entry*> line_entries_;
  std::vector<Placed> placed_;
  std::vector<int> pens_;  // x, y of each glyph's origin
};

}  // namespace eng
