// The Canvas on an SDL_Renderer. Everything becomes triangles for
// SDL_RenderGeometry, collected in one vertex buffer that is flushed when
// the texture, filter, blend mode or clip changes.
//
// Colours: textures are uploaded with premultiplied alpha (no dark fringes
// under linear filtering). Vertex colours clamp at 255, so a colour above 1
// draws once at min(c, 1) and then adds the excess in additive passes
// (c = 2.4: x1, +x1, +x0.4), which is the multiply-then-clamp result.
//
// Clipping: an axis-aligned clip (in screen space) is a scissor rect. A
// rotated or sheared one is a convex polygon, and every triangle drawn
// inside it is cut against it on the CPU (Sutherland-Hodgman), which nests
// freely and needs no render target.
//
// Pictures: a linear picture up to 512 pixels a side (its visible part)
// goes on a shared 2048 page, edge texels repeated into a padding so
// filtering at its edge is what a texture of its own gives; nearest and
// larger ones keep their own texture. Every picture and glyph page holds a
// white block, so shapes batch with whatever page is current.
//
// Shapes: style boxes, circles, polylines, arcs and polygons are
// tessellated once per set of parameters, relative to their own origin and
// at the pixel size rounded to eighth-octave steps, and kept in a cache
// swept of meshes unused for a second; a cached mesh is only transformed
// per draw, so moving, turning or fading a panel costs no tessellation.
//
// Text: glyphs are rasterised once per (size, outline) into a glyph atlas
// (glyph_atlas.h) and a line is a run of quads over it, so labels batch
// together and a changed number costs vertices only. Text under a scale is
// rasterised at the scaled size (in coarse steps while a node scales it,
// shrunk text on a ladder of pixel sizes shared by pop-ups of any size)
// and drawn back down, so it stays crisp when zoomed. A frame rasterises a
// budget of new glyphs; a line past it is drawn from a neighbouring raster
// already held, until its turn.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/glyph_atlas.h"
#include "engine/sdl/tessellate.h"

namespace eng {

class SdlCanvas : public Canvas {
 public:
  // fonts may be null: text is then skipped (with one warning).
  SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Starts a frame: `view` maps logical pixels to output pixels; `screen`
  // (output pixels) bounds all drawing, e.g. the letterboxed area.
  void begin_frame(const Transform2D& view, SDL_Rect screen);
  // Submits what is still batched.
  void end_frame();
  // Renders `draw` into an offscreen w x h target (view = identity) on a
  // cleared background and reads it back as RGBA8. Empty on failure.
  Image render_to_image(int w, int h, Color clear, const std::function<void(Canvas&)>& draw,
                        std::string* error = nullptr);
  // Geometry is built but never sent to the GPU (CPU cost measurements).
  void set_dry_run(bool on) { dry_run_ = on; }
  // Off: every picture uploaded from now on gets a texture of its own (to
  // compare against).
  void set_picture_pages(bool on) { picture_pages_on_ = on; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool premultiplied() const { return premultiplied_; }
  // The glyph atlas: glyphs held, bytes (GPU pages and CPU copies), pages.
  size_t text_cache_entries() const { return atlas_ ? atlas_->glyphs() : 0; }
  size_t text_cache_bytes() const { return atlas_ ? atlas_->bytes() : 0; }
  size_t text_pages() const { return atlas_ ? atlas_->pages() : 0; }
  uint64_t glyphs_rasterised() const { return atlas_ ? atlas_->glyphs_rasterised() : 0; }
  // Shape meshes tessellated so far (cache misses) and held now.
  uint64_t mesh_builds() const { return mesh_builds_; }
  size_t mesh_cache_entries() const { return meshes_.size(); }
  void set_text_page_limit(size_t pages) {
    if (atlas_) atlas_->set_max_pages(pages);
  }
  // The largest texture side the renderer takes (0: no limit known), as it
  // says at start-up. Under the pages' 2048 px the pictures keep textures of
  // their own, the glyph pages shrink to fit (more of them, the same bytes),
  // and a picture larger than the limit is uploaded scaled down, each with a
  // warning. Tests set it before anything is drawn.
  void set_max_texture_size(int px);
  int max_texture_size() const { return max_texture_; }

  void set_transform(const Transform2D& t) override { transform_ = t; }
  const Transform2D& transform() const override { return transform_; }
  void set_modulate(Color c) override { modulate_ = c; }
  Color modulate() const override { return modulate_; }
  void push_clip(Rect2 local_rect) override;
  void pop_clip() override;

  void draw_texture(const TextureRef& tex, Rect2 dst, Rect2 src = {}, Color color = {1, 1, 1, 1},
                    bool flip_h = false, bool flip_v = false,
                    Filter filter = Filter::linear) override;
  void draw_silhouette(const TextureRef& tex, Rect2 dst, Color fill, Color outline,
                       float outline_width) override;
  void draw_nine_patch(const TextureRef& tex, Rect2 dst, float left, float top, float right,
                       float bottom, Color color = {1, 1, 1, 1}) override;
  void draw_rect(Rect2 r, Color color) override;
  void draw_rect_outline(Rect2 r, Color color, float width) override;
  void draw_style_box(Rect2 r, const StyleBox& style) override;
  void draw_polygon(std::span<const Vec2> points, Color color) override;
  void draw_triangles(std::span<const Vec2> points, std::span<const Color> colors) override;
  void draw_polyline(std::span<const Vec2> points, Color color, float width,
                     bool round_joints = false, bool round_caps = false,
                     bool anti_aliased = true) override;
  void draw_line(Vec2 a, Vec2 b, Color color, float width = 1, bool anti_aliased = true) override;
  void draw_circle(Vec2 center, float radius, Color color) override;
  void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points,
                Color color, float width, bool anti_aliased = true) override;
  void draw_text(std::string_view utf8, Vec2 pos, const TextStyle& style, float wrap_width = 0,
                 HAlign align = HAlign::left) override;
  void warm_text(std::string_view utf8, const TextStyle& style, bool growing = false) override;

  DrawStats stats() const override { return stats_; }
  void reset_stats() override { stats_ = {}; }

  struct GpuTexture;  // per Texture upload, shared with the release hook

 private:
  struct Layout {
    std::vector<std::string> lines;
    std::vector<float> widths;
    uint64_t frame = 0;
  };
  struct Clip {
    SDL_Rect rect;              // scissor, output pixels
    std::vector<Vec2> polygon;  // convex, screen space; empty when axis-aligned
  };
  struct Silhouette {
    std::weak_ptr<Texture> source;
    uint32_t generation = 0;
    TextureRef fill, outline;
  };

  struct CachedMesh {
    tess::Mesh mesh;
    uint64_t frame = 0;
  };

  // `whole`: the caller maps uv 0..1 onto the full picture, so no part of
  // it may be left out. Sets uv_ to where the uploaded part lies in the
  // returned texture (a picture page holds many).
  SDL_Texture* upload(Texture& tex, Filter filter, bool whole = false);
  // Picture pages: small linear pictures share a few large textures, so a
  // screen of them draws in few batches; each page holds a white block
  // that shapes draw from, so they join the batch too.
  struct PicturePage {
    SDL_Texture* tex = nullptr;
    std::unique_ptr<GlyphAtlas::Packer> pack;
    int live = 0;  // pictures placed; the page is packed afresh at none
  };
  static constexpr int kPicturePage = 2048, kPictureMax = 512, kPicturePad = 2;
  bool place_picture(GpuTexture& g, const uint8_t* px, int pitch);
  void set_uv(const GpuTexture& g, int slot);

 public:
  void release_picture(GpuTexture& g);  // from the release path
 private:
  // Where shapes may draw from `tex` (its white block), or null.
  bool white_in(SDL_Texture* tex, Vec2& uv) const;
  Vec2 map_uv(Vec2 uv) const {
    return {uv_.pos.x + uv.x * uv_.size.x, uv_.pos.y + uv.y * uv_.size.y};
  }
  // `offset`: added to every vertex before the transform.
  void submit(const tess::Mesh& mesh, SDL_Texture* tex, Vec2 offset = {0, 0});
  // The cached mesh for the key being built in key_ (null: tessellate
  // into the returned entry's mesh, which is empty).
  CachedMesh& cached_mesh(bool& hit);
  void key_begin(char kind);
  template <class T>
  void key_add(const T& v);
  float key_pixel_size();  // pixel_size() rounded to a step, added to the key
  void emit_clipped(const tess::Vtx& a, const tess::Vtx& b, const tess::Vtx& c, int pass);
  void push_vertex(const tess::Vtx& v, int pass);
  SDL_Color sdl_color(const Color& c);  // modulated colour, not over-bright
  void set_batch(SDL_Texture* tex, int blend);
  void flush();
  void apply_clip();
  float pixel_size() const;  // local units per output pixel
  void textured_quad(SDL_Texture* tex, Rect2 dst, Rect2 uv, Color color, bool flip_h = false,
                     bool flip_v = false);
  const Layout& layout_for(std::string_view text, int size, float wrap);
  void text_quads(const std::vector<GlyphAtlas::Quad>& quads, Vec2 origin, float kx, float ky,
                  Color color);
  const Silhouette& silhouette_for(const TextureRef& tex, int outline_px);
  void collect_garbage();

  SDL_Renderer* renderer_;
  std::shared_ptr<FontSet> fonts_;
  bool premultiplied_ = true;
  bool dry_run_ = false;
  SDL_BlendMode blend_normal_, blend_add_;
  SDL_Texture* white_ = nullptr;
  Rect2 uv_{0, 0, 1, 1};
  bool picture_pages_on_ = true;
  std::vector<PicturePage> picture_pages_;
  int max_texture_ = 0;

  Transform2D view_, transform_, full_;
  Color modulate_;
  std::vector<Clip> clips_;
  SDL_Rect screen_{0, 0, 0, 0};

  // Current batch.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batch_tex_ = nullptr;
  int batch_blend_ = 0;
  Color last_color_{-1, -1, -1, -1};
  int last_pass_ = -1;
  SDL_Color last_sdl_color_{};
  struct ColorMemo {
    Color color{-1, -1, -1, -1};
    SDL_Color sdl{};
  };
  ColorMemo memo_[2];
  int memo_next_ = 0;
  tess::Mesh scratch_;
  std::vector<tess::Vtx> xf_, clip_a_, clip_b_;

  std::unique_ptr<GlyphAtlas> atlas_;
  std::unordered_map<std::string, CachedMesh> meshes_;
  std::string key_;
  uint64_t mesh_builds_ = 0;
  std::unordered_map<std::string, Layout> layouts_;
  std::map<std::pair<const Texture*, int>, Silhouette> silhouettes_;
  uint64_t frame_ = 0;
  bool warned_no_font_ = false;
  // New glyphs a frame for text at a scaled step (see draw_text).
  static constexpr int kScaledGlyphsPerFrame = 6;
  int raster_budget_ = kScaledGlyphsPerFrame;
  bool owns_metrics_ = false;  // installed by this canvas, removed with it

  DrawStats stats_;
};

}  // namespace eng
