// Every primitive and text style on one 720x1280 page, at scale 1 and 1.3,
// written to a PNG to be looked at; the test checks it is not blank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/sdl/gl_fixture.h"

namespace eng {
namespace {

using testing::GlCanvasTest;

// Paints one dense page through the canvas API and reads it back at two zooms. The coin and halo
// pictures are built in memory once and handed to draw_page, which works down the page with a
// cursor y that each section moves on. Its transforms are composed on base, so the zoom reaches
// shapes, text and clips alike. The PNGs are for the eye; the assertion only counts distinct
// colours in a sample of the pixels.
TextureRef disc_picture(int size) {
  Image img;
  img.width = img.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
      // (1 - d) times the radius is the distance to the rim in pixels, so alpha falls from 1 to 0
      // over the last pixel: at size 96, d = 0.99 gives 0.48. Beyond the rim it clamps to 0.
      float a = std::clamp((1.0f - d) * size * 0.5f, 0.0f, 1.0f);
      // A coin-ish face: gold with a darker inner ring.
      bool ring = d > 0.7f && d < 0.8f;
      img.pixels.insert(
          img.pixels.end(),
          {static_cast<uint8_t>(ring ? 180 : 240), static_cast<uint8_t>(ring ? 120 : 190),
           static_cast<uint8_t>(ring ? 20 : 40), static_cast<uint8_t>(a * 255)});
    }
  return Texture::from_image("disc", std::move(img));
}

void draw_page(Canvas& cv, const Transform2D& base, const TextureRef& coin,
               const TextureRef& halo) {
  // Replaces the transform instead of adding to the last one, so each section places itself from
  // the page origin.
  auto at = [&](const Transform2D& t) { cv.set_transform(base * t); };
  at({});
  cv.draw_rect({0, 0, 720, 1280}, {0.16f, 0.13f, 0.12f, 1});
  // Text sizes and outlines.
  float y = 20;
  int outlines[] = {0, 2, 4, 6, 10};
  int sizes[] = {16, 20, 24, 30, 36, 44, 52, 66};
  for (int i = 0; i < 8; ++i) {
    TextStyle st;
    st.size = sizes[i];
    // Five outlines cycle over eight sizes: size 36 gets 10 and size 44 starts again at 0.
    st.outline = outlines[i % 5];
    st.outline_color = {0.1f, 0.06f, 0.02f, 0.9f};
    st.color = {1, 0.86f, 0.4f, 1};
    std::string s = std::to_string(sizes[i]) + "号 矿洞深处 金币×12 ‰「」▲▼";
    cv.draw_text(s, {20, y}, st);
    y += measure_text(s, st).y + 4;
  }
  TextStyle shadow;
  shadow.size = 28;
  shadow.shadow_color = {0, 0, 0, 0.8f};
  shadow.shadow_offset = {3, 3};
  cv.draw_text("带阴影的名字牌", {20, y}, shadow);
  TextStyle wrap;
  wrap.size = 22;
  wrap.color = {0.9f, 0.95f, 1, 1};
  // y has not moved since the shadowed text, so this paragraph sits to its right, between x 380
  // and 700.
  cv.draw_text("自动换行：矿洞深处有很多金币和宝石，挖得越深，奖励越多！", {380, y}, wrap, 320,
               HAlign::center);
  y += 110;
  // Panels.
  StyleBox card;
  card.fill = {0.98f, 0.93f, 0.8f, 1};
  card.set_border(4);
  card.border_color = {0.85f, 0.62f, 0.18f, 1};
  card.set_radius(22);
  card.shadow_color = {0, 0, 0, 0.45f};
  card.shadow_size = 12;
  card.shadow_offset = {0, 4};
  cv.draw_style_box({20, y, 200, 120}, card);
  StyleBox ring;
  ring.fill = {0, 0, 0, 0};
  ring.set_border(8);
  ring.border_color = {0.4f, 0.9f, 1, 1};
  ring.set_radius(60);
  cv.draw_style_box({250, y, 120, 120}, ring);
  StyleBox cell;
  cell.fill = {0.25f, 0.22f, 0.3f, 1};
  cell.border_bottom = 3;
  cell.border_right = 3;
  cell.border_color = {1, 1, 1, 0.5f};
  cell.set_radius(12);
  cv.draw_style_box({400, y, 120, 120}, cell);
  // Over-bright tints on a picture.
  for (int i = 0; i < 4; ++i) {
    float m = 1.0f + 0.45f * i;
    cv.set_modulate({m, m, m, 1});
    cv.draw_texture(coin, {545 + (i % 2) * 80.0f, y + (i / 2) * 62.0f, 56, 56});
  }
  // Without this reset the last tint, 2.35, would brighten everything drawn after it.
  cv.set_modulate({});
  y += 150;
  // Lines, arcs, circles, polygons.
  Vec2 bolt[] = {{30, y},      {70, y + 40},  {50, y + 60}, {100, y + 110},
                 {80, y + 40}, {110, y + 20}, {150, y + 90}};
  cv.draw_polyline(bolt, {0.6f, 0.8f, 1, 0.35f}, 26, true, false, false);
  cv.draw_polyline(bolt, {1, 1, 1, 0.95f}, 9, true, false, false);
  Vec2 link[] = {{180, y + 100}, {260, y + 20}, {340, y + 100}};
  cv.draw_polyline(link, {0.1f, 0.1f, 0.1f, 1}, 22, true, true, true);
  // Drawn over the 22 px line, this leaves a dark rim of (22 - 12) / 2 = 5 px on each side.
  cv.draw_polyline(link, {1, 0.8f, 0.3f, 1}, 12, true, true, true);
  cv.draw_arc({420, y + 60}, 50, -kPi / 2, -kPi / 2 + kPi * 1.4, 64, {0.3f, 1, 0.5f, 1}, 8);
  cv.draw_circle({420, y + 60}, 30, {1, 1, 1, 0.16f});
  cv.draw_arc({530, y + 60}, 45, 0, 2 * kPi, 64, {1, 0.4f, 0.4f, 1}, 3);
  Vec2 star[10];
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up; even ones lie at radius 50 and odd ones
    // at 22, which makes the five tips.
    float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 22 : 50;
    star[i] = {650 + std::cos(a) * r, y + 60 + std::sin(a) * r};
  }
  cv.draw_polygon(star, {1, 0.85f, 0.2f, 1});
  y += 140;
  // Rotated clip with a zoomed child, a silhouette, a radial gradient.
  at(Transform2D::translation({120, y + 100}) * Transform2D::rotation(0.4f) *
     Transform2D::translation({-90, -70}));
  cv.push_clip({0, 0, 180, 140});
  // Larger than the clip on every side, so the edges that show are the clip's own.
  cv.draw_rect({-50, -50, 300, 300}, {0.3f, 0.5f, 0.9f, 1});
  at(Transform2D::translation({120, y + 100}) * Transform2D::rotation(0.4f) *
     Transform2D::scaling({1.6f, 1.6f}) * Transform2D::translation({-60, -40}));
  TextStyle clipped;
  clipped.size = 30;
  clipped.outline = 4;
  clipped.outline_color = {0, 0, 0, 1};
  cv.draw_text("旋转裁剪的内容", {0, 20}, clipped);
  cv.pop_clip();
  at({});
  cv.draw_silhouette(coin, {260, y + 20, 150, 150}, {0.1f, 0.1f, 0.12f, 1}, {0.9f, 0.9f, 1, 1}, 10);
  cv.draw_texture(halo, {440, y, 200, 200});
  // Mirrored and squashed coin (scale.x = cos a).
  at(Transform2D::translation({680, y + 100}) * Transform2D::scaling({-0.4f, 1}));
  // Centred on the local origin, so the negative scale mirrors the coin in place, squashed from 80
  // to 32 px wide.
  cv.draw_texture(coin, {-40, -40, 80, 80});
  at({});
}

class CanvasGallery : public GlCanvasTest {};

TEST_F(CanvasGallery, EveryPrimitiveAtScaleOneAndZoomed) {
  if (!fonts_) GTEST_SKIP() << "no font";
  TextureRef coin = disc_picture(96);
  GradientStop stops[] = {{0, {1, 1, 0.8f, 1}},
                          {0.62f, {1, 0.7f, 0.2f, 0.7f}},
                          {0.86f, {1, 0.4f, 0.1f, 0.25f}},
                          {0.97f, {1, 0.3f, 0, 0.05f}},
                          {1, {1, 0.3f, 0, 0}}};
  TextureRef halo = make_radial_gradient(256, stops);
  // The image stays 720x1280, so at 1.3 only the top left 554x985 units of the page are in view.
  for (float zoom : {1.0f, 1.3f}) {
    Image img = render(720, 1280, [&](Canvas& cv) {
      Transform2D base = Transform2D::translation({0, 0}) * Transform2D::scaling({zoom, zoom});
      draw_page(cv, base, coin, halo);
    });
    std::string name =
        zoom == 1.0f ? "/tmp/kd-canvas-gallery.png" : "/tmp/kd-canvas-gallery-1.3.png";
    save(img, name);
    // Not blank: plenty of distinct colours.
    std::vector<uint32_t> seen;
    // Steps by whole pixels, every 97th, so i stays on a red byte; about 9500 samples keep the
    // linear search below affordable.
    for (size_t i = 0; i < img.pixels.size(); i += 4 * 97) {
      uint32_t c = img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2];
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    EXPECT_GT(seen.size(), 200u) << name;
  }
}

}  // namespace
}  // namespace eng
