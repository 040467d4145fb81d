// The glyph atlas against SDL_ttf's own rendering of whole lines (what the
// canvas drew before it had an atlas): the same pixels within a small
// tolerance for sizes, outlines, shadows and Chinese; glyphs rasterised
// once; crisp under the scales tweens use; pages recycled as new Chinese
// glyphs keep coming.
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/glyph_atlas.h"
#include "tests/sdl/gl_fixture.h"

namespace eng {
namespace {

using testing::GlCanvasTest;

struct Rgba {
  float r, g, b, a;
};

// A whole line the old way: SDL_ttf renders the fill and the outlined
// font; the outline picture with the fill merged in is the shape, the fill
// sits over it at (o, o); shadow, outline and fill are tinted coverage
// blended over the background.
class Reference {
 public:
  explicit Reference(int index) : index_(index) {
    if (!TTF_WasInit()) TTF_Init();
  }
  ~Reference() {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  }
  TTF_Font* font(int size, int outline) {
    auto& f = fonts_[{size, outline}];
    if (!f) {
      f = TTF_OpenFontIndex(FontSet::kDefaultPath, size, index_);
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
      if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    return f;
  }
  // Straight RGBA over an opaque background, text's top-left at (x, y).
  Image draw(int w, int h, Color bg, const std::string& text, const TextStyle& st, int x, int y) {
    std::vector<Rgba> px(static_cast<size_t>(w) * h, Rgba{bg.r, bg.g, bg.b, 1});
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* sf = TTF_RenderUTF8_Blended(font(st.size, 0), text.c_str(), white);
    SDL_Surface* so = st.outline > 0
                          ? TTF_RenderUTF8_Blended(font(st.size, st.outline), text.c_str(), white)
                          : nullptr;
    int o = so ? st.outline : 0;
    int cw = std::max(sf->w + 2 * o, so ? so->w : 0), ch = std::max(sf->h + 2 * o, so ? so->h : 0);
    std::vector<float> fill(static_cast<size_t>(cw) * ch, 0), shape(fill.size(), 0);
    auto read = [&](SDL_Surface* s, int ox, int oy, std::vector<float>& into) {
      SDL_LockSurface(s);
      for (int yy = 0; yy < s->h; ++yy)
        for (int xx = 0; xx < s->w; ++xx) {
          uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         yy * s->pitch)[xx];
          float a = static_cast<float>(v >> 24) / 255.0f;
          float& d = into[static_cast<size_t>(yy + oy) * cw + (xx + ox)];
          d = std::max(d, a);
        }
      SDL_UnlockSurface(s);
    };
    read(sf, o, o, fill);
    if (so) read(so, 0, 0, shape);
    read(sf, o, o, shape);
    SDL_FreeSurface(sf);
    if (so) SDL_FreeSurface(so);
    auto blend = [&](const std::vector<float>& cov, Color c, int dx, int dy) {
      for (int yy = 0; yy < ch; ++yy)
        for (int xx = 0; xx < cw; ++xx) {
          int tx = x + xx + dx, ty = y + yy + dy;
          if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
          float a = cov[static_cast<size_t>(yy) * cw + xx] * c.a;
          Rgba& d = px[static_cast<size_t>(ty) * w + tx];
          d.r = c.r * a + d.r * (1 - a);
          d.g = c.g * a + d.g * (1 - a);
          d.b = c.b * a + d.b * (1 - a);
        }
    };
    const auto& sh = so ? shape : fill;
    if (st.shadow_color.a > 0)
      blend(sh, st.shadow_color, static_cast<int>(st.shadow_offset.x),
            static_cast<int>(st.shadow_offset.y));
    if (so && st.outline_color.a > 0) blend(shape, st.outline_color, 0, 0);
    blend(fill, st.color, 0, 0);
    Image img;
    img.width = w;
    img.height = h;
    for (const Rgba& p : px)
      for (float v : {p.r, p.g, p.b, 1.0f})
        img.pixels.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    return img;
  }

 private:
  int index_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

struct Diff {
  double mean = 0;  // per channel, 0..255
  double bad = 0;   // share of pixels off by more than 40 in some channel
  int worst = 0;
};
Diff compare(const Image& a, const Image& b) {
  Diff d;
  size_t n = a.pixels.size() / 4, bad = 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int m = 0;
    for (int k = 0; k < 3; ++k) {
      int e = std::abs(a.pixels[i * 4 + k] - b.pixels[i * 4 + k]);
      sum += e;
      m = std::max(m, e);
    }
    d.worst = std::max(d.worst, m);
    bad += m > 40;
  }
  d.mean = sum / (3.0 * static_cast<double>(n));
  d.bad = static_cast<double>(bad) / static_cast<double>(n);
  return d;
}

class TextAtlas : public GlCanvasTest {
 protected:
  void SetUp() override {
    GlCanvasTest::SetUp();
    if (!IsSkipped() && !fonts_) GTEST_SKIP() << "Noto Sans CJK is not installed";
  }
};

TEST_F(TextAtlas, SamePixelsAsWholeLinesFromSdlTtf) {
  struct Case {
    const char* text;
    int size, outline;
    Color outline_color;
    Color shadow;
  };
  const Color dark{0.1f, 0.06f, 0.02f, 0.9f}, none{0, 0, 0, 0};
  // Translucent outlines and shadows show any doubled coverage where the
  // outlines of neighbouring glyphs overlap.
  const Case cases[] = {
      {"矿洞深处", 24, 0, dark, none},
      {"金币 +1,234", 20, 2, dark, none},
      {"连击 ×28", 31, 4, dark, none},
      {"+30", 44, 6, {0, 0, 0, 0.5f}, none},
      {"第3层！好", 28, 8, {0.2f, 0.1f, 0.4f, 0.6f}, {0, 0, 0, 0.5f}},
      {"Hello，世界 AV fi", 18, 0, dark, {0, 0, 0, 0.8f}},
      {"‰「」▲▼…—", 26, 3, dark, none},
      {"宝石×1,000,000", 64, 4, dark, {0, 0, 0, 0.45f}},
      {"jgy 白字", 14, 1, dark, none},
      {"1111 川", 30, 8, {0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}},
  };
  Reference ref(fonts_->face_index());
  // Light, so a doubled translucent outline shows.
  const Color bg{0.85f, 0.9f, 0.95f, 1};
  for (const Case& c : cases) {
    TextStyle st;
    st.size = c.size;
    st.outline = c.outline;
    st.outline_color = c.outline_color;
    st.color = {0.9f, 0.3f, 0.1f, 1};
    st.shadow_color = c.shadow;
    st.shadow_offset = {3, 3};
    Vec2 m = measure_text(c.text, st);
    int w = static_cast<int>(m.x) + 24, h = static_cast<int>(m.y) + 24;
    Image got = render(
        w, h,
        [&](Canvas& cv) {
          cv.draw_text(c.text, {8, 8}, st);
        },
        bg);
    Image want = ref.draw(w, h, bg, c.text, st, 8, 8);
    Diff d = compare(got, want);
    EXPECT_LT(d.mean, 1.0) << c.text << " size " << c.size << " outline " << c.outline;
    EXPECT_LT(d.bad, 0.002) << c.text << " size " << c.size << " outline " << c.outline << " worst "
                            << d.worst;
    if (d.mean >= 1.0 || d.bad >= 0.002) {
      save(got, "/tmp/kd-atlas-got.png");
      save(want, "/tmp/kd-atlas-want.png");
    }
  }
}

TEST_F(TextAtlas, ChangingNumbersReuseTheirGlyphs) {
  TextStyle st;
  st.size = 24;
  st.outline = 4;
  auto frame = [&](const std::string& s) {
    canvas_->begin_frame({}, {0, 0, 64, 64});
    canvas_->draw_text(s, {0, 0}, st);
    canvas_->end_frame();
  };
  frame("连击 ×0123456789");
  uint64_t before = canvas_->glyphs_rasterised();
  for (int i = 0; i < 200; ++i) frame("连击 ×" + std::to_string(i * 7919));
  EXPECT_EQ(canvas_->glyphs_rasterised(), before) << "new numbers, no new glyphs";
  EXPECT_EQ(canvas_->stats().text_renders, 0);

  // A grow animation from half size to 1.6: a few raster sizes, and the
  // next identical animation finds all of them.
  auto grow = [&] {
    for (int f = 0; f <= 40; ++f) {
      float s = 0.5f + 1.1f * static_cast<float>(f) / 40.0f;
      canvas_->begin_frame({}, {0, 0, 64, 64});
      canvas_->set_transform(Transform2D::scaling({s, s}));
      canvas_->draw_text("连击 ×28", {0, 0}, st);
      canvas_->end_frame();
    }
  };
  before = canvas_->glyphs_rasterised();
  grow();
  uint64_t first = canvas_->glyphs_rasterised() - before;
  EXPECT_GT(first, 0u);
  EXPECT_LE(first, 6u * 6u) << "about six sizes of six glyphs, not one per frame";
  before = canvas_->glyphs_rasterised();
  grow();
  EXPECT_EQ(canvas_->glyphs_rasterised(), before);
}

// Glyphs readied ahead for a pop-up cost nothing when it first appears,
// grows past its size and settles, whatever the window's scale.
TEST_F(TextAtlas, WarmedTextRasterisesNothingWhenItFirstAppears) {
  for (float view : {1.0f, 1.5f}) {
    TextStyle st;
    st.size = view == 1.0f ? 41 : 43;  // sizes no other test draws
    st.outline = 5;
    const Transform2D v = Transform2D::scaling({view, view});
    canvas_->begin_frame(v, {0, 0, 64, 64});
    canvas_->warm_text("连击 ×0123456789", st, true);
    canvas_->end_frame();
    const uint64_t before = canvas_->glyphs_rasterised();
    for (const char* text : {"连击 ×47", "连击 ×9"})
      for (float s : {0.3f, 0.42f, 0.55f, 0.7f, 0.86f, 0.97f, 1.04f, 1.07f, 1.02f, 0.99f, 1.0f}) {
        canvas_->begin_frame(v, {0, 0, 64, 64});
        canvas_->set_transform(Transform2D::scaling({s, s}));
        canvas_->draw_text(text, {0, 0}, st);
        canvas_->end_frame();
      }
    EXPECT_EQ(canvas_->glyphs_rasterised(), before) << "window scale " << view;
  }
}

// Fully covered pixels of the fill: a blurred or magnified raster has few.
int solid_pixels(const Image& img) {
  int n = 0;
  for (size_t i = 0; i < img.pixels.size(); i += 4) n += img.pixels[i] >= 250;
  return n;
}

TEST_F(TextAtlas, ScaledTextIsAsCrispAsTextRasterisedAtThatSize) {
  Reference ref(fonts_->face_index());
  TextStyle st;
  st.size = 20;
  st.color = {1, 1, 1, 1};
  const char* text = "连击 ×28 矿洞";
  // Steps a growing or shrinking label is rasterised at.
  for (float s : {0.5f, 0.75f, 1.5f, 2.0f, 2.75f}) {
    TextStyle big = st;
    big.size = static_cast<int>(std::lround(st.size * s));
    Vec2 m = measure_text(text, big);
    int w = static_cast<int>(m.x) + 20, h = static_cast<int>(m.y) + 20;
    Image got = render(w, h, [&](Canvas& cv) {
      cv.set_transform(Transform2D::scaling({s, s}));
      cv.draw_text(text, {4 / s, 4 / s}, st);
    });
    Image want = ref.draw(w, h, {0, 0, 1}, text, big, 4, 4);
    int g = solid_pixels(got), r = solid_pixels(want);
    EXPECT_GE(g, r * 0.8) << "scale " << s;
    // Same footprint as the measured box, scaled.
    int ink = 0;
    for (size_t i = 0; i < got.pixels.size(); i += 4) ink += got.pixels[i] > 128;
    int ink_ref = 0;
    for (size_t i = 0; i < want.pixels.size(); i += 4) ink_ref += want.pixels[i] > 128;
    EXPECT_NEAR(ink, ink_ref, ink_ref * 0.15) << "scale " << s;
  }
}

// A line longer than an int pen holds in 26.6 pixels is placed whole, as
// its measure says, and draws from the one glyph it has.
TEST_F(TextAtlas, ALineOfAnyLengthIsPlacedWhole) {
  GlyphAtlas atlas(renderer_, fonts_, false);
  const int n = 90000, size = 400;
  std::string text;
  for (int i = 0; i < n; ++i) text += "一";
  const GlyphAtlas::Line* l = atlas.line(text, size, 0);
  ASSERT_TRUE(l);
  EXPECT_GT(l->width, static_cast<int>(0.9 * n * size));
  EXPECT_EQ(static_cast<float>(l->width), fonts_->measure(text, size).x);
  ASSERT_EQ(l->fill.size(), static_cast<size_t>(n));
  for (size_t i = 1; i < l->fill.size(); ++i)
    if (!(l->fill[i].x0 > l->fill[i - 1].x0)) {
      ADD_FAILURE() << "glyph " << i << " is not right of the one before";
      break;
    }
}

TEST_F(TextAtlas, FilteringPastAQuadsEdgeReadsOnlyClearTexels) {
  // Turned or scaled text filters up to half a texel past each quad. Every
  // quad edge that is not the seam to the next quad of its line must have
  // clear texels just outside, whatever the packer put beside it; a patch
  // strip's edge columns are not clear, so slots must never touch.
  GlyphAtlas atlas(renderer_, fonts_, false);
  std::vector<GlyphAtlas::Line> lines;
  for (int n = 2; n <= 40; ++n)
    for (int size : {30, 48, 66})
      if (const GlyphAtlas::Line* l = atlas.line("连击 ×" + std::to_string(n), size, 6))
        lines.push_back(*l);
  ASSERT_FALSE(lines.empty());
  constexpr int kSize = GlyphAtlas::kPageSize;
  // Each page's coverage, copied texel for texel through a target texture.
  std::vector<std::vector<uint8_t>> alpha(atlas.pages());
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kSize, kSize);
  ASSERT_NE(target, nullptr) << SDL_GetError();
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  for (size_t p = 0; p < atlas.pages(); ++p) {
    SDL_Texture* page = atlas.page(static_cast<int>(p));
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(page, &mode);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderCopy(renderer_, page, nullptr, nullptr);
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kSize * 4),
        0);
    SDL_SetTextureBlendMode(page, mode);
    alpha[p].resize(static_cast<size_t>(kSize) * kSize);
    for (size_t i = 0; i < alpha[p].size(); ++i) alpha[p][i] = rgba[i * 4 + 3];
  }
  SDL_SetRenderTarget(renderer_, before);
  SDL_DestroyTexture(target);
  int looked = 0, inked = 0;
  auto texel = [&](int page, int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return 0;
    ++looked;
    return static_cast<int>(alpha[static_cast<size_t>(page)][static_cast<size_t>(y) * kSize + x]);
  };
  for (const GlyphAtlas::Line& l : lines)
    for (const std::vector<GlyphAtlas::Quad>* layer : {&l.shape, &l.fill})
      for (const GlyphAtlas::Quad& q : *layer) {
        // A side where another quad of the line begins or ends is a seam.
        bool seam_left = false, seam_right = false;
        for (const GlyphAtlas::Quad& o : *layer) {
          seam_left = seam_left || (&o != &q && std::abs(o.x1 - q.x0) < 0.5f);
          seam_right = seam_right || (&o != &q && std::abs(o.x0 - q.x1) < 0.5f);
        }
        int x0 = static_cast<int>(std::lround(q.u0 * kSize)),
            x1 = static_cast<int>(std::lround(q.u1 * kSize));
        int y0 = static_cast<int>(std::lround(q.v0 * kSize)),
            y1 = static_cast<int>(std::lround(q.v1 * kSize));
        for (int y = y0; y < y1; ++y) {
          if (!seam_left) inked += texel(q.page, x0 - 1, y) > 0;
          if (!seam_right) inked += texel(q.page, x1, y) > 0;
        }
        for (int x = x0; x < x1; ++x)
          inked += (texel(q.page, x, y0 - 1) > 0) + (texel(q.page, x, y1) > 0);
      }
  EXPECT_GT(looked, 10000);
  EXPECT_EQ(inked, 0) << "texels with ink just outside a quad";
}

TEST_F(TextAtlas, PagesRecycleAsNewChineseGlyphsKeepComing) {
  // Pages other tests made stay; the limit stops growth beyond them.
  size_t limit = std::max<size_t>(2, canvas_->text_pages());
  canvas_->set_text_page_limit(limit);
  TextStyle st;
  st.size = 64;
  st.outline = 6;
  // About 70 big outlined glyphs fit a 1024 page: 1000 distinct ones per
  // such page's area, 12 a frame, are more than the pages hold.
  constexpr int kArea = (GlyphAtlas::kPageSize / 1024) * (GlyphAtlas::kPageSize / 1024);
  for (int f = 0; f < 84 * kArea; ++f) {
    std::string line;
    for (int i = 0; i < 12; ++i) {
      char32_t cp = 0x4E00 + static_cast<char32_t>(f * 12 + i) * (7 / kArea + 1);
      line += static_cast<char>(0xE0 | (cp >> 12));
      line += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      line += static_cast<char>(0x80 | (cp & 0x3F));
    }
    canvas_->begin_frame({}, {0, 0, 64, 64});
    canvas_->draw_text(line, {0, 0}, st);
    canvas_->end_frame();
  }
  EXPECT_LE(canvas_->text_pages(), limit);
  EXPECT_LT(canvas_->text_cache_entries(), 400u * kArea) << "glyphs went with their pages";
  // Still right after the pages were emptied and refilled.
  Reference ref(fonts_->face_index());
  st.size = 30;
  st.outline = 3;
  st.outline_color = {0, 0, 0, 0.7f};
  const char* text = "回收以后还清楚";
  Vec2 m = measure_text(text, st);
  int w = static_cast<int>(m.x) + 20, h = static_cast<int>(m.y) + 20;
  Image got = render(w, h, [&](Canvas& cv) { cv.draw_text(text, {10, 10}, st); });
  Image want = ref.draw(w, h, {0, 0, 0, 1}, text, st, 10, 10);
  EXPECT_LT(compare(got, want).mean, 1.0);
  canvas_->set_text_page_limit(8);
}

}  // namespace
}  // namespace eng
