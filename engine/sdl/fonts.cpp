#include "engine/sdl/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <hb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr int kMinSize = 4, kMaxSize = 400;
// SDL_ttf's TTF_HINTING_LIGHT, as the game's text always had.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

int ceil_px(FT_Long v) { return static_cast<int>(((v + 63) & -64) / 64); }

// A pen position in 26.6 pixels overflows an int after some 33 million
// pixels (a line of 84 000 glyphs at the largest size): pens run in 64 bits
// and a line's box is kept within what an int holds.
int whole_px(int64_t pen26_6) {
  return static_cast<int>(std::clamp<int64_t>(pen26_6 >> 6, INT32_MIN / 2, INT32_MAX / 2));
}

// A byte inside a UTF-8 character, not the start of one.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the first UTF-8 character of a non-empty string.
size_t utf8_char_length(std::string_view s) {
  size_t n = 1;
  while (n < s.size() && continues(s[n])) ++n;
  return n;
}

void copy_bitmap(const FT_BitmapGlyph g, FontSet::Bitmap& out) {
  const FT_Bitmap& b = g->bitmap;
  out.left = g->left;
  out.top = g->top;
  out.w = static_cast<int>(b.width);
  out.h = static_cast<int>(b.rows);
  out.cov.assign(static_cast<size_t>(out.w) * out.h, 0);
  for (int y = 0; y < out.h; ++y)
    std::copy_n(b.buffer + static_cast<ptrdiff_t>(y) * b.pitch, out.w,
                out.cov.begin() + static_cast<ptrdiff_t>(y) * out.w);
}

// A glyph to coverage; consumes the glyph.
bool render(FT_Glyph g, FontSet::Bitmap& out) {
  if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(g);
    return false;
  }
  copy_bitmap(reinterpret_cast<FT_BitmapGlyph>(g), out);
  FT_Done_Glyph(g);
  return true;
}
}  // namespace

struct FontSet::FreeType {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  // A size holds the hinter's tables for it and its shaper HarfBuzz's
  // caches: a pop-up growing through many sizes must not keep them all, so
  // the ones used longest ago go (they are only needed for new glyphs and
  // new lines, which the atlas then keeps).
  struct Sized {
    int size = 0;
    FT_Size ft = nullptr;
    hb_font_t* shaper = nullptr;
    uint64_t used = 0;
  };
  std::vector<Sized> sizes;  // at most kSizeObjects
  uint64_t uses = 0;
  hb_buffer_t* buffer = nullptr;
  Sized* active = nullptr;
  ~FreeType() {
    for (Sized& s : sizes)
      if (s.shaper) hb_font_destroy(s.shaper);
    if (buffer) hb_buffer_destroy(buffer);
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);  // frees the sizes too
    if (lib) FT_Done_FreeType(lib);
  }
};

FontSet::FontSet() = default;

std::shared_ptr<FontSet> FontSet::open(const std::string& path_in, int index) {
  std::string path = path_in.empty() ? kDefaultPath : path_in;
  std::shared_ptr<FontSet> set(new FontSet());
  set->path_ = path;
  // Mapped, not read: every size shares the one copy, and only the pages
  // of glyphs in use become resident.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      set->data_ = static_cast<const unsigned char*>(p);
      set->data_size_ = static_cast<size_t>(st.st_size);
    }
  }
  if (fd >= 0) ::close(fd);
  auto ft = std::make_unique<FreeType>();
  if (!set->data_ || FT_Init_FreeType(&ft->lib) != 0) {
    log::warn("text: cannot read font " + path + "; text will not be drawn");
    return nullptr;
  }
  const unsigned char* bytes = set->data_;
  auto size = static_cast<FT_Long>(set->data_size_);
  if (index < 0) {
    // A CJK collection holds the same glyph set tuned per region; the game
    // is Simplified Chinese, so find that face by name (usually index 2).
    index = 0;
    for (FT_Long i = 0; i < 16; ++i) {
      FT_Face f = nullptr;
      if (FT_New_Memory_Face(ft->lib, bytes, size, i, &f) != 0) break;
      std::string_view fam = f->family_name ? f->family_name : "";
      bool sc =
          fam.find(" SC") != std::string_view::npos && fam.find("Mono") == std::string_view::npos;
      FT_Long faces = f->num_faces;
      FT_Done_Face(f);
      if (sc) {
        index = static_cast<int>(i);
        break;
      }
      if (i + 1 >= faces) break;
    }
  }
  set->index_ = index;
  if (FT_New_Memory_Face(ft->lib, bytes, size, index, &ft->face) != 0 ||
      !FT_IS_SCALABLE(ft->face) || FT_Stroker_New(ft->lib, &ft->stroker) != 0) {
    log::warn("text: cannot open font " + path + " face " + std::to_string(index) +
              "; text will not be drawn");
    return nullptr;
  }
  set->ft_ = std::move(ft);
  if (!set->activate(20)) {
    log::warn("text: cannot size font " + path + " face " + std::to_string(index) +
              "; text will not be drawn");
    return nullptr;
  }
  set->family_ = set->ft_->face->family_name ? set->ft_->face->family_name : "";
  return set;
}

FontSet::~FontSet() {
  std::lock_guard lock(mutex_);
  ft_.reset();
  if (data_) ::munmap(const_cast<unsigned char*>(data_), data_size_);
}

bool FontSet::has_glyph(uint32_t codepoint) {
  std::lock_guard lock(mutex_);
  return FT_Get_Char_Index(ft_->face, codepoint) != 0;
}

Vec2 FontSet::measure(std::string_view utf8, int size) {
  std::lock_guard lock(mutex_);
  if (utf8.empty()) return {0, line_height(size)};
  measure_key_.assign(reinterpret_cast<const char*>(&size), sizeof size);
  measure_key_ += utf8;
  if (auto it = measured_.find(measure_key_); it != measured_.end()) return it->second;
  // Seen before the last turn over: still in use, so it comes along.
  if (auto it = measured_before_.find(measure_key_); it != measured_before_.end()) {
    Vec2 r = it->second;
    keep_measured(r);
    return r;
  }
  ++measure_misses_;
  std::vector<Placement> shaped;
  if (!shape_spliced(utf8, size, shaped)) return {0, 0};
  // SDL_ttf's box (TTF_SizeUTF8): each glyph's metrics box at its pen
  // rounded down to a whole pixel, and at least as wide as the pen went.
  size = std::clamp(size, kMinSize, kMaxSize);
  if (boxes_.size() > 8192) boxes_.clear();
  int64_t pen = 0;
  int minx = 0, maxx = 0;
  for (const Placement& p : shaped) {
    uint64_t key = static_cast<uint64_t>(size) << 32 | p.index;
    auto it = boxes_.find(key);
    if (it == boxes_.end()) {
      std::pair<int, int> box{0, 0};
      if (activate(size) && FT_Load_Glyph(ft_->face, p.index, kLoadFlags) == 0) {
        const FT_Glyph_Metrics& m = ft_->face->glyph->metrics;
        box = {static_cast<int>(m.horiBearingX >> 6), ceil_px(m.width)};
      }
      it = boxes_.emplace(key, box).first;
    }
    int x = whole_px(pen + p.x_offset) + it->second.first;
    minx = std::min(minx, x);
    maxx = std::max(maxx, x + it->second.second);
    pen += p.x_advance;
  }
  maxx = std::max(maxx, whole_px(pen));
  Vec2 r{static_cast<float>(maxx - minx), line_height(size)};
  keep_measured(r);
  return r;
}

void FontSet::keep_measured(Vec2 r) {
  // Two generations: when the new one is full the old one is dropped, so
  // what was measured lately survives and the strings of a passing number
  // (a counter, a combo) do not pile up.
  if (measured_.size() >= kMeasureCacheLimit) {
    measured_before_.clear();
    measured_before_.swap(measured_);
  }
  measured_.emplace(measure_key_, r);
}

float FontSet::line_height(int size) {
  std::lock_guard lock(mutex_);
  size = std::clamp(size, kMinSize, kMaxSize);
  auto it = line_metrics_.find(size);
  if (it == line_metrics_.end()) {
    SizeMetrics sm = size_metrics(size);
    LineMetrics m{sm.height > 0 ? static_cast<float>(sm.height) : 1.45f * size,
                  sm.height > 0 ? static_cast<float>(sm.ascent) : 1.16f * size};
    it = line_metrics_.emplace(size, m).first;
  }
  return it->second.height;
}

float FontSet::ascent(int size) {
  std::lock_guard lock(mutex_);
  line_height(size);
  return line_metrics_[std::clamp(size, kMinSize, kMaxSize)].ascent;
}

bool FontSet::activate(int size) {
  size = std::clamp(size, kMinSize, kMaxSize);
  FreeType& ft = *ft_;
  if (ft.active && ft.active->size == size) {
    ft.active->used = ++ft.uses;
    return true;
  }
  FreeType::Sized* hit = nullptr;
  for (FreeType::Sized& s : ft.sizes)
    if (s.size == size) hit = &s;
  if (!hit) {
    // Reserved: `active` points into the list.
    ft.sizes.reserve(kSizeObjects);
    if (ft.sizes.size() < kSizeObjects) {
      FT_Size s = nullptr;
      if (FT_New_Size(ft.face, &s) != 0) return false;
      hit = &ft.sizes.emplace_back(FreeType::Sized{0, s, nullptr, 0});
    } else {
      // The one used longest ago is sized again, as SDL_ttf resizes a font:
      // nothing is freed and made anew as sizes come and go.
      hit = &*std::min_element(ft.sizes.begin(), ft.sizes.end(),
                               [](const auto& a, const auto& b) { return a.used < b.used; });
    }
    FT_Activate_Size(hit->ft);
    // SDL_ttf's sizing: points at 72 dpi, so points are pixels.
    if (FT_Set_Char_Size(ft.face, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0) != 0) {
      hit->size = 0;
      ft.active = nullptr;
      return false;
    }
    hit->size = size;
    // A shaper keeps its size's scale: told of the new one.
    if (hit->shaper) hb_ft_font_changed(hit->shaper);
  }
  FT_Activate_Size(hit->ft);
  hit->used = ++ft.uses;
  ft.active = hit;
  return true;
}

bool FontSet::shape(std::string_view utf8, int size, std::vector<Placement>& out) {
  std::lock_guard lock(mutex_);
  return shape_spliced(utf8, size, out);
}

bool FontSet::shape_run(std::string_view utf8, int size, Run& out) {
  out.glyphs.clear();
  out.clusters.clear();
  out.unsafe.clear();
  if (!activate(size)) return false;
  hb_font_t*& shaper = ft_->active->shaper;
  if (!shaper) {
    // Made while its size is active: HarfBuzz keeps that size's scale.
    shaper = hb_ft_font_create(ft_->face, nullptr);
    hb_ft_font_set_load_flags(shaper, kLoadFlags);
  }
  if (!ft_->buffer) ft_->buffer = hb_buffer_create();
  hb_buffer_t* buf = ft_->buffer;
  hb_buffer_reset(buf);
  // SDL_ttf's settings: left to right, no script, its kerning switch. The
  // flags only report where the line may be cut; the glyphs are the same.
  hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, HB_SCRIPT_UNKNOWN);
  hb_buffer_set_flags(buf, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
  // HarfBuzz counts in int: a longer line is shaped as far as that goes.
  hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(std::min<size_t>(utf8.size(), INT_MAX)), 0,
                     -1);
  hb_feature_t kern{HB_TAG('k', 'e', 'r', 'n'), kerning_ ? 1u : 0u, HB_FEATURE_GLOBAL_START,
                    HB_FEATURE_GLOBAL_END};
  hb_shape(shaper, buf, &kern, 1);
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  out.glyphs.reserve(n);
  out.clusters.reserve(n);
  out.unsafe.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    out.glyphs.push_back({info[i].codepoint, pos[i].x_offset, pos[i].y_offset, pos[i].x_advance});
    out.clusters.push_back(info[i].cluster);
    out.unsafe.push_back(
        (hb_glyph_info_get_glyph_flags(&info[i]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) != 0);
  }
  return true;
}

// A counter's new value ("连击 ×37" after "连击 ×36") would be shaped whole
// again, which is most of what measuring costs. HarfBuzz says where that is
// not needed: where a glyph of the earlier line is not unsafe to concat, the
// glyphs before it stand whatever follows; and a piece shaped alone whose
// first glyph is not unsafe to concat is what it would be after any text.
// Both together, the line is the earlier line's start and the piece, as
// HarfBuzz's own splicing of re-broken lines does it. Otherwise, whole.
bool FontSet::shape_spliced(std::string_view utf8, int size, std::vector<Placement>& out) {
  out.clear();
  if (auto w = whole_.find(size); w != whole_.end()) {
    const std::string& before = w->second.first;
    const Run& run = w->second.second;
    size_t p = 0;
    const size_t most = std::min(before.size(), utf8.size());
    while (p < most && before[p] == utf8[p]) ++p;
    // Back to the start of a character.
    while (p > 0 && p < utf8.size() && continues(utf8[p])) --p;
    if (p > 0 && p < before.size() && p < utf8.size()) {
      size_t g = 0;
      while (g < run.clusters.size() && run.clusters[g] < p) ++g;
      if (g < run.clusters.size() && run.clusters[g] == p && !run.unsafe[g]) {
        std::string_view rest = utf8.substr(p);
        piece_key_.assign(reinterpret_cast<const char*>(&size), sizeof size);
        piece_key_ += rest;
        auto it = pieces_.find(piece_key_);
        // Pieces of one character are kept: a counter's last digit. A longer
        // new piece costs about what the whole line does, so the line is
        // shaped whole instead and becomes the one to splice onto.
        if (it == pieces_.end() && utf8_char_length(rest) == rest.size()) {
          Run piece;
          if (!shape_run(rest, size, piece)) return false;
          if (pieces_.size() >= 1024) pieces_.clear();
          it = pieces_.emplace(piece_key_, std::move(piece)).first;
        }
        if (it != pieces_.end() && !it->second.glyphs.empty() && !it->second.unsafe[0]) {
          const Run& piece = it->second;
          out.assign(run.glyphs.begin(), run.glyphs.begin() + static_cast<ptrdiff_t>(g));
          out.insert(out.end(), piece.glyphs.begin(), piece.glyphs.end());
          ++spliced_;
          return true;
        }
      }
    }
  }
  Run run;
  if (!shape_run(utf8, size, run)) return false;
  out = run.glyphs;
  if (whole_.size() >= 64) whole_.clear();
  auto& kept = whole_[size];
  kept.first.assign(utf8);
  kept.second = std::move(run);
  return true;
}

FontSet::SizeMetrics FontSet::size_metrics(int size) {
  std::lock_guard lock(mutex_);
  SizeMetrics m;
  if (!activate(size)) return m;
  FT_Face f = ft_->face;
  FT_Fixed scale = f->size->metrics.y_scale;
  m.ascent = ceil_px(FT_MulFix(f->ascender, scale));
  m.height = ceil_px(FT_MulFix(f->ascender - f->descender, scale));
  return m;
}

bool FontSet::glyph(uint32_t index, int size, int outline, Glyph& out) {
  std::lock_guard lock(mutex_);
  out = {};
  if (!activate(size) || FT_Load_Glyph(ft_->face, index, kLoadFlags) != 0) return false;
  FT_GlyphSlot slot = ft_->face->glyph;
  FT_Glyph g = nullptr;
  if (FT_Get_Glyph(slot, &g) != 0) return false;
  FT_Glyph stroked = nullptr;
  if (outline > 0 && FT_Glyph_Copy(g, &stroked) != 0) stroked = nullptr;
  if (!render(g, out.fill)) {
    if (stroked) FT_Done_Glyph(stroked);
    return false;
  }
  if (!stroked) return true;
  // As SDL_ttf strokes an outlined font: round caps and joins, both sides.
  FT_Stroker_Set(ft_->stroker, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  if (FT_Glyph_Stroke(&stroked, ft_->stroker, 1) != 0) {
    FT_Done_Glyph(stroked);
    return true;
  }
  Bitmap ring;
  if (!render(stroked, ring)) return true;
  // A thick stroke can leave the inside hollow: merge the fill in.
  Bitmap& s = out.shape;
  std::vector<const Bitmap*> parts;
  for (const Bitmap* b : {&ring, &out.fill})
    if (b->w > 0 && b->h > 0) parts.push_back(b);
  if (parts.empty()) return true;
  int x0 = parts[0]->left, x1 = x0 + parts[0]->w, top = parts[0]->top, bottom = top - parts[0]->h;
  for (const Bitmap* b : parts) {
    x0 = std::min(x0, b->left), x1 = std::max(x1, b->left + b->w);
    top = std::max(top, b->top), bottom = std::min(bottom, b->top - b->h);
  }
  s.left = x0;
  s.top = top;
  s.w = x1 - x0;
  s.h = top - bottom;
  s.cov.assign(static_cast<size_t>(s.w) * s.h, 0);
  for (const Bitmap* b : parts)
    for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x) {
        uint8_t& d = s.cov[static_cast<size_t>(y + top - b->top) * s.w +
                           static_cast<size_t>(x + b->left - x0)];
        d = std::max(d, b->cov[static_cast<size_t>(y) * b->w + x]);
      }
  return true;
}

}  // namespace eng
