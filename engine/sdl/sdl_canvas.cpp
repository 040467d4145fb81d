#include "engine/sdl/sdl_canvas.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "engine/core/log.h"

namespace eng {

// One Texture's GPU copies (one per filter, since SDL's scale mode is a
// texture property applied at once, not per queued draw).
struct SdlCanvas::GpuTexture {
  SdlCanvas* owner = nullptr;
  SDL_Texture* tex[2] = {nullptr, nullptr};
  uint32_t generation = 0;
  // The part of the picture uploaded (texture pixels): a picture that is
  // mostly clear margin (an overlay painted on a full-screen canvas) sends
  // only what it shows, with clear pixels around it for filtering; what lies
  // outside draws nothing anyway. `whole` once a user maps the full picture.
  SDL_Rect part{0, 0, 0, 0};
  bool whole = false;
  // The linear copy on a picture page (not owned): its index and where the
  // part lies there.
  int page = -1;
  SDL_Rect cell{0, 0, 0, 0};
};

namespace {

// Textures die on any thread (a worker may drop the last reference), but GL
// objects only go away on the main thread: the release hook parks them and
// the owning canvas frees them at its next frame.
std::mutex g_gpu_mutex;
std::unordered_set<SdlCanvas::GpuTexture*> g_live;
struct Graveyard : std::vector<SdlCanvas::GpuTexture*> {
  // At exit the GL objects die with the context; only our records remain.
  ~Graveyard() {
    for (SdlCanvas::GpuTexture* g : *this) delete g;
  }
};
Graveyard g_graveyard;

void release_hook(void* handle) {
  auto* g = static_cast<SdlCanvas::GpuTexture*>(handle);
  std::lock_guard lock(g_gpu_mutex);
  if (g->owner) {
    g_graveyard.push_back(g);
  } else {
    g_live.erase(g);
    delete g;
  }
}

void destroy_gpu(SdlCanvas::GpuTexture* g) {
  if (g->page >= 0) {
    if (g->owner) g->owner->release_picture(*g);
    g->page = -1;
    g->tex[0] = nullptr;
  }
  for (SDL_Texture*& t : g->tex) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

uint8_t to_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool axis_aligned(const Transform2D& m) {
  return (std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f) ||
         (std::fabs(m.a) < 1e-5f && std::fabs(m.d) < 1e-5f);
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
  return r;
}

// Cuts a convex or concave polygon by the half-planes of a convex clip
// polygon (counter-clockwise in y-down screen space: positive area).
template <class V, class Pos, class Lerp>
void clip_convex(std::vector<V>& poly, std::vector<V>& tmp, const std::vector<Vec2>& clip, Pos pos,
                 Lerp lerp) {
  size_t n = clip.size();
  for (size_t e = 0; e < n && !poly.empty(); ++e) {
    Vec2 a = clip[e], b = clip[(e + 1) % n];
    Vec2 ab = b - a;
    // A near-zero edge has no meaningful side: skip it.
    if (std::fabs(ab.x) + std::fabs(ab.y) < 1e-3f) continue;
    tmp.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const V& p = poly[i];
      const V& q = poly[(i + 1) % poly.size()];
      float dp = cross(ab, pos(p) - a), dq = cross(ab, pos(q) - a);
      if (dp >= 0) tmp.push_back(p);
      if ((dp >= 0) != (dq >= 0)) tmp.push_back(lerp(p, q, dp / (dp - dq)));
    }
    poly.swap(tmp);
  }
}

std::vector<Vec2> rect_poly(const SDL_Rect& r) {
  float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
  float x1 = x0 + static_cast<float>(r.w), y1 = y0 + static_cast<float>(r.h);
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

float signed_area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Straight-alpha RGBA8 averaged down from w x h to sw x sh: each target
// texel the mean of the source texels it covers, colours weighted by their
// alpha (a clear texel's colour must not darken the edge).
std::vector<uint8_t> box_scaled(const uint8_t* from, int stride, int w, int h, int sw, int sh) {
  std::vector<uint8_t> out(static_cast<size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    const int y0 = y * h / sh, y1 = std::max(y0 + 1, (y + 1) * h / sh);
    for (int x = 0; x < sw; ++x) {
      const int x0 = x * w / sw, x1 = std::max(x0 + 1, (x + 1) * w / sw);
      uint64_t rgb[3] = {0, 0, 0}, a = 0;
      for (int yy = y0; yy < y1; ++yy) {
        const uint8_t* p = from + static_cast<size_t>(yy) * stride + static_cast<size_t>(x0) * 4;
        for (int xx = x0; xx < x1; ++xx, p += 4) {
          for (int c = 0; c < 3; ++c) rgb[c] += static_cast<uint64_t>(p[c]) * p[3];
          a += p[3];
        }
      }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint8_t* d = out.data() + (static_cast<size_t>(y) * sw + x) * 4;
      for (int c = 0; c < 3; ++c) d[c] = a ? static_cast<uint8_t>((rgb[c] + a / 2) / a) : 0;
      d[3] = static_cast<uint8_t>((a + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  blend_normal_ = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  blend_add_ =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  if (renderer_ && SDL_SetRenderDrawBlendMode(renderer_, blend_normal_) != 0) {
    // Renderers without custom blending (software) get straight alpha.
    premultiplied_ = false;
    blend_normal_ = SDL_BLENDMODE_BLEND;
    blend_add_ = SDL_BLENDMODE_ADD;
    log::warn("canvas: renderer has no custom blend modes; using straight alpha");
  }
  if (renderer_) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    uint32_t px[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    if (white_) SDL_UpdateTexture(white_, nullptr, px, 8);
  }
  // The platform may have installed metrics over the same font already:
  // replacing them would only make every label measure again.
  auto* installed = dynamic_cast<SdlFontMetrics*>(&font_metrics());
  if (fonts_ && !(installed && installed->fonts() == fonts_.get())) {
    set_font_metrics(std::make_unique<SdlFontMetrics>(fonts_));
    owns_metrics_ = true;
  }
  if (fonts_ && renderer_) atlas_ = std::make_unique<GlyphAtlas>(renderer_, fonts_, premultiplied_);
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    int most = std::min(info.max_texture_width, info.max_texture_height);
    if (most <= 0) most = std::max(info.max_texture_width, info.max_texture_height);
    if (most > 0 && most < std::max(kPicturePage, GlyphAtlas::kPageSize))
      set_max_texture_size(most);
  }
  int w = 720, h = 1280;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  screen_ = {0, 0, w, h};
}

void SdlCanvas::set_max_texture_size(int px) {
  max_texture_ = std::max(px, 0);
  if (max_texture_ == 0) return;
  if (max_texture_ < kPicturePage && picture_pages_on_) {
    picture_pages_on_ = false;
    log::warn("canvas: the renderer's textures stop at " + std::to_string(max_texture_) +
              " px, under the " + std::to_string(kPicturePage) +
              " px picture pages: every picture gets a texture of its own");
  }
  int page = GlyphAtlas::kPageSize;
  while (page > max_texture_ && page > 64) page /= 2;
  if (atlas_ && page != atlas_->page_size()) {
    log::warn("canvas: the renderer's textures stop at " + std::to_string(max_texture_) +
              " px: glyph pages of " + std::to_string(page) + " px");
    atlas_ = std::make_unique<GlyphAtlas>(renderer_, fonts_, premultiplied_, page);
    const size_t k = static_cast<size_t>(GlyphAtlas::kPageSize / page);
    atlas_->set_max_pages(2 * k * k);
  }
}

SdlCanvas::~SdlCanvas() {
  {
    std::lock_guard lock(g_gpu_mutex);
    for (auto it = g_graveyard.begin(); it != g_graveyard.end();) {
      if ((*it)->owner == this) {
        destroy_gpu(*it);
        g_live.erase(*it);
        delete *it;
        it = g_graveyard.erase(it);
      } else {
        ++it;
      }
    }
    for (GpuTexture* g : g_live)
      if (g->owner == this) {
        destroy_gpu(g);
        g->owner = nullptr;
      }
  }
  // Layout code goes back to the estimate rather than a font nobody draws.
  auto* m = dynamic_cast<SdlFontMetrics*>(&font_metrics());
  if (owns_metrics_ && m && m->fonts() == fonts_.get()) set_font_metrics(nullptr);
  atlas_.reset();
  silhouettes_.clear();
  for (PicturePage& p : picture_pages_)
    if (p.tex) SDL_DestroyTexture(p.tex);
  if (white_) SDL_DestroyTexture(white_);
}

void SdlCanvas::collect_garbage() {
  std::lock_guard lock(g_gpu_mutex);
  for (auto it = g_graveyard.begin(); it != g_graveyard.end();) {
    if ((*it)->owner == this) {
      destroy_gpu(*it);
      g_live.erase(*it);
      delete *it;
      it = g_graveyard.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlCanvas::begin_frame(const Transform2D& view, SDL_Rect screen) {
  collect_garbage();
  ++frame_;
  stats_ = {};
  view_ = view;
  screen_ = screen;
  transform_ = {};
  modulate_ = {};
  clips_.clear();
  verts_.clear();
  indices_.clear();
  batch_tex_ = nullptr;
  apply_clip();
  if (atlas_) atlas_->begin_frame();
  raster_budget_ = kScaledGlyphsPerFrame;
  // Meshes unused for a second go; a flood of one-off shapes cannot grow
  // the cache past a bound.
  if (meshes_.size() > 512)
    std::erase_if(meshes_, [&](const auto& kv) { return kv.second.frame + 60 < frame_; });
  if (meshes_.size() > 8192) meshes_.clear();
  if (layouts_.size() > 4096)
    std::erase_if(layouts_, [&](const auto& kv) { return kv.second.frame + 120 < frame_; });
  if (silhouettes_.size() > 256)
    std::erase_if(silhouettes_, [](const auto& kv) { return kv.second.source.expired(); });
}

void SdlCanvas::end_frame() { flush(); }

// ---------------------------------------------------------------- batching

namespace {
// The smallest box holding every pixel that is not fully clear, grown by a
// margin that filtering may reach into; the whole picture when that would
// not save at least half of it.
SDL_Rect visible_part(const Image& img) {
  constexpr int kMargin = 2;
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.pixels.data() + static_cast<size_t>(y) * img.width * 4;
    for (int x = 0; x < img.width; ++x)
      if (row[x * 4 + 3] != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing shows: one clear pixel
  x0 = std::max(x0 - kMargin, 0), y0 = std::max(y0 - kMargin, 0);
  x1 = std::min(x1 + kMargin, img.width - 1), y1 = std::min(y1 + kMargin, img.height - 1);
  SDL_Rect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (static_cast<int64_t>(r.w) * r.h * 2 > static_cast<int64_t>(img.width) * img.height)
    return {0, 0, img.width, img.height};
  return r;
}
}  // namespace

SDL_Texture* SdlCanvas::upload(Texture& t, Filter filter, bool whole) {
  auto* g = static_cast<GpuTexture*>(t.gpu_handle);
  if (g && g->owner != this) {
    // Left over from a canvas that is gone: start afresh.
    std::lock_guard lock(g_gpu_mutex);
    if (!g->owner) {
      g_live.erase(g);
      delete g;
    }
    g = nullptr;
    t.gpu_handle = nullptr;
  }
  if (!g) {
    g = new GpuTexture;
    g->owner = this;
    g->generation = t.generation;
    {
      std::lock_guard lock(g_gpu_mutex);
      g_live.insert(g);
    }
    t.gpu_handle = g;
    t.gpu_release = &release_hook;
  }
  if (g->generation != t.generation || (whole && !g->whole)) {
    bool part = g->part.w > 0 && (g->part.x != 0 || g->part.y != 0 || g->part.w != t.width() ||
                                  g->part.h != t.height());
    if (g->generation != t.generation || part) destroy_gpu(g);
    g->generation = t.generation;
    g->whole = g->whole || whole;
  }
  int slot = filter == Filter::nearest ? 1 : 0;
  if (g->tex[slot]) {
    set_uv(*g, slot);
    return g->tex[slot];
  }
  if (!renderer_) return nullptr;
  // A second filter or a new canvas needs the pixels again after release.
  Image again;
  if (t.image().empty()) again = t.read_pixels();
  const Image& img = t.image().empty() ? again : t.image();
  if (img.empty()) return nullptr;
  // Both filters' copies hold the same part.
  SDL_Texture* other = g->tex[1 - slot];
  if (!other) g->part = g->whole ? SDL_Rect{0, 0, img.width, img.height} : visible_part(img);
  const SDL_Rect& part = g->part;
  const uint8_t* from = img.pixels.data() + (static_cast<size_t>(part.y) * img.width + part.x) * 4;
  if (slot == 0 && picture_pages_on_ && part.w <= kPictureMax && part.h <= kPictureMax &&
      place_picture(*g, from, img.width * 4)) {
    if (!t.keeps_pixels()) t.release_pixels();
    return g->tex[0];
  }
  uv_ = {0, 0, 1, 1};
  // Larger than the renderer takes: drawn from a copy scaled down to fit
  // (the whole texture is drawn, so it fills the same rectangle).
  int w = part.w, h = part.h, stride = img.width * 4;
  std::vector<uint8_t> small;
  if (max_texture_ > 0 && (w > max_texture_ || h > max_texture_)) {
    const double k = static_cast<double>(max_texture_) / std::max(w, h);
    const int sw = std::clamp(static_cast<int>(w * k), 1, max_texture_);
    const int sh = std::clamp(static_cast<int>(h * k), 1, max_texture_);
    small = box_scaled(from, stride, w, h, sw, sh);
    log::warn("canvas: " + t.path() + " is " + std::to_string(w) + "x" + std::to_string(h) +
              ", more than the renderer's " + std::to_string(max_texture_) +
              " px textures: drawn from a smaller copy");
    from = small.data();
    w = sw;
    h = sh;
    stride = w * 4;
  }
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    log::warn("canvas: cannot upload " + t.path() + ": " + SDL_GetError());
    return nullptr;
  }
  if (premultiplied_) {
    std::vector<uint8_t> pm(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = from + static_cast<size_t>(y) * stride;
      uint8_t* dst = pm.data() + static_cast<size_t>(y) * w * 4;
      for (int i = 0; i < w * 4; i += 4) {
        unsigned a = src[i + 3];
        for (int k = 0; k < 3; ++k) dst[i + k] = static_cast<uint8_t>((src[i + k] * a + 127) / 255);
        dst[i + 3] = static_cast<uint8_t>(a);
      }
    }
    SDL_UpdateTexture(tex, nullptr, pm.data(), w * 4);
  } else {
    SDL_UpdateTexture(tex, nullptr, from, stride);
  }
  SDL_SetTextureScaleMode(tex,
                          filter == Filter::nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  g->tex[slot] = tex;
  if (!t.keeps_pixels()) t.release_pixels();
  return tex;
}

void SdlCanvas::set_uv(const GpuTexture& g, int slot) {
  if (slot == 0 && g.page >= 0) {
    constexpr float k = 1.0f / kPicturePage;
    uv_ = {static_cast<float>(g.cell.x) * k, static_cast<float>(g.cell.y) * k,
           static_cast<float>(g.cell.w) * k, static_cast<float>(g.cell.h) * k};
  } else {
    uv_ = {0, 0, 1, 1};
  }
}

bool SdlCanvas::place_picture(GpuTexture& g, const uint8_t* px, int pitch) {
  if (!renderer_) return false;
  const SDL_Rect& part = g.part;
  // Edge texels repeat into the padding: filtering at the picture's edge
  // then sees what a texture of its own clamps to.
  int pw = part.w + 2 * kPicturePad, ph = part.h + 2 * kPicturePad;
  stbrp_rect r{};
  r.w = pw;
  r.h = ph;
  size_t i = 0;
  for (; i < picture_pages_.size(); ++i) {
    stbrp_pack_rects(&picture_pages_[i].pack->ctx, &r, 1);
    if (r.was_packed) break;
  }
  if (i == picture_pages_.size()) {
    PicturePage p;
    p.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              kPicturePage, kPicturePage);
    if (!p.tex) return false;
    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    SDL_Rect block{0, kPicturePage - 4, 4, 4};
    SDL_UpdateTexture(p.tex, &block, white.data(), 16);
    p.pack = std::make_unique<GlyphAtlas::Packer>();
    p.pack->nodes.resize(kPicturePage);
    stbrp_init_target(&p.pack->ctx, kPicturePage, kPicturePage - 4, p.pack->nodes.data(),
                      static_cast<int>(p.pack->nodes.size()));
    picture_pages_.push_back(std::move(p));
    stbrp_pack_rects(&picture_pages_[i].pack->ctx, &r, 1);
    if (!r.was_packed) return false;
  }
  std::vector<uint8_t> buf(static_cast<size_t>(pw) * ph * 4);
  for (int y = 0; y < ph; ++y) {
    int sy = std::clamp(y - kPicturePad, 0, part.h - 1);
    const uint8_t* src = px + static_cast<size_t>(sy) * pitch;
    uint8_t* dst = buf.data() + static_cast<size_t>(y) * pw * 4;
    for (int x = 0; x < pw; ++x) {
      const uint8_t* s = src + std::clamp(x - kPicturePad, 0, part.w - 1) * 4;
      uint8_t* d = dst + x * 4;
      unsigned a = s[3];
      for (int k = 0; k < 3; ++k)
        d[k] = premultiplied_ ? static_cast<uint8_t>((s[k] * a + 127) / 255) : s[k];
      d[3] = static_cast<uint8_t>(a);
    }
  }
  SDL_Rect at{r.x, r.y, pw, ph};
  SDL_UpdateTexture(picture_pages_[i].tex, &at, buf.data(), pw * 4);
  ++picture_pages_[i].live;
  g.page = static_cast<int>(i);
  g.cell = {r.x + kPicturePad, r.y + kPicturePad, part.w, part.h};
  g.tex[0] = picture_pages_[i].tex;
  set_uv(g, 0);
  return true;
}

void SdlCanvas::release_picture(GpuTexture& g) {
  if (g.page < 0 || static_cast<size_t>(g.page) >= picture_pages_.size()) return;
  PicturePage& p = picture_pages_[static_cast<size_t>(g.page)];
  // The packer cannot give single cells back; an emptied page starts over.
  if (--p.live == 0)
    stbrp_init_target(&p.pack->ctx, kPicturePage, kPicturePage - 4, p.pack->nodes.data(),
                      static_cast<int>(p.pack->nodes.size()));
}

bool SdlCanvas::white_in(SDL_Texture* tex, Vec2& uv) const {
  if (!tex) return false;
  for (const PicturePage& p : picture_pages_)
    if (p.tex == tex) {
      uv = {2.0f / kPicturePage, (kPicturePage - 2.0f) / kPicturePage};
      return true;
    }
  if (atlas_)
    for (size_t i = 0; i < atlas_->pages(); ++i)
      if (atlas_->page(static_cast<int>(i)) == tex) {
        uv = atlas_->white_uv();
        return true;
      }
  return false;
}

void SdlCanvas::set_batch(SDL_Texture* tex, int blend) {
  if (tex == batch_tex_ && blend == batch_blend_) return;
  // Shapes so far go on with a page that has their white block.
  Vec2 w;
  if (batch_tex_ == white_ && blend == batch_blend_ && white_in(tex, w)) {
    for (SDL_Vertex& v : verts_) v.tex_coord = {w.x, w.y};
    batch_tex_ = tex;
    return;
  }
  flush();
  batch_tex_ = tex;
  batch_blend_ = blend;
}

void SdlCanvas::flush() {
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  ++stats_.batches;
  stats_.vertices += static_cast<int>(verts_.size());
  if (!dry_run_ && renderer_ && batch_tex_) {
    SDL_SetTextureBlendMode(batch_tex_, batch_blend_ ? blend_add_ : blend_normal_);
    SDL_RenderGeometry(renderer_, batch_tex_, verts_.data(), static_cast<int>(verts_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  verts_.clear();
  indices_.clear();
}

void SdlCanvas::apply_clip() {
  flush();
  if (dry_run_ || !renderer_) return;
  SDL_Rect r = clips_.empty() ? screen_ : clips_.back().rect;
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Color SdlCanvas::sdl_color(const Color& c) {
  // Meshes use few colours, often two in turn (a fill and its fading
  // rim): remember the last two conversions.
  for (ColorMemo& memo : memo_)
    if (memo.color == c) return memo.sdl;
  float a = std::clamp(c.a, 0.0f, 1.0f);
  float k = premultiplied_ ? a : 1.0f;
  SDL_Color out{to_byte(std::clamp(c.r, 0.0f, 1.0f) * k), to_byte(std::clamp(c.g, 0.0f, 1.0f) * k),
                to_byte(std::clamp(c.b, 0.0f, 1.0f) * k), to_byte(a)};
  memo_[memo_next_] = {c, out};
  memo_next_ ^= 1;
  return out;
}

void SdlCanvas::push_vertex(const tess::Vtx& v, int pass) {
  // Meshes use few colours: convert each once.
  if (!(v.color == last_color_) || pass != last_pass_) {
    last_color_ = v.color;
    last_pass_ = pass;
    Color c = v.color;
    float a = std::clamp(c.a, 0.0f, 1.0f);
    float k = static_cast<float>(pass);
    float r = pass == 0 ? c.r : c.r - k, g = pass == 0 ? c.g : c.g - k,
          b = pass == 0 ? c.b : c.b - k;
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    if (premultiplied_) r *= a, g *= a, b *= a;
    last_sdl_color_ = {to_byte(r), to_byte(g), to_byte(b), to_byte(a)};
  }
  verts_.push_back({{v.pos.x, v.pos.y}, last_sdl_color_, {v.uv.x, v.uv.y}});
}

void SdlCanvas::emit_clipped(const tess::Vtx& a, const tess::Vtx& b, const tess::Vtx& c, int pass) {
  clip_a_.assign({a, b, c});
  auto pos = [](const tess::Vtx& v) { return v.pos; };
  auto lerp = [](const tess::Vtx& p, const tess::Vtx& q, float t) {
    return tess::Vtx{p.pos + (q.pos - p.pos) * t, p.color.lerp(q.color, t),
                     p.uv + (q.uv - p.uv) * t};
  };
  clip_convex(clip_a_, clip_b_, clips_.back().polygon, pos, lerp);
  if (clip_a_.size() < 3) return;
  int base = static_cast<int>(verts_.size());
  for (const tess::Vtx& v : clip_a_) push_vertex(v, pass);
  for (size_t i = 1; i + 1 < clip_a_.size(); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + static_cast<int>(i));
    indices_.push_back(base + static_cast<int>(i + 1));
  }
}

void SdlCanvas::submit(const tess::Mesh& mesh, SDL_Texture* tex, Vec2 offset) {
  if (mesh.idx.empty() || !tex) return;
  const SDL_Rect& cr = clips_.empty() ? screen_ : clips_.back().rect;
  if (cr.w <= 0 || cr.h <= 0) return;
  Transform2D m = view_ * transform_ * Transform2D::translation(offset);
  bool poly = !clips_.empty() && !clips_.back().polygon.empty();
  // A shape joins a batch from a page with a white block.
  Vec2 white_uv;
  bool white = tex == white_ && white_in(batch_tex_, white_uv);
  if (white) tex = batch_tex_;
  if (!poly) {
    // The common case, straight into the batch: no clipping polygon, and
    // (found on the way) no colour above 1.
    set_batch(tex, 0);
    size_t base = verts_.size();
    verts_.resize(base + mesh.v.size());
    SDL_Vertex* out = verts_.data() + base;
    bool over = false;
    for (const tess::Vtx& v : mesh.v) {
      Color c = v.color * modulate_;
      if (c.a > 0 && std::max({c.r, c.g, c.b}) > 1.002f) {
        over = true;
        break;
      }
      Vec2 p = m.apply(v.pos);
      Vec2 uv = white ? white_uv : v.uv;
      *out++ = {{p.x, p.y}, sdl_color(c), {uv.x, uv.y}};
    }
    if (!over) {
      size_t ib = indices_.size();
      indices_.resize(ib + mesh.idx.size());
      int* idx = indices_.data() + ib;
      int b = static_cast<int>(base);
      for (int i : mesh.idx) *idx++ = b + i;
      return;
    }
    verts_.resize(base);
  }
  xf_.clear();
  float top = 0;
  for (const tess::Vtx& v : mesh.v) {
    Color c = v.color * modulate_;
    if (c.a > 0) top = std::max({top, c.r, c.g, c.b});
    xf_.push_back({m.apply(v.pos), c, white ? white_uv : v.uv});
  }
  // Over-bright colours: the part above 1 goes on in additive passes.
  int passes = top > 1.002f ? std::min(8, static_cast<int>(std::ceil(top - 1.002f))) : 0;
  for (int pass = 0; pass <= passes; ++pass) {
    set_batch(tex, pass == 0 ? 0 : 1);
    if (poly) {
      for (size_t i = 0; i + 2 < mesh.idx.size(); i += 3)
        emit_clipped(xf_[mesh.idx[i]], xf_[mesh.idx[i + 1]], xf_[mesh.idx[i + 2]], pass);
      continue;
    }
    int base = static_cast<int>(verts_.size());
    for (const tess::Vtx& v : xf_) push_vertex(v, pass);
    for (int i : mesh.idx) indices_.push_back(base + i);
  }
}

float SdlCanvas::pixel_size() const {
  Transform2D m = view_ * transform_;
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  float s = std::max(sx, sy);
  return s > 1e-6f ? 1.0f / s : 1.0f;
}

// ---------------------------------------------------------------- clipping

void SdlCanvas::push_clip(Rect2 r) {
  ++stats_.commands;
  Transform2D m = view_ * transform_;
  std::vector<Vec2> quad = {m.apply(r.pos), m.apply({r.end().x, r.pos.y}), m.apply(r.end()),
                            m.apply({r.pos.x, r.end().y})};
  if (signed_area(quad) < 0) std::reverse(quad.begin(), quad.end());
  const SDL_Rect parent_rect = clips_.empty() ? screen_ : clips_.back().rect;
  bool parent_poly = !clips_.empty() && !clips_.back().polygon.empty();
  Clip c;
  if (axis_aligned(m) && !parent_poly) {
    float x0 = std::min({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
    float y0 = std::min({quad[0].y, quad[1].y, quad[2].y, quad[3].y});
    float x1 = std::max({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
    float y1 = std::max({quad[0].y, quad[1].y, quad[2].y, quad[3].y});
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    SDL_Rect mine{ix0, iy0, static_cast<int>(std::lround(x1)) - ix0,
                  static_cast<int>(std::lround(y1)) - iy0};
    c.rect = intersect(mine, parent_rect);
  } else {
    std::vector<Vec2> poly = parent_poly ? clips_.back().polygon : rect_poly(parent_rect);
    std::vector<Vec2> tmp;
    clip_convex(
        poly, tmp, quad, [](Vec2 v) { return v; },
        [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; });
    // Cutting leaves points that nearly coincide; drop them.
    std::vector<Vec2> clean;
    for (Vec2 p : poly)
      if (clean.empty() || (p - clean.back()).length() > 1e-3f) clean.push_back(p);
    while (clean.size() > 1 && (clean.front() - clean.back()).length() <= 1e-3f) clean.pop_back();
    poly.swap(clean);
    if (poly.size() < 3) {
      c.rect = {parent_rect.x, parent_rect.y, 0, 0};
    } else {
      float x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
      for (Vec2 p : poly) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
      SDL_Rect box{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0,
                   static_cast<int>(std::ceil(y1)) - iy0};
      c.rect = intersect(box, parent_rect);
      c.polygon = std::move(poly);
    }
  }
  clips_.push_back(std::move(c));
  apply_clip();
}

void SdlCanvas::pop_clip() {
  ++stats_.commands;
  if (clips_.empty()) return;
  clips_.pop_back();
  apply_clip();
}

// ---------------------------------------------------------------- pictures

void SdlCanvas::textured_quad(SDL_Texture* tex, Rect2 dst, Rect2 uv, Color color, bool flip_h,
                              bool flip_v) {
  float u0 = uv.pos.x, v0 = uv.pos.y, u1 = uv.end().x, v1 = uv.end().y;
  if (flip_h) std::swap(u0, u1);
  if (flip_v) std::swap(v0, v1);
  scratch_.clear();
  Vec2 p0 = dst.pos, p1 = dst.end();
  scratch_.add(p0, color, {u0, v0});
  scratch_.add({p1.x, p0.y}, color, {u1, v0});
  scratch_.add(p1, color, {u1, v1});
  scratch_.add({p0.x, p1.y}, color, {u0, v1});
  scratch_.quad(0, 1, 2, 3);
  submit(scratch_, tex);
}

void SdlCanvas::draw_texture(const TextureRef& tex, Rect2 dst, Rect2 src, Color color, bool flip_h,
                             bool flip_v, Filter filter) {
  ++stats_.commands;
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  SDL_Texture* t = upload(*tex, filter);
  if (!t) return;
  Vec2 ts = tex->size();
  if (src.size.x == 0 || src.size.y == 0) src = {{0, 0}, ts};
  const SDL_Rect& part = static_cast<GpuTexture*>(tex->gpu_handle)->part;
  // Only what falls on the uploaded part is drawn: the rest is clear.
  float px0 = static_cast<float>(part.x), py0 = static_cast<float>(part.y);
  float px1 = px0 + static_cast<float>(part.w), py1 = py0 + static_cast<float>(part.h);
  float sx0 = std::max(src.pos.x, px0), sx1 = std::min(src.end().x, px1);
  float sy0 = std::max(src.pos.y, py0), sy1 = std::min(src.end().y, py1);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  if (sx0 != src.pos.x || sx1 != src.end().x || sy0 != src.pos.y || sy1 != src.end().y) {
    // Where the kept part lands on dst, mirrored as the picture is.
    float fx0 = (sx0 - src.pos.x) / src.size.x, fx1 = (sx1 - src.pos.x) / src.size.x;
    float fy0 = (sy0 - src.pos.y) / src.size.y, fy1 = (sy1 - src.pos.y) / src.size.y;
    if (flip_h) std::swap(fx0, fx1), fx0 = 1 - fx0, fx1 = 1 - fx1;
    if (flip_v) std::swap(fy0, fy1), fy0 = 1 - fy0, fy1 = 1 - fy1;
    dst = {dst.pos.x + fx0 * dst.size.x, dst.pos.y + fy0 * dst.size.y, (fx1 - fx0) * dst.size.x,
           (fy1 - fy0) * dst.size.y};
  }
  float pw = static_cast<float>(part.w), ph = static_cast<float>(part.h);
  Vec2 at = map_uv({(sx0 - px0) / pw, (sy0 - py0) / ph});
  Rect2 uv{at.x, at.y, (sx1 - sx0) / pw * uv_.size.x, (sy1 - sy0) / ph * uv_.size.y};
  textured_quad(t, dst, uv, color, flip_h, flip_v);
}

void SdlCanvas::draw_nine_patch(const TextureRef& tex, Rect2 dst, float left, float top,
                                float right, float bottom, Color color) {
  ++stats_.commands;
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  SDL_Texture* t = upload(*tex, Filter::linear, true);
  if (!t) return;
  Vec2 ts = tex->size();
  // Corners keep their size unless the frame is smaller than two of them.
  float fx = left + right > dst.size.x && left + right > 0 ? dst.size.x / (left + right) : 1;
  float fy = top + bottom > dst.size.y && top + bottom > 0 ? dst.size.y / (top + bottom) : 1;
  float xs[4] = {dst.pos.x, dst.pos.x + left * fx, dst.end().x - right * fx, dst.end().x};
  float ys[4] = {dst.pos.y, dst.pos.y + top * fy, dst.end().y - bottom * fy, dst.end().y};
  float us[4] = {0, left / ts.x, 1 - right / ts.x, 1};
  float vs[4] = {0, top / ts.y, 1 - bottom / ts.y, 1};
  scratch_.clear();
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) scratch_.add({xs[i], ys[j]}, color, map_uv({us[i], vs[j]}));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int a = j * 4 + i;
      scratch_.quad(a, a + 1, a + 5, a + 4);
    }
  submit(scratch_, t);
}

const SdlCanvas::Silhouette& SdlCanvas::silhouette_for(const TextureRef& tex, int r) {
  auto key = std::make_pair(static_cast<const Texture*>(tex.get()), r);
  auto it = silhouettes_.find(key);
  if (it != silhouettes_.end() && !it->second.source.expired() && it->second.source.lock() == tex &&
      it->second.generation == tex->generation)
    return it->second;
  Silhouette s;
  s.source = tex;
  s.generation = tex->generation;
  Image again;
  if (tex->image().empty()) again = tex->read_pixels();
  const Image& img = tex->image().empty() ? again : tex->image();
  if (img.empty()) {
    log::warn("canvas: silhouette of " + tex->path() + " needs its pixels, which were released");
    return silhouettes_[key] = s;
  }
  int w = img.width, h = img.height;
  auto alpha = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return img.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3];
  };
  Image fill;
  fill.width = w;
  fill.height = h;
  fill.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      fill.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(alpha(x, y));
  s.fill = Texture::from_image(tex->path() + "#silhouette", std::move(fill));
  // Made again from the source should this canvas ever need them again.
  s.fill->keep_pixels(false);
  if (r > 0) {
    // Dilate the alpha by a disc of radius r with a soft rim. Only edge
    // pixels need splatting: the disc of an inner pixel is covered by the
    // shape plus its edge pixels' discs.
    int ow = w + 2 * r, oh = h + 2 * r;
    std::vector<float> out(static_cast<size_t>(ow) * oh, 0.0f);
    std::vector<std::pair<int, int>> kernel_xy;
    std::vector<float> kernel_w;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
      for (int dx = -r - 1; dx <= r + 1; ++dx) {
        float cov = std::clamp(
            static_cast<float>(r) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f,
            1.0f);
        if (cov > 0) kernel_xy.push_back({dx, dy}), kernel_w.push_back(cov);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int a = alpha(x, y);
        if (a == 0) continue;
        float fa = static_cast<float>(a) / 255.0f;
        float& self = out[static_cast<size_t>(y + r) * ow + (x + r)];
        self = std::max(self, fa);
        bool edge = a < 255 || alpha(x - 1, y) < 255 || alpha(x + 1, y) < 255 ||
                    alpha(x, y - 1) < 255 || alpha(x, y + 1) < 255;
        if (!edge) continue;
        for (size_t k = 0; k < kernel_xy.size(); ++k) {
          int ox = x + r + kernel_xy[k].first, oy = y + r + kernel_xy[k].second;
          if (ox < 0 || oy < 0 || ox >= ow || oy >= oh) continue;
          float& d = out[static_cast<size_t>(oy) * ow + ox];
          d = std::max(d, fa * kernel_w[k]);
        }
      }
    Image ring;
    ring.width = ow;
    ring.height = oh;
    ring.pixels.assign(static_cast<size_t>(ow) * oh * 4, 255);
    for (size_t i = 0; i < out.size(); ++i) ring.pixels[i * 4 + 3] = to_byte(out[i]);
    s.outline = Texture::from_image(tex->path() + "#outline", std::move(ring));
    s.outline->keep_pixels(false);
  }
  return silhouettes_[key] = std::move(s);
}

void SdlCanvas::draw_silhouette(const TextureRef& tex, Rect2 dst, Color fill, Color outline,
                                float outline_width) {
  ++stats_.commands;
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || dst.size.x == 0 || dst.size.y == 0) return;
  // The outline is given in drawn pixels; the dilation works in texture pixels.
  float tex_per_dst = static_cast<float>(tex->width()) / std::fabs(dst.size.x);
  int r = outline_width > 0 && outline.a > 0
              ? std::clamp(static_cast<int>(std::lround(outline_width * tex_per_dst)), 1, 128)
              : 0;
  const Silhouette& s = silhouette_for(tex, r);
  if (r > 0 && s.outline) {
    if (SDL_Texture* t = upload(*s.outline, Filter::linear, true)) {
      float gx = static_cast<float>(r) * dst.size.x / static_cast<float>(tex->width());
      float gy = static_cast<float>(r) * dst.size.y / static_cast<float>(tex->height());
      textured_quad(t, {dst.pos.x - gx, dst.pos.y - gy, dst.size.x + 2 * gx, dst.size.y + 2 * gy},
                    uv_, outline);
    }
  }
  if (s.fill && fill.a > 0)
    if (SDL_Texture* t = upload(*s.fill, Filter::linear, true)) textured_quad(t, dst, uv_, fill);
}

// ---------------------------------------------------------------- shapes

void SdlCanvas::draw_rect(Rect2 r, Color color) {
  ++stats_.commands;
  scratch_.clear();
  scratch_.add(r.pos, color);
  scratch_.add({r.end().x, r.pos.y}, color);
  scratch_.add(r.end(), color);
  scratch_.add({r.pos.x, r.end().y}, color);
  scratch_.quad(0, 1, 2, 3);
  submit(scratch_, white_);
}

void SdlCanvas::draw_rect_outline(Rect2 r, Color color, float width) {
  ++stats_.commands;
  if (width <= 0) return;
  // Centred on the rect's edges, as four quads that never overlap.
  float h = width * 0.5f;
  Rect2 o = r.grown(h);
  float ix0 = r.pos.x + h, iy0 = r.pos.y + h, ix1 = r.end().x - h, iy1 = r.end().y - h;
  if (ix1 < ix0) ix0 = ix1 = r.center().x;
  if (iy1 < iy0) iy0 = iy1 = r.center().y;
  scratch_.clear();
  auto box = [&](float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    int a = scratch_.add({x0, y0}, color);
    scratch_.add({x1, y0}, color);
    scratch_.add({x1, y1}, color);
    scratch_.add({x0, y1}, color);
    scratch_.quad(a, a + 1, a + 2, a + 3);
  };
  box(o.pos.x, o.pos.y, o.end().x, iy0);
  box(o.pos.x, iy1, o.end().x, o.end().y);
  box(o.pos.x, iy0, ix0, iy1);
  box(ix1, iy0, o.end().x, iy1);
  submit(scratch_, white_);
}

void SdlCanvas::key_begin(char kind) {
  key_.clear();
  key_ += kind;
}

template <class T>
void SdlCanvas::key_add(const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  key_.append(reinterpret_cast<const char*>(&v), sizeof v);
}

float SdlCanvas::key_pixel_size() {
  // Eighth-octave steps: a feather or a curve step at most 4.5 % off,
  // and a zoom tween needs a few meshes, not one a frame.
  int step = static_cast<int>(std::lround(std::log2(pixel_size()) * 8.0f));
  key_add(step);
  return std::exp2(static_cast<float>(step) / 8.0f);
}

SdlCanvas::CachedMesh& SdlCanvas::cached_mesh(bool& hit) {
  auto it = meshes_.find(key_);
  hit = it != meshes_.end();
  if (!hit) {
    it = meshes_.emplace(key_, CachedMesh{}).first;
    ++mesh_builds_;
  }
  it->second.frame = frame_;
  return it->second;
}

void SdlCanvas::draw_style_box(Rect2 r, const StyleBox& style) {
  ++stats_.commands;
  key_begin('b');
  key_add(r.size);
  // What shapes the mesh (the margins do not).
  key_add(style.fill);
  key_add(style.border_color);
  key_add(std::array{style.border_left, style.border_top, style.border_right, style.border_bottom,
                     style.radius_tl, style.radius_tr, style.radius_br, style.radius_bl,
                     style.shadow_size, style.shadow_offset.x, style.shadow_offset.y});
  key_add(style.shadow_color);
  key_add(std::array{style.anti_aliased, style.draw_center});
  float px = key_pixel_size();
  bool hit = false;
  CachedMesh& c = cached_mesh(hit);
  if (!hit) tess::style_box(c.mesh, {{0, 0}, r.size}, style, px);
  submit(c.mesh, white_, r.pos);
}

void SdlCanvas::draw_polygon(std::span<const Vec2> points, Color color) {
  ++stats_.commands;
  if (points.empty()) return;
  key_begin('g');
  key_add(color);
  Vec2 o = points[0];
  for (Vec2 p : points) key_add(p - o);
  bool hit = false;
  CachedMesh& c = cached_mesh(hit);
  if (!hit) {
    std::vector<Vec2> rel;
    rel.reserve(points.size());
    for (Vec2 p : points) rel.push_back(p - o);
    tess::polygon(c.mesh, rel, color);
  }
  submit(c.mesh, white_, o);
}

void SdlCanvas::draw_triangles(std::span<const Vec2> points, std::span<const Color> colors) {
  ++stats_.commands;
  scratch_.clear();
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    for (size_t k = i; k < i + 3; ++k) {
      int v = scratch_.add(points[k], k < colors.size() ? colors[k] : Color{});
      scratch_.idx.push_back(v);
    }
  submit(scratch_, white_);
}

void SdlCanvas::draw_polyline(std::span<const Vec2> points, Color color, float width,
                              bool round_joints, bool round_caps, bool anti_aliased) {
  ++stats_.commands;
  if (points.empty()) return;
  key_begin('l');
  key_add(color);
  key_add(width);
  key_add(std::array{round_joints, round_caps, anti_aliased});
  Vec2 o = points[0];
  for (Vec2 p : points) key_add(p - o);
  float px = key_pixel_size();
  bool hit = false;
  CachedMesh& c = cached_mesh(hit);
  if (!hit) {
    std::vector<Vec2> rel;
    rel.reserve(points.size());
    for (Vec2 p : points) rel.push_back(p - o);
    tess::polyline(c.mesh, rel, color, width, round_joints, round_caps, false,
                   anti_aliased ? px : 0, px);
  }
  submit(c.mesh, white_, o);
}

void SdlCanvas::draw_line(Vec2 a, Vec2 b, Color color, float width, bool anti_aliased) {
  Vec2 pts[2] = {a, b};
  draw_polyline(pts, color, width, false, false, anti_aliased);
}

void SdlCanvas::draw_circle(Vec2 center, float radius, Color color) {
  ++stats_.commands;
  key_begin('c');
  key_add(radius);
  key_add(color);
  float px = key_pixel_size();
  bool hit = false;
  CachedMesh& c = cached_mesh(hit);
  if (!hit) tess::circle(c.mesh, {0, 0}, radius, color, px, px);
  submit(c.mesh, white_, center);
}

void SdlCanvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points,
                         Color color, float width, bool anti_aliased) {
  ++stats_.commands;
  points = std::clamp(points, 2, 1024);
  float sweep = end_angle - start_angle;
  bool full = std::fabs(sweep) >= 2.0f * static_cast<float>(kPi) - 1e-4f;
  int count = full ? points - 1 : points;
  if (count < 2) return;
  key_begin('a');
  key_add(std::array{radius, start_angle, end_angle, width});
  key_add(points);
  key_add(color);
  key_add(anti_aliased);
  float px = key_pixel_size();
  bool hit = false;
  CachedMesh& c = cached_mesh(hit);
  if (!hit) {
    std::vector<Vec2> pts;
    for (int i = 0; i < count; ++i) {
      float a = start_angle + sweep * static_cast<float>(i) / static_cast<float>(points - 1);
      pts.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    tess::polyline(c.mesh, pts, color, width, false, false, full, anti_aliased ? px : 0, px);
  }
  submit(c.mesh, white_, center);
}

// ---------------------------------------------------------------- text

const SdlCanvas::Layout& SdlCanvas::layout_for(std::string_view text, int size, float wrap) {
  key_begin('t');
  key_add(size);
  key_add(wrap);
  key_ += text;
  auto it = layouts_.find(key_);
  if (it == layouts_.end()) {
    Layout l;
    l.lines = wrap_text(text, size, wrap);
    for (const std::string& line : l.lines)
      l.widths.push_back(line.empty() ? 0 : fonts_->measure(line, size).x);
    it = layouts_.emplace(key_, std::move(l)).first;
  }
  it->second.frame = frame_;
  return it->second;
}

void SdlCanvas::text_quads(const std::vector<GlyphAtlas::Quad>& quads, Vec2 origin, float kx,
                           float ky, Color color) {
  scratch_.clear();
  int page = -1;
  for (const GlyphAtlas::Quad& q : quads) {
    if (q.page != page && !scratch_.v.empty()) {
      submit(scratch_, atlas_->page(page));
      scratch_.clear();
    }
    page = q.page;
    Vec2 p0{origin.x + q.x0 * kx, origin.y + q.y0 * ky};
    Vec2 p1{origin.x + q.x1 * kx, origin.y + q.y1 * ky};
    int a = scratch_.add(p0, color, {q.u0, q.v0});
    scratch_.add({p1.x, p0.y}, color, {q.u1, q.v0});
    scratch_.add(p1, color, {q.u1, q.v1});
    scratch_.add({p0.x, p1.y}, color, {q.u0, q.v1});
    scratch_.quad(a, a + 1, a + 2, a + 3);
  }
  if (!scratch_.v.empty()) submit(scratch_, atlas_->page(page));
}

namespace {
float scale_of(const Transform2D& t) {
  return std::max(std::sqrt(t.a * t.a + t.b * t.b), std::sqrt(t.c * t.c + t.d * t.d));
}

// The step text is rasterised at under the total scale `s`, of which `own`
// comes from its nodes; `node_scaled` when a node scales it.
float text_step(float s, float own, bool* node_scaled) {
  *node_scaled = false;
  if (std::fabs(s - 1.0f) < 0.04f) return 1.0f;
  if (std::fabs(own - 1.0f) < 0.04f) return std::clamp(std::round(s * 64.0f) / 64.0f, 0.25f, 4.0f);
  *node_scaled = true;
  if (s <= 1.0f) return s <= 0.26f ? 0.25f : s <= 0.51f ? 0.5f : s <= 0.76f ? 0.75f : 1.0f;
  if (s < 1.15f) return 1.0f;  // a slight push-in (a screen's opening) stretches the raster at rest
  return std::clamp(std::ceil(s * 4.0f - 0.05f) / 4.0f, 1.0f, 4.0f);
}

// While a node shrinks text, the raster size comes from a ladder of pixel
// sizes (steps of about 9 %) rather than from the label's own size: pop-ups
// whose sizes differ (a combo grows a size with every count) share the
// rasters they grow through, so each new one rasterises little more than
// its size at rest. Text zoomed up keeps its exact step, to stay crisp.
void text_raster(const TextStyle& style, float step, bool on_ladder, int& size_out,
                 int& outline_out) {
  int r = std::clamp(static_cast<int>(std::lround(style.size * step)), 4, 256);
  if (on_ladder && step < 1.0f) {
    static const int kLadder[] = {4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                                  15,  16,  18,  20,  22,  24,  26,  28,  30,  33,  36,
                                  40,  44,  48,  52,  57,  62,  68,  74,  81,  88,  96,
                                  105, 115, 125, 137, 150, 164, 180, 200, 220, 240, 256};
    const int* rung = std::lower_bound(std::begin(kLadder), std::end(kLadder), r);
    if (rung != std::end(kLadder)) r = *rung;
  }
  size_out = r;
  float o = static_cast<float>(std::max(style.outline, 0));
  float qe = static_cast<float>(r) / static_cast<float>(style.size);
  outline_out = style.outline > 0 ? std::max(1, static_cast<int>(std::lround(o * qe))) : 0;
}
}  // namespace

void SdlCanvas::warm_text(std::string_view utf8, const TextStyle& style, bool growing) {
  if (!fonts_ || !atlas_ || utf8.empty() || style.size <= 0) return;
  float v = scale_of(view_);
  auto warm = [&](float k) {
    bool node_scaled = false;
    float q = text_step(v * k, k, &node_scaled);
    int size, outline;
    text_raster(style, q, node_scaled, size, outline);
    atlas_->line(utf8, size, outline);
  };
  warm(1.0f);
  // The steps a pop-up passes through while it grows from a quarter of its
  // size to a little past it (an overshoot); most land on the same rasters.
  if (growing)
    for (float k = 0.25f; k <= 1.1f; k += 1.0f / 128) warm(k);
}

void SdlCanvas::draw_text(std::string_view utf8, Vec2 pos, const TextStyle& style, float wrap_width,
                          HAlign align) {
  ++stats_.commands;
  if (!fonts_) {
    if (!warned_no_font_) log::warn("canvas: no font, text is not drawn");
    warned_no_font_ = true;
    return;
  }
  if (utf8.empty() || style.size <= 0 || !atlas_) return;
  const Layout& layout = layout_for(utf8, style.size, wrap_width);
  float lh = fonts_->line_height(style.size);
  float o = static_cast<float>(std::max(style.outline, 0));
  float block_w = 0;
  for (float w : layout.widths) block_w = std::max(block_w, w);
  float box_w = wrap_width > 0 ? wrap_width : block_w;
  // Rasterise at the size it appears on screen. Text at its natural size
  // (only the window's scale applies) is rendered exactly; text being scaled
  // by its node (toasts and popups growing) uses a few coarse steps rounded
  // up, so a grow animation needs about four sizes of its glyphs, which the
  // next animation finds in the atlas.
  Transform2D m = view_ * transform_;
  bool node_scaled = false;
  float q = text_step(scale_of(m), scale_of(transform_), &node_scaled);
  auto raster_at = [&](float step, bool on_ladder, int& size_out, int& outline_out) {
    text_raster(style, step, on_ladder, size_out, outline_out);
  };
  int size_r, o_r;
  raster_at(q, node_scaled, size_r, o_r);
  float q_eff = static_cast<float>(size_r) / static_cast<float>(style.size);
  float factor = align == HAlign::left ? 0.0f : align == HAlign::center ? 0.5f : 1.0f;
  // When one raster pixel lands on one screen pixel (natural size, and
  // scaled text at one of its steps) the line is placed on whole screen
  // pixels, so the glyphs are drawn exactly as rasterised.
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  bool exact = axis_aligned(m) && std::fabs(sx / q_eff - 1.0f) < 0.01f &&
               std::fabs(sy / q_eff - 1.0f) < 0.01f;
  Transform2D to_local = exact ? m.inverse() : Transform2D{};
  // A frame rasterises at most a budget of new glyphs. Past it, a line is
  // drawn from a raster of it at a neighbouring size already in the atlas
  // (its size at rest for a pop-up still growing, a step of its growth for
  // one that came to rest), stretched, until its turn comes: a burst of new
  // pop-ups cannot stall one frame. A line with no raster at all is drawn
  // at once.
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    bool fresh = false;
    int size_l = size_r, o_l = o_r;
    bool exact_l = exact;
    uint64_t before = atlas_->glyphs_rasterised();
    const GlyphAtlas::Line* t = atlas_->line(line, size_r, o_r, &fresh, raster_budget_ > 0);
    if (!t) {
      exact_l = false;
      const float nearby[] = {1.0f, 0.75f, 1.25f, 0.5f};
      for (float step : nearby) {
        raster_at(step, step != 1.0f, size_l, o_l);
        if (size_l == size_r && o_l == o_r) continue;
        if ((t = atlas_->line(line, size_l, o_l, &fresh, false))) break;
      }
      if (!t) {
        size_l = size_r, o_l = o_r, exact_l = exact;
        t = atlas_->line(line, size_r, o_r, &fresh);
      }
    }
    raster_budget_ -= static_cast<int>(atlas_->glyphs_rasterised() - before);
    float q_l = static_cast<float>(size_l) / static_cast<float>(style.size);
    if (!t) continue;
    if (fresh) ++stats_.text_renders;
    float lw = layout.widths[i];
    float drawn_w = exact_l ? static_cast<float>(t->width) / q_l : lw;
    Vec2 origin{pos.x + (box_w - drawn_w) * factor,
                pos.y + static_cast<float>(i) * (lh + static_cast<float>(style.line_spacing))};
    float kx, ky;
    if (exact_l) {
      kx = ky = 1.0f / q_l;
      Vec2 at = m.apply(origin);
      origin = to_local.apply({std::round(at.x), std::round(at.y)});
    } else {
      // The raster's box stretched onto the measured one.
      kx = (lw + 2 * o) / static_cast<float>(std::max(t->width + 2 * o_l, 1));
      ky = (lh + 2 * o) / static_cast<float>(std::max(t->height + 2 * o_l, 1));
    }
    const auto& shape = o_l > 0 ? t->shape : t->fill;
    if (style.shadow_color.a > 0)
      text_quads(shape, origin + style.shadow_offset, kx, ky, style.shadow_color);
    if (o_l > 0 && style.outline_color.a > 0)
      text_quads(t->shape, origin, kx, ky, style.outline_color);
    text_quads(t->fill, origin, kx, ky, style.color);
  }
}

// ---------------------------------------------------------------- offscreen

Image SdlCanvas::render_to_image(int w, int h, Color clear,
                                 const std::function<void(Canvas&)>& draw, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return Image{};
  };
  if (!renderer_) return fail("no renderer");
  if (w <= 0 || h <= 0) return fail("empty size");
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return fail(std::string("cannot create a render target: ") + SDL_GetError());
  flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect saved_screen = screen_;
  Transform2D saved_view = view_;
  if (SDL_SetRenderTarget(renderer_, target) != 0) {
    SDL_DestroyTexture(target);
    return fail(std::string("cannot render to a texture: ") + SDL_GetError());
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  float a = std::clamp(clear.a, 0.0f, 1.0f);
  float pm = premultiplied_ ? a : 1.0f;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, to_byte(clear.r * pm), to_byte(clear.g * pm),
                         to_byte(clear.b * pm), to_byte(a));
  SDL_RenderClear(renderer_);
  begin_frame({}, {0, 0, w, h});
  draw(*this);
  end_frame();
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
  std::string why = rc != 0 ? std::string("cannot read pixels: ") + SDL_GetError() : "";
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  screen_ = saved_screen;
  view_ = saved_view;
  clips_.clear();
  apply_clip();
  if (rc != 0) return fail(why);
  if (premultiplied_)
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
      unsigned al = img.pixels[i + 3];
      if (al == 0 || al == 255) continue;
      for (int k = 0; k < 3; ++k)
        img.pixels[i + k] =
            static_cast<uint8_t>(std::min(255u, (img.pixels[i + k] * 255u + al / 2) / al));
    }
  return img;
}

}  // namespace eng
