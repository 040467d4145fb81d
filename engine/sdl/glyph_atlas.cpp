#include "engine/sdl/glyph_atlas.h"

#include <algorithm>
#include <cstdint>

namespace eng {

namespace {

uint64_t glyph_key(uint32_t index, int size, int outline) {
  return (static_cast<uint64_t>(index) << 24) | (static_cast<uint64_t>(size) << 8) |
         static_cast<uint64_t>(outline & 0xFF);
}

uint8_t at(const FontSet::Bitmap& b, int x, int y) {
  if (x < 0 || y < 0 || x >= b.w || y >= b.h) return 0;
  return b.cov[static_cast<size_t>(y) * static_cast<size_t>(b.w) + static_cast<size_t>(x)];
}

bool empty(const FontSet::Bitmap& b) { return b.w <= 0 || b.h <= 0; }

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts, bool premultiplied,
                       int page_size)
    : renderer_(renderer),
      fonts_(std::move(fonts)),
      premultiplied_(premultiplied),
      page_(std::clamp(page_size, 64, kPageSize)) {}

GlyphAtlas::~GlyphAtlas() {
  for (Page& p : pages_)
    if (p.tex) SDL_DestroyTexture(p.tex);
}

size_t GlyphAtlas::bytes() const {
  return pages_.size() * static_cast<size_t>(page_) * page_ * 4 + cpu_bytes_;
}

void GlyphAtlas::begin_frame() {
  ++frame_;
  if (lines_.size() > 2048)
    std::erase_if(lines_, [&](const auto& kv) { return kv.second.frame + 120 < frame_; });
}

void GlyphAtlas::empty_page(size_t i) {
  Page& p = pages_[i];
  for (uint64_t k : p.glyphs) {
    auto it = glyphs_.find(k);
    if (it == glyphs_.end()) continue;
    cpu_bytes_ -= it->second.fill.cov.size() + it->second.shape.cov.size();
    glyphs_.erase(it);
  }
  for (const PatchKey& k : p.patches) patches_.erase(k);
  p.glyphs.clear();
  p.patches.clear();
  p.full = false;
  stbrp_init_target(&p.pack->ctx, page_, page_ - kWhiteRows, p.pack->nodes.data(),
                    static_cast<int>(p.pack->nodes.size()));
  // Every cached line may point into this page.
  ++generation_;
}

bool GlyphAtlas::place(int w, int h, Slot& slot, int prefer) {
  if (w >= page_ || h >= page_ || !renderer_) return false;
  auto try_page = [&](size_t i) {
    // A page that once turned a block away takes no stragglers into its
    // gaps: they would keep it in use every frame, and a page in use is
    // never emptied, so the atlas would grow past its limit for good.
    if (pages_[i].full) return false;
    stbrp_rect r{};
    // One clear texel right of and below every slot: a quad drawn turned or
    // scaled filters half a texel past its slot's edge, which must not pick
    // up the neighbour's (a patch's edge columns are not clear).
    r.w = w + 1;
    r.h = h + 1;
    stbrp_pack_rects(&pages_[i].pack->ctx, &r, 1);
    if (!r.was_packed) {
      // Only an ordinary block says so; a huge one says little of the gaps.
      if (w <= page_ / 8 && h <= page_ / 8) pages_[i].full = true;
      return false;
    }
    slot = {static_cast<int>(i), r.x, r.y};
    pages_[i].frame = frame_;
    return true;
  };
  // The page that holds this line's other glyphs first: a line drawn from
  // one page is one batch, not one per page change.
  if (prefer >= 0 && static_cast<size_t>(prefer) < pages_.size() &&
      try_page(static_cast<size_t>(prefer)))
    return true;
  for (size_t i = 0; i < pages_.size(); ++i)
    if (static_cast<int>(i) != prefer && try_page(i)) return true;
  // Empty the page used longest ago, unless this frame still draws from it
  // (its quads are not submitted yet); then the atlas grows past its limit
  // for this frame rather than lose text.
  if (pages_.size() >= max_pages_) {
    size_t victim = pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].frame != frame_ &&
          (victim == pages_.size() || pages_[i].frame < pages_[victim].frame))
        victim = i;
    if (victim < pages_.size()) {
      empty_page(victim);
      return try_page(victim);
    }
  }
  Page p;
  p.tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page_, page_);
  if (!p.tex) return false;
  SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
  // A new texture holds whatever the driver left there; packing leaves gaps.
  {
    constexpr int kRows = 32;
    std::vector<uint32_t> clear(static_cast<size_t>(page_) * kRows, 0);
    for (int y = 0; y < page_; y += kRows) {
      SDL_Rect band{0, y, page_, kRows};
      SDL_UpdateTexture(p.tex, &band, clear.data(), page_ * 4);
    }
    std::vector<uint32_t> white(4 * kWhiteRows, 0xFFFFFFFFu);
    SDL_Rect block{0, page_ - kWhiteRows, 4, kWhiteRows};
    SDL_UpdateTexture(p.tex, &block, white.data(), 4 * 4);
  }
  p.pack = std::make_unique<Packer>();
  p.pack->nodes.resize(page_);
  stbrp_init_target(&p.pack->ctx, page_, page_ - kWhiteRows, p.pack->nodes.data(),
                    static_cast<int>(p.pack->nodes.size()));
  pages_.push_back(std::move(p));
  return try_page(pages_.size() - 1);
}

void GlyphAtlas::upload(const Slot& s, int w, int h, const std::vector<uint8_t>& cov) {
  upload_px_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < upload_px_.size(); ++i) {
    uint32_t a = cov[i];
    uint32_t c = premultiplied_ ? a : 255u;  // RGBA32: r g b a in memory
    upload_px_[i] = c | (c << 8) | (c << 16) | (a << 24);
  }
  SDL_Rect r{s.x, s.y, w, h};
  SDL_UpdateTexture(pages_[static_cast<size_t>(s.page)].tex, &r, upload_px_.data(), w * 4);
}

const GlyphAtlas::Entry* GlyphAtlas::entry(uint32_t index, int size, int outline,
                                           bool& rasterised) {
  uint64_t key = glyph_key(index, size, outline);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    const Entry& e = it->second;
    if (e.fill_at.page >= 0) pages_[static_cast<size_t>(e.fill_at.page)].frame = frame_;
    return &e;
  }
  FontSet::Glyph g;
  if (!fonts_->glyph(index, size, outline, g)) return nullptr;
  rasterised = true;
  ++rasterised_;
  Entry e;
  e.id = next_id_++;
  e.fill = std::move(g.fill);
  e.shape = std::move(g.shape);
  // Both layers in one block, each with clear pixels around it so linear
  // filtering never reaches a neighbour.
  bool has_fill = !empty(e.fill), has_shape = !empty(e.shape);
  int fw = has_fill ? e.fill.w + 2 * kPad : 0, fh = has_fill ? e.fill.h + 2 * kPad : 0;
  int sw = has_shape ? e.shape.w + 2 * kPad : 0, sh = has_shape ? e.shape.h + 2 * kPad : 0;
  Slot block;
  int& home =
      home_page_
          .try_emplace((static_cast<uint64_t>(size) << 8) | static_cast<uint64_t>(outline & 0xFF),
                       -1)
          .first->second;
  if ((has_fill || has_shape) && place(std::max(fw, sw), fh + sh, block, home)) {
    home = block.page;
    auto put = [&](const FontSet::Bitmap& b, int y0, Slot& where) {
      int w = b.w + 2 * kPad, h = b.h + 2 * kPad;
      std::vector<uint8_t> cov(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      for (int y = 0; y < b.h; ++y)
        std::copy_n(b.cov.begin() + static_cast<ptrdiff_t>(y) * b.w, b.w,
                    cov.begin() + static_cast<ptrdiff_t>(y + kPad) * w + kPad);
      upload({block.page, block.x, block.y + y0}, w, h, cov);
      where = {block.page, block.x + kPad, block.y + y0 + kPad};
    };
    if (has_fill) put(e.fill, 0, e.fill_at);
    if (has_shape) put(e.shape, fh, e.shape_at);
    pages_[static_cast<size_t>(block.page)].glyphs.push_back(key);
  }
  cpu_bytes_ += e.fill.cov.size() + e.shape.cov.size();
  return &glyphs_.emplace(key, std::move(e)).first->second;
}

const GlyphAtlas::Patch* GlyphAtlas::patch(const Placed& a, const Placed& b, int layer) {
  PatchKey key{a.e->id, b.e->id, layer, b.x - a.x};
  auto it = patches_.find(key);
  if (it != patches_.end()) {
    pages_[static_cast<size_t>(it->second.at.page)].frame = frame_;
    return &it->second;
  }
  // The strip where both bitmaps lie, with kPad columns of the real
  // neighbours on either side so filtering across its edges is seamless.
  int x0 = b.x - kPad, x1 = a.x + a.bm->w + kPad;
  int y0 = std::min(a.y, b.y), y1 = std::max(a.y + a.bm->h, b.y + b.bm->h);
  int w = x1 - x0, h = y1 - y0 + 2 * kPad;
  Slot s;
  if (!place(w, h, s, a.at.page)) return nullptr;
  std::vector<uint8_t> cov(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < y1 - y0; ++y)
    for (int x = 0; x < w; ++x) {
      int gx = x0 + x, gy = y0 + y;
      cov[static_cast<size_t>(y + kPad) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          std::max(at(*a.bm, gx - a.x, gy - a.y), at(*b.bm, gx - b.x, gy - b.y));
    }
  upload(s, w, h, cov);
  pages_[static_cast<size_t>(s.page)].patches.push_back(key);
  Patch p;
  p.at = {s.page, s.x + kPad, s.y + kPad};
  p.w = w - 2 * kPad;
  p.h = y1 - y0;
  p.y = y0 - a.y;
  return &patches_.emplace(key, p).first->second;
}

void GlyphAtlas::build_layer(const std::vector<Placed>& items, int layer, std::vector<Quad>& out) {
  const float inv = 1.0f / static_cast<float>(page_);
  size_t n = items.size();
  // Each glyph's bitmap keeps [cut0, cut1); overlaps with a neighbour go
  // to a patch.
  std::vector<int> cut0(n), cut1(n);
  std::vector<const Patch*> next(n, nullptr);
  for (size_t i = 0; i < n; ++i) cut0[i] = items[i].x, cut1[i] = items[i].x + items[i].bm->w;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Placed& a = items[i];
    const Placed& b = items[i + 1];
    int a1 = a.x + a.bm->w;
    // Only the plain case, two neighbours overlapping at their facing
    // ends; anything stranger is drawn overlapped.
    if (!(b.x > cut0[i] && b.x < a1 && a1 <= b.x + b.bm->w)) continue;
    const Patch* p = patch(a, b, layer);
    if (!p) continue;
    next[i] = p;
    cut1[i] = b.x;
    cut0[i + 1] = a1;
  }
  auto quad = [&](const Slot& s, float x0, float y0, float x1, float y1, float sx, float sy) {
    // (sx, sy): where (x0, y0) sits in the page.
    out.push_back(
        {s.page, x0, y0, x1, y1, sx * inv, sy * inv, (sx + x1 - x0) * inv, (sy + y1 - y0) * inv});
  };
  for (size_t i = 0; i < n; ++i) {
    const Placed& g = items[i];
    bool whole0 = cut0[i] == g.x, whole1 = cut1[i] == g.x + g.bm->w;
    float x0 = static_cast<float>(cut0[i] - (whole0 ? kPad : 0));
    float x1 = static_cast<float>(cut1[i] + (whole1 ? kPad : 0));
    float y0 = static_cast<float>(g.y - kPad), y1 = static_cast<float>(g.y + g.bm->h + kPad);
    if (x1 > x0)
      quad(g.at, x0, y0, x1, y1, static_cast<float>(g.at.x) + x0 - static_cast<float>(g.x),
           static_cast<float>(g.at.y - kPad));
    if (const Patch* p = next[i]) {
      const Placed& b = items[i + 1];
      float py0 = static_cast<float>(g.y + p->y - kPad);
      quad(p->at, static_cast<float>(b.x), py0, static_cast<float>(b.x + p->w),
           py0 + static_cast<float>(p->h + 2 * kPad), static_cast<float>(p->at.x),
           static_cast<float>(p->at.y - kPad));
    }
  }
}

const GlyphAtlas::Line* GlyphAtlas::line(std::string_view utf8, int size, int outline,
                                         bool* rasterised, bool may_rasterise) {
  if (!renderer_ || !fonts_) return nullptr;
  key_.assign(utf8);
  key_ += '\x1f';
  key_.append(reinterpret_cast<const char*>(&size), sizeof size);
  key_.append(reinterpret_cast<const char*>(&outline), sizeof outline);
  auto it = lines_.find(key_);
  if (it != lines_.end() && it->second.generation == generation_) {
    Line& l = it->second;
    l.frame = frame_;
    for (int p : l.pages) pages_[static_cast<size_t>(p)].frame = frame_;
    return &l;
  }
  std::lock_guard lock(fonts_->mutex());
  bool fresh = false;
  // Every glyph fetched marks its page as used this frame, so building the
  // rest of the line can never empty a page this line draws from.
  fonts_->shape(utf8, size, shaped_);
  if (!may_rasterise)
    for (const FontSet::Placement& p : shaped_)
      if (!glyphs_.count(glyph_key(p.index, size, outline))) return nullptr;
  line_entries_.clear();
  pens_.clear();
  FontSet::SizeMetrics m = fonts_->size_metrics(size);
  // The box SDL_ttf gives the line (TTF_SizeUTF8): each bitmap at its pen
  // rounded down to a whole pixel, the top row at the ascent line, at
  // least the font height.
  // Pens in 64 bits, boxes within an int: a line of any length is safe.
  auto whole = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v >> 6, INT32_MIN / 2, INT32_MAX / 2));
  };
  int64_t pen = 0;
  int minx = 0, maxx = 0, miny = 0, maxy = m.height;
  for (const FontSet::Placement& p : shaped_) {
    const Entry* e = entry(p.index, size, outline, fresh);
    int gx = whole(pen + p.x_offset), gy = m.ascent + ((-p.y_offset) >> 6);
    pen += p.x_advance;
    if (!e) continue;
    line_entries_.push_back(e);
    pens_.push_back(gx);
    pens_.push_back(gy);
    int x = gx + e->fill.left, y = gy - e->fill.top;
    minx = std::min(minx, x);
    maxx = std::max(maxx, x + e->fill.w);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y + e->fill.h);
  }
  maxx = std::max(maxx, whole(pen));
  Line l;
  l.width = maxx - minx;
  l.height = maxy - miny;
  int ox = outline - minx, oy = outline - miny;
  for (int layer = 0; layer < 2; ++layer) {
    if (layer == 0 && outline <= 0) continue;
    placed_.clear();
    for (size_t i = 0; i < line_entries_.size(); ++i) {
      const Entry* e = line_entries_[i];
      const FontSet::Bitmap& b = layer == 0 ? e->shape : e->fill;
      const Slot& s = layer == 0 ? e->shape_at : e->fill_at;
      if (empty(b) || s.page < 0) continue;
      placed_.push_back({e, &b, s, ox + pens_[2 * i] + b.left, oy + pens_[2 * i + 1] - b.top});
    }
    build_layer(placed_, layer, layer == 0 ? l.shape : l.fill);
  }
  for (const auto* list : {&l.shape, &l.fill})
    for (const Quad& q : *list)
      if (std::find(l.pages.begin(), l.pages.end(), q.page) == l.pages.end())
        l.pages.push_back(q.page);
  l.generation = generation_;
  l.frame = frame_;
  if (rasterised) *rasterised = fresh;
  return &(lines_[key_] = std::move(l));
}

}  // namespace eng
