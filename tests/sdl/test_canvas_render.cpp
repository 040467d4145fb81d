// The GPU canvas drawn offscreen and read back: colours above 1, clipping
// under rotation, shapes, filters, silhouettes, text sizes and batching.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "tests/sdl/gl_fixture.h"

namespace eng {
namespace {

using testing::GlCanvasTest;

// Draws small scenes offscreen and compares pixels read back with values worked out by hand, or
// with the same scene drawn another way. Most pictures are built in memory as an Image and turned
// into a texture; the PictureFromFile tests go through the texture cache and a temporary data root
// instead, because they check when pixels are released and read again. Batching and text caching
// are checked through the canvas's stats, which have to be read right after the render they
// describe. The text tests need a font and are skipped without one.
TextureRef solid_texture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Image img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
  return Texture::from_image("solid", std::move(img));
}

class CanvasRender : public GlCanvasTest {};

// Modulate and tint multiply before anything is clamped. In the fourth case red is 100 x 2 x 1.5 =
// 300, cut to 255, and blue is 20 x 1 x 3 = 60. If the factors were limited to 1 first, every
// opaque case would come out as plain (100, 60, 20).
TEST_F(CanvasRender, OverBrightModulateReallyBrightensThenClamps) {
  TextureRef grey = solid_texture(4, 4, 100, 60, 20);
  struct Case {
    Color modulate;
    Color tint;
    std::array<int, 3> expect;
  };
  // Grey (100, 60, 20) on black; results are 255-clamped after the multiply.
  for (const Case& c : {Case{{1, 1, 1, 1}, {1, 1, 1, 1}, {100, 60, 20}},
                        Case{{2, 2, 2, 1}, {1, 1, 1, 1}, {200, 120, 40}},
                        Case{{1, 1, 1, 1}, {2.4f, 2.4f, 2.4f, 1}, {240, 144, 48}},
                        Case{{2, 1, 1, 1}, {1.5f, 1, 3, 1}, {255, 60, 60}},
                        // Half transparent: twice as bright, half covered.
                        Case{{2, 2, 2, 0.5f}, {1, 1, 1, 1}, {100, 60, 20}}}) {
    Image img = render(8, 8, [&](Canvas& cv) {
      cv.set_modulate(c.modulate);
      cv.draw_texture(grey, {0, 0, 8, 8}, {}, c.tint);
    });
    auto p = px(img, 4, 4);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(p[k], c.expect[k], 3)
          << "channel " << k << " modulate " << c.modulate.r << " tint " << c.tint.r;
  }
}

// The same rule for a shape, where the colour comes from the call and not from a picture: 0.3 x 2
// x 255 = 153, and likewise 102 and 51.
TEST_F(CanvasRender, OverBrightShapesBrightenToo) {
  Image img = render(8, 8, [&](Canvas& cv) {
    cv.set_modulate({2, 2, 2, 1});
    cv.draw_rect({0, 0, 8, 8}, {0.3f, 0.2f, 0.1f, 1});
  });
  auto p = px(img, 4, 4);
  EXPECT_NEAR(p[0], 153, 3);
  EXPECT_NEAR(p[1], 102, 3);
  EXPECT_NEAR(p[2], 51, 3);
}

// The turned square reaches 50 x 1.414 = 70.7 px from the centre, so its vertices lie near 29 and
// 171 on both axes. The sample points follow from that: (100, 35) is just inside and (100, 20)
// just outside.
TEST_F(CanvasRender, RotatedClipCutsToTheTurnedRectangleAndNests) {
  Image img = render(200, 200, [&](Canvas& cv) {
    // A 100x100 clip turned 45 degrees about the picture's centre.
    cv.set_transform(Transform2D::translation({100, 100}) * Transform2D::rotation(kPi / 4) *
                     Transform2D::translation({-50, -50}));
    // The clip keeps the transform in force when it is pushed. Resetting the transform on the next
    // line leaves the diamond where it is and lets the fills use screen coordinates.
    cv.push_clip({0, 0, 100, 100});
    cv.set_transform({});
    cv.draw_rect({0, 0, 200, 200}, {1, 0, 0, 1});
    // An axis-aligned clip inside the rotated one: the intersection.
    cv.push_clip({100, 0, 100, 200});
    cv.draw_rect({0, 0, 200, 200}, {0, 0, 1, 1});
    // One pop for each push. The green square lies in the bottom left corner, outside both clips,
    // so it shows only if both are really gone.
    cv.pop_clip();
    cv.pop_clip();
    cv.draw_rect({0, 190, 10, 10}, {0, 1, 0, 1});  // after the clip: drawn
  });
  save(img, "/tmp/canvas-rotated-clip.png");
  EXPECT_EQ(px(img, 70, 100)[0], 255) << "inside the diamond, left half: red";
  EXPECT_EQ(px(img, 130, 100)[2], 255) << "inside the diamond, right half: blue";
  EXPECT_EQ(px(img, 75, 75)[0], 255);
  // The corners of the diamond's bounding box are outside it.
  for (auto [x, y] : {std::pair{35, 35}, {165, 35}, {35, 165}, {165, 165}, {100, 20}})
    EXPECT_EQ(px(img, x, y), (std::array<int, 4>{0, 0, 0, 255})) << x << "," << y;
  // x = 100 is where the second clip begins, so the sum accepts red or blue here; either one alone
  // gives 255.
  EXPECT_EQ(px(img, 100, 35)[0] + px(img, 100, 35)[2], 255) << "just inside the top vertex";
  EXPECT_EQ(px(img, 5, 195)[1], 255);
}

TEST_F(CanvasRender, AxisAlignedClipUnderZoomIsTheScaledRect) {
  Image img = render(100, 100, [&](Canvas& cv) {
    cv.set_transform(Transform2D::translation({10, 10}) * Transform2D::scaling({2, 2}));
    cv.push_clip({0, 0, 20, 10});  // screen (10,10)-(50,30)
    cv.set_transform({});
    cv.draw_rect({0, 0, 100, 100}, {1, 1, 1, 1});
    cv.pop_clip();
  });
  // The far edges are exclusive: the clip ends at 10 + 20 x 2 = 50 and 10 + 10 x 2 = 30, so pixel
  // (49, 29) is the last one lit while column 50 and row 30 stay black.
  EXPECT_EQ(px(img, 10, 10)[0], 255);
  EXPECT_EQ(px(img, 49, 29)[0], 255);
  EXPECT_EQ(px(img, 50, 20)[0], 0);
  EXPECT_EQ(px(img, 20, 30)[0], 0);
  EXPECT_EQ(px(img, 9, 15)[0], 0);
}

TEST_F(CanvasRender, MissingPictureShowsTheCheckerPlaceholder) {
  // The missing file is intended here, so its log line is swallowed while the picture is fetched.
  log::set_sink([](log::Level, std::string_view) {});
  TextureRef t = TextureCache::instance().get("游戏图片/不存在的图.png");
  log::set_sink(nullptr);
  Image img = render(32, 32, [&](Canvas& cv) {
    cv.draw_texture(t, {0, 0, 32, 32}, {}, {1, 1, 1, 1}, false, false, Filter::nearest);
  });
  EXPECT_EQ(px(img, 2, 2), (std::array<int, 4>{255, 0, 255, 255}));
  EXPECT_EQ(px(img, 10, 2), (std::array<int, 4>{0, 0, 0, 255}));
  // Empties the cache so that nothing fetched under this path carries over into a later test.
  TextureCache::instance().clear();
}

TEST_F(CanvasRender, FlipSubRegionAndFilterPerDraw) {
  // 2x1: red | blue.
  Image two;
  two.width = 2;
  two.height = 1;
  two.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  TextureRef t = Texture::from_image("two", std::move(two));
  Image img = render(100, 40, [&](Canvas& cv) {
    cv.draw_texture(t, {0, 0, 40, 10}, {}, {1, 1, 1, 1}, true, false, Filter::nearest);
    // The source rectangle is in texels: {1, 0, 1, 1} is the right one. Both ends of the strip
    // must be blue, so no red may leak in from the neighbouring texel.
    cv.draw_texture(t, {0, 10, 40, 10}, {1, 0, 1, 1}, {1, 1, 1, 1}, false, false, Filter::nearest);
    cv.draw_texture(t, {0, 20, 40, 10}, {}, {1, 1, 1, 1}, false, false, Filter::linear);
    // Mirrored by a negative scale instead of the flag.
    cv.set_transform(Transform2D::translation({100, 30}) * Transform2D::scaling({-1, 1}));
    // The scale of -1 about x = 100 puts the strip at x 60 to 100, with its local left end on the
    // right. Pixel 65 is therefore local x 35, in the blue half.
    cv.draw_texture(t, {0, 0, 40, 10}, {}, {1, 1, 1, 1}, false, false, Filter::nearest);
  });
  EXPECT_EQ(px(img, 5, 5)[2], 255) << "flipped: blue on the left";
  EXPECT_EQ(px(img, 35, 5)[0], 255);
  EXPECT_EQ(px(img, 5, 15)[2], 255) << "region: only the blue texel";
  EXPECT_EQ(px(img, 35, 15)[2], 255);
  // Stretched to 40 px, the two texel centres fall at x 10 and 30, so x = 20 is an even mix of
  // about 127 each; the limit of 90 leaves room for rounding.
  auto mid = px(img, 20, 25);
  EXPECT_GT(mid[0], 90);
  EXPECT_GT(mid[2], 90) << "linear blends at the middle";
  EXPECT_EQ(px(img, 65, 35)[2], 255) << "mirrored: blue on the left";
  EXPECT_EQ(px(img, 95, 35)[0], 255);
}

TEST_F(CanvasRender, StyleBoxRoundedCornersBorderAndShadow) {
  StyleBox s;
  s.fill = {0, 0, 1, 1};
  s.set_border(4);
  s.border_color = {1, 1, 0, 1};
  s.set_radius(20);
  s.shadow_color = {1, 0, 0, 1};
  s.shadow_size = 10;
  Image img = render(140, 140, [&](Canvas& cv) { cv.draw_style_box({20, 20, 100, 100}, s); });
  save(img, "/tmp/canvas-style-box.png");
  EXPECT_EQ(px(img, 70, 70), (std::array<int, 4>{0, 0, 255, 255})) << "fill";
  auto edge = px(img, 70, 22);
  EXPECT_GT(edge[0], 240);
  EXPECT_GT(edge[1], 240) << "border along the top";
  // Just outside the rounded corner, inside the square: shadow, not box.
  auto corner = px(img, 22, 22);
  // The corner's circle is centred at (40, 40), and this pixel is about 24.7 px from it, past the
  // radius of 20. Blue would mean the fill and green the yellow border had ignored the rounding;
  // the red shadow adds to neither.
  EXPECT_LT(corner[2], 10);
  EXPECT_LT(corner[1], 10);
  // The box starts at y 20 and the shadow reaches 10 px out, so row 15 must be partly red and row
  // 5 must be black.
  EXPECT_GT(px(img, 70, 15)[0], 40) << "shadow above the box";
  EXPECT_LT(px(img, 70, 15)[0], 255);
  EXPECT_EQ(px(img, 70, 5)[0], 0) << "shadow has ended";
  // One-side border: only the bottom line.
  StyleBox line;
  line.fill = {0, 0, 0, 0};
  line.border_bottom = 3;
  line.border_color = {1, 1, 1, 1};
  Image l = render(40, 40, [&](Canvas& cv) { cv.draw_style_box({0, 0, 40, 20}, line); });
  // The box is 20 px tall, so the 3 px border fills rows 17 to 19. The other two samples show that
  // the clear fill and the left side, which was given no width, draw nothing.
  EXPECT_EQ(px(l, 20, 18)[0], 255);
  EXPECT_EQ(px(l, 20, 5)[0], 0);
  EXPECT_EQ(px(l, 1, 10)[0], 0);
}

TEST_F(CanvasRender, ConcavePolygonLeavesItsNotchEmpty) {
  // Both arms are 30 px thick. One sample is taken in each arm and one where x and y are both past
  // 40, inside the bounding box but outside the shape.
  Vec2 l_shape[] = {{10, 10}, {90, 10}, {90, 40}, {40, 40}, {40, 90}, {10, 90}};
  Image img = render(100, 100, [&](Canvas& cv) { cv.draw_polygon(l_shape, {0, 1, 0, 1}); });
  EXPECT_EQ(px(img, 20, 80)[1], 255);
  EXPECT_EQ(px(img, 80, 20)[1], 255);
  EXPECT_EQ(px(img, 70, 70)[1], 0) << "the notch";
}

TEST_F(CanvasRender, TranslucentPolylineWithRoundJointsDoesNotDoubleBlend) {
  // Half white on black is 128. If two segments blended over each other at a joint, the overlap
  // would reach 0.75, about 191, and fail. The edges must be hard too, since a soft rim would hold
  // values between 0 and 128.
  Vec2 zig[] = {{10, 10}, {60, 60}, {110, 10}, {110, 80}};
  Image img = render(130, 100, [&](Canvas& cv) {
    cv.draw_polyline(zig, {1, 1, 1, 0.5f}, 16, true, true, false);
  });
  save(img, "/tmp/canvas-polyline.png");
  // Every covered pixel is exactly half white: no overlap at the joints.
  int covered = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 130; ++x) {
      int v = px(img, x, y)[0];
      if (v == 0) continue;
      ++covered;
      EXPECT_NEAR(v, 128, 2) << x << "," << y;
      // Stops at the first wrong pixel, because a broken joint would otherwise report hundreds of
      // failures.
      if (std::abs(v - 128) > 2) return;
    }
  // Keeps a blank picture from passing, as the loop skips black pixels. The three segments are
  // about 211 px long and 16 wide, so roughly 3400 pixels are expected.
  EXPECT_GT(covered, 2000);
  EXPECT_NEAR(px(img, 60, 60)[0], 128, 2);
  EXPECT_NEAR(px(img, 60, 65)[0], 128, 2) << "round joint fills the outer side";
  // The pixel is about 6.4 px from the first point, within the cap's radius of 8.
  EXPECT_NEAR(px(img, 5, 5)[0], 128, 2) << "round cap behind the start";
}

TEST_F(CanvasRender, AntiAliasedEdgesHaveInBetweenValues) {
  Image img = render(100, 100, [&](Canvas& cv) {
    cv.draw_circle({50, 50}, 30.5f, {1, 1, 1, 1});
    Vec2 line[] = {{10, 90}, {90, 60}};
    cv.draw_polyline(line, {1, 1, 1, 1}, 3, false, false, true);
  });
  save(img, "/tmp/canvas-aa.png");
  int partial = 0;
  // Row 50 crosses the rim near x 19.5 and 80.5, so one or two in-between pixels are expected on
  // each side. The line stays below this row and does not enter the count.
  for (int x = 0; x < 100; ++x) {
    int v = px(img, x, 50)[0];
    if (v > 20 && v < 235) ++partial;
  }
  EXPECT_GE(partial, 2) << "soft left and right rims of the circle";
  EXPECT_LE(partial, 4);
  EXPECT_EQ(px(img, 50, 50)[0], 255);
  EXPECT_EQ(px(img, 50, 18)[0], 0);
}

TEST_F(CanvasRender, SilhouetteFillsTheAlphaShapeWithAnOutline) {
  // A 40x40 picture holding a disc of radius 15.
  Image disc;
  disc.width = disc.height = 40;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
      uint8_t a = d < 15 ? 255 : 0;
      disc.pixels.insert(disc.pixels.end(), {200, 100, 50, a});
    }
  TextureRef t = Texture::from_image("disc", std::move(disc));
  Image img = render(80, 80, [&](Canvas& cv) {
    // Drawn at its own size, so the disc is centred at (40, 40) and the outline covers distances
    // 15 to 21 from there. The samples at 18 and 24 px fall on either side of its outer end.
    cv.draw_silhouette(t, {20, 20, 40, 40}, {1, 0, 0, 1}, {0, 1, 0, 1}, 6);
  });
  save(img, "/tmp/canvas-silhouette.png");
  EXPECT_EQ(px(img, 40, 40), (std::array<int, 4>{255, 0, 0, 255})) << "flat fill";
  EXPECT_EQ(px(img, 40 + 18, 40)[1], 255) << "outline ring";
  EXPECT_EQ(px(img, 40 + 18, 40)[0], 0);
  EXPECT_EQ(px(img, 40 + 24, 40)[1], 0) << "beyond the outline";
  EXPECT_EQ(px(img, 22, 22)[1], 0) << "the picture's empty corner stays empty";
}

// A 2x2 picture on disk: red | blue over a transparent row, loaded through
// the cache as the game loads its pictures.
class PictureFromFile : public CanvasRender {
 protected:
  // The file has to exist, the data root has to point at its folder and the cache has to be empty
  // before a test asks for two.png; otherwise a copy loaded by an earlier test could answer.
  void SetUp() override {
    CanvasRender::SetUp();
    // A skip raised in the base SetUp does not stop this one by itself. Returning here leaves
    // saved_root_ empty, which tells TearDown that the root was not changed.
    if (IsSkipped()) return;
    // The test's name is part of the folder, so two of these tests running at once as separate
    // processes do not delete each other's file.
    root_ = std::filesystem::temp_directory_path() /
            ("kd-release-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_);
    const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    // The last argument is the row stride: 2 pixels x 4 bytes = 8.
    ASSERT_TRUE(stbi_write_png((root_ / "two.png").c_str(), 2, 2, 4, px, 8));
    saved_root_ = data_root();
    set_data_root(root_.string());
    TextureCache::instance().clear();
  }
  void TearDown() override {
    TextureCache::instance().clear();
    if (!saved_root_.empty()) set_data_root(saved_root_);
    std::filesystem::remove_all(root_);
    CanvasRender::TearDown();
  }
  std::filesystem::path root_;
  std::string saved_root_;
};

TEST_F(PictureFromFile, LetsItsPixelsGoOnceDrawnAndStillDrawsEveryWayAfter) {
  TextureRef t = TextureCache::instance().get("two.png");
  ASSERT_FALSE(t->image().empty());
  // The first draw uploads the picture, and the CPU pixels are dropped after that; the size has to
  // outlive them because layout still asks for it.
  render(8, 8, [&](Canvas& cv) { cv.draw_texture(t, {0, 0, 8, 8}); });
  EXPECT_TRUE(t->image().empty()) << "the GPU copy is what draws";
  EXPECT_EQ(t->size(), (Vec2{2, 2}));

  // The other filter is a second upload, the silhouette is cut on the CPU:
  // both need the pixels back from the file.
  Image img = render(80, 40, [&](Canvas& cv) {
    cv.draw_texture(t, {0, 0, 40, 40}, {}, {1, 1, 1, 1}, false, false, Filter::nearest);
    cv.draw_silhouette(t, {40, 0, 40, 40}, {0, 1, 0, 1}, {}, 0);
  });
  EXPECT_EQ(px(img, 10, 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(px(img, 30, 10), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(px(img, 20, 30), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(px(img, 50, 5), (std::array<int, 4>{0, 255, 0, 255})) << "silhouette";
  EXPECT_EQ(px(img, 60, 35), (std::array<int, 4>{0, 0, 0, 255}));
  Image again = t->read_pixels();
  ASSERT_EQ(again.pixels.size(), 16u);
  // Byte 4 + 2 is the blue channel of the second pixel.
  EXPECT_EQ(again.pixels[4 + 2], 255) << "blue, read again for a CPU reader";
  EXPECT_TRUE(t->image().empty()) << "reading again does not hold them";
}

TEST_F(PictureFromFile, AKeptPictureStillAnswersItsPixelsAfterDrawing) {
  TextureRef t = TextureCache::instance().get("two.png");
  // Has to come before the first draw, which would otherwise release the pixels.
  t->keep_pixels(true);
  render(8, 8, [&](Canvas& cv) { cv.draw_texture(t, {0, 0, 8, 8}); });
  ASSERT_EQ(t->image().pixels.size(), 16u);
  EXPECT_EQ(t->image().pixels[0], 255);
  EXPECT_EQ(t->image().pixels[4 + 2], 255);
}

// A picture that is mostly clear margin is uploaded in part; drawn any way,
// it must look as the same picture uploaded whole (a nine-patch without
// margins maps the whole picture, so that copy is kept whole).
TEST_F(CanvasRender, AMostlyClearPictureDrawsAsIfUploadedWhole) {
  Image img;
  img.width = img.height = 64;
  img.pixels.assign(64 * 64 * 4, 0);
  // The blob is 12x8 px in a 64x64 picture, close to the top and off centre, so a wrong offset for
  // the uploaded part would move it visibly. Its colour changes from pixel to pixel, which also
  // shows small shifts.
  for (int y = 6; y < 14; ++y)
    for (int x = 40; x < 52; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * 64 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 5), p[1] = static_cast<uint8_t>(y * 15), p[2] = 200;
      // One column and one row are half clear, so blending along the blob's border is compared as
      // well.
      p[3] = static_cast<uint8_t>(x == 40 || y == 13 ? 120 : 255);
    }
  TextureRef part = Texture::from_image("part", img), whole = Texture::from_image("whole", img);
  // Must be the first draw of this texture, since that is when it is uploaded; the rendered image
  // itself is not used.
  render(8, 8, [&](Canvas& cv) { cv.draw_nine_patch(whole, {0, 0, 8, 8}, 0, 0, 0, 0); });
  struct Case {
    Rect2 src;
    bool flip_h, flip_v;
    Filter filter;
    float turn;
  };
  const Case cases[] = {
      {{}, false, false, Filter::linear, 0},
      {{}, true, false, Filter::linear, 0},
      {{}, false, true, Filter::nearest, 0},
      {{}, true, true, Filter::linear, 0.3f},
      {{30, 0, 30, 20}, false, false, Filter::linear, 0},  // the blob within a part
      {{30, 0, 30, 20}, true, false, Filter::nearest, 0},
      {{45, 4, 19, 30}, false, true, Filter::linear, 0},   // cut through the blob
      {{0, 30, 30, 30}, false, false, Filter::linear, 0},  // only clear margin
  };
  for (const Case& c : cases) {
    auto draw = [&](const TextureRef& t) {
      return render(96, 96, [&](Canvas& cv) {
        cv.set_transform(Transform2D::translation({10, 6}) * Transform2D::rotation(c.turn));
        // The fractional position and uneven scale make the filter sample between texels, where a
        // clear margin that was cut off wrongly would change the result.
        cv.draw_texture(t, {3.5f, 2.25f, 77, 70}, c.src, {1, 0.9f, 0.8f, 0.9f}, c.flip_h, c.flip_v,
                        c.filter);
      });
    };
    Image a = draw(part), b = draw(whole);
    // Keeps the largest difference over all pixels and channels; a step of 1 is allowed for
    // rounding.
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
      worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
    EXPECT_LE(worst, 1) << "src " << c.src.pos.x << "," << c.src.pos.y << " flip " << c.flip_h
                        << c.flip_v << " turn " << c.turn;
  }
}

TEST_F(CanvasRender, NinePatchKeepsCornersAndStretchesEdges) {
  // 30x30: 10 px red corners, green edges, blue middle.
  Image img9;
  img9.width = img9.height = 30;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // ex and ey say whether the pixel lies in an outer band. Both give a red corner, exactly one
      // a green edge and neither the blue middle: (5, 15) has only ex set, so it is green.
      bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
      uint8_t r = ex && ey ? 255 : 0, g = ex != ey ? 255 : 0, b = !ex && !ey ? 255 : 0;
      img9.pixels.insert(img9.pixels.end(), {r, g, b, 255});
    }
  TextureRef t = Texture::from_image("nine", std::move(img9));
  Image img = render(120, 60, [&](Canvas& cv) {
    cv.draw_nine_patch(t, {0, 0, 120, 60}, 10, 10, 10, 10);
  });
  EXPECT_EQ(px(img, 4, 4)[0], 255);
  EXPECT_EQ(px(img, 115, 55)[0], 255);
  EXPECT_EQ(px(img, 60, 4)[1], 255);
  EXPECT_EQ(px(img, 60, 30)[2], 255);
  EXPECT_EQ(px(img, 5, 30)[1], 255) << "left edge keeps its 10 px";
  // A plain stretch to 120 px would show source column 4 here, still in the green edge; only fixed
  // 10 px margins make it blue.
  EXPECT_EQ(px(img, 17, 30)[2], 255) << "and the middle starts after it";
}

TEST_F(CanvasRender, BatchesBreakOnlyWhenTheTextureChanges) {
  TextureRef a = solid_texture(2, 2, 255, 0, 0), b = solid_texture(2, 2, 0, 255, 0);
  render(64, 64, [&](Canvas& cv) {
    for (int i = 0; i < 50; ++i) cv.draw_texture(a, {float(i), 0, 4, 4});
  });
  EXPECT_EQ(canvas_->stats().batches, 1);
  render(64, 64, [&](Canvas& cv) {
    // The two textures alternate on every draw, the worst case for batching if each had a texture
    // of its own.
    for (int i = 0; i < 50; ++i) cv.draw_texture(i % 2 ? a : b, {float(i), 0, 4, 4});
  });
  EXPECT_EQ(canvas_->stats().batches, 1) << "small pictures share a page";
  // Too large for a page: a texture of its own, so every change is a batch.
  TextureRef big = solid_texture(600, 4, 0, 0, 255);
  render(64, 64, [&](Canvas& cv) {
    for (int i = 0; i < 50; ++i) cv.draw_texture(i % 2 ? a : big, {float(i), 0, 4, 4});
  });
  EXPECT_EQ(canvas_->stats().batches, 50);
  // Shapes draw from the page's white block, before and between pictures.
  StyleBox panel;
  panel.fill = {1, 1, 1, 1};
  panel.set_radius(3);
  Image mixed = render(64, 64, [&](Canvas& cv) {
    cv.draw_rect({0, 0, 64, 8}, {1, 0, 0, 1});
    for (int i = 0; i < 10; ++i) {
      cv.draw_texture(i % 2 ? a : b, {float(i) * 6, 10, 5, 5});
      cv.draw_style_box({float(i) * 6, 20, 5, 10}, panel);
      cv.draw_circle({float(i) * 6 + 3, 40}, 2, {0, 0, 1, 1});
    }
  });
  EXPECT_EQ(canvas_->stats().batches, 1);
  EXPECT_EQ(px(mixed, 30, 4), (std::array<int, 4>{255, 0, 0, 255})) << "the white block is white";
  EXPECT_EQ(px(mixed, 2, 25), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(px(mixed, 2, 12), (std::array<int, 4>{0, 255, 0, 255}));
  render(64, 64, [&](Canvas& cv) {
    // Shapes share the white texture, so panels and lines batch together.
    StyleBox s;
    s.fill = {1, 1, 1, 1};
    s.set_radius(4);
    for (int i = 0; i < 20; ++i) {
      cv.draw_style_box({float(i), 0, 10, 10}, s);
      cv.draw_rect({0, float(i), 3, 3}, {1, 0, 0, 1});
      cv.draw_circle({30, 30}, 5, {1, 1, 1, 1});
    }
  });
  EXPECT_EQ(canvas_->stats().batches, 1);
  // 20 rounds of three shapes: each call is still counted as a command though all are sent in one
  // batch.
  EXPECT_EQ(canvas_->stats().commands, 60);
}

// Draws each case twice, first with shared pages off and then on, and compares the two images, so
// no expected colours need to be worked out.
TEST_F(CanvasRender, PicturesOnAPageLookAsOnTheirOwn) {
  // Opaque to the edges (filtering there must clamp as a texture of its own
  // does), a gradient to show any shift, and a mostly clear one that uploads
  // only its middle.
  Image grad;
  grad.width = 24, grad.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      grad.pixels.insert(grad.pixels.end(),
                         {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15),
                          static_cast<uint8_t>(x % 2 ? 255 : 0), 255});
  Image dot;
  dot.width = dot.height = 64;
  dot.pixels.assign(64 * 64 * 4, 0);
  for (int y = 28; y < 36; ++y)
    for (int x = 30; x < 34; ++x) {
      uint8_t* p = &dot.pixels[(static_cast<size_t>(y) * 64 + x) * 4];
      p[0] = 250, p[1] = 200, p[3] = static_cast<uint8_t>(x == 30 ? 128 : 255);
    }
  struct Case {
    const char* name;
    std::function<void(Canvas&, const TextureRef&, const TextureRef&)> draw;
  };
  const Case cases[] = {
      {"scaled up",
       [](Canvas& cv, auto& g, auto&) {
         cv.draw_texture(g, {3, 5, 97, 61});
       }},
      {"flipped both ways",
       [](Canvas& cv, auto& g, auto&) {
         cv.draw_texture(g, {0, 0, 80, 50}, {}, {1, 1, 1, 1}, true, true);
       }},
      {"a sub-region, tinted",
       [](Canvas& cv, auto& g, auto&) {
         cv.draw_texture(g, {10, 10, 70, 70}, {5, 3, 9, 7}, {1, 0.5f, 1, 0.8f});
       }},
      {"nearest",
       [](Canvas& cv, auto& g, auto&) {
         cv.draw_texture(g, {0, 0, 96, 64}, {}, {1, 1, 1, 1}, false, false, Filter::nearest);
       }},
      {"nine-patch",
       [](Canvas& cv, auto& g, auto&) {
         // The margins are not all equal, so swapped sides would show.
         cv.draw_nine_patch(g, {2, 2, 110, 70}, 5, 4, 6, 5);
       }},
      {"turned",
       [](Canvas& cv, auto& g, auto&) {
         cv.set_transform(Transform2D::translation({60, 40}) * Transform2D::rotation(0.5f));
         cv.draw_texture(g, {-30, -20, 60, 40});
       }},
      {"mostly clear, flipped",
       [](Canvas& cv, auto&, auto& d) {
         cv.draw_texture(d, {0, 0, 120, 90}, {}, {1, 1, 1, 1}, true, false);
       }},
      {"silhouette",
       [](Canvas& cv, auto&, auto& d) {
         cv.draw_silhouette(d, {0, 0, 120, 90}, {1, 0, 0, 1}, {0, 1, 0, 1}, 4);
       }},
  };
  for (const Case& c : cases) {
    Image out[2];
    for (int on = 0; on < 2; ++on) {
      // Fresh pictures: each upload follows the setting in force.
      canvas_->set_picture_pages(on == 1);
      TextureRef g = Texture::from_image("grad", grad), d = Texture::from_image("dot", dot);
      out[on] = render(120, 90, [&](Canvas& cv) { c.draw(cv, g, d); });
    }
    // Turned back on before the assertion below, which can leave the test early.
    canvas_->set_picture_pages(true);
    ASSERT_EQ(out[0].pixels.size(), out[1].pixels.size());
    int worst = 0;
    for (size_t i = 0; i < out[0].pixels.size(); ++i)
      worst = std::max(worst, std::abs(out[0].pixels[i] - out[1].pixels[i]));
    EXPECT_LE(worst, 2) << c.name;
  }
}

// --------------------------------------------------------------- text

struct Ink {
  // Starts inside out, so the first inked pixel sets all four sides. With no ink x1 stays -1,
  // which callers can test for. Both ends are inclusive.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink ink_bounds(const Image& img, int channel, int threshold = 8) {
  Ink b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + channel] > threshold) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

class TextRender : public GlCanvasTest {
 protected:
  // fonts_ is only looked at once the base SetUp has gone through; skipping here keeps the test
  // body from running without a font.
  void SetUp() override {
    GlCanvasTest::SetUp();
    if (!IsSkipped() && !fonts_) GTEST_SKIP() << "Noto Sans CJK is not installed";
  }
};

TEST_F(TextRender, OpensTheSimplifiedChineseFaceAndCoversTheGameSymbols) {
  EXPECT_NE(fonts_->family().find("SC"), std::string::npos) << fonts_->family();
  for (const char* s :
       {"×", "·", "＋", "？", "—", "…", "‰", "「", "」", "→", "▲", "▼", "%", "矿"}) {
    size_t i = 0;
    std::string_view sv(s);
    unsigned char c = static_cast<unsigned char>(sv[0]);
    // Decodes one UTF-8 character by hand: the lead byte gives its payload bits and each following
    // byte adds six. "×" is C3 97, so 3 shifted by 6 plus 0x17 makes 0xD7. Each string must hold
    // exactly one well-formed character.
    uint32_t cp = c < 0x80 ? c : (c >> 5) == 6 ? c & 0x1F : (c >> 4) == 0xE ? c & 0xF : c & 7;
    for (i = 1; i < sv.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(sv[i]) & 0x3F);
    EXPECT_TRUE(fonts_->has_glyph(cp)) << s;
  }
}

TEST_F(TextRender, MeasuredSizeEqualsWhatIsDrawn) {
  struct Case {
    const char* text;
    int size, outline;
  };
  for (const Case& c :
       {Case{"矿洞深处", 30, 0}, Case{"金币 +1,234", 24, 0}, Case{"第3层！好", 44, 6},
        Case{"Hello，世界", 18, 2}, Case{"一行\n两行的字", 26, 4}}) {
    TextStyle st;
    st.size = c.size;
    st.outline = c.outline;
    st.color = {1, 1, 1, 1};
    st.outline_color = {0, 1, 0, 1};
    Vec2 m = measure_text(c.text, st);
    // The 20 px border around the measured box lets ink that spills out land in the image, where
    // it can be caught, and not be cut off at its edge.
    Image img = render(static_cast<int>(m.x) + 40, static_cast<int>(m.y) + 40, [&](Canvas& cv) {
      cv.draw_text(c.text, {20, 20}, st);
    });
    // The outline is the outermost ink; without one, the fill is.
    Ink ink = ink_bounds(img, 1);
    ASSERT_GE(ink.x1, 0) << c.text << ": nothing drawn";
    EXPECT_GE(ink.x0, 20) << c.text;
    EXPECT_GE(ink.y0, 20) << c.text;
    // The box covers columns 20 to 20 + m.x - 1: a width of 120 ends at column 139.
    EXPECT_LE(ink.x1, 20 + m.x - 1) << c.text;
    EXPECT_LE(ink.y1, 20 + m.y - 1) << c.text;
    // Glyph side bearings leave at most a few pixels; the box is not loose.
    EXPECT_LE(20 + m.x - 1 - ink.x1, 4) << c.text << " measured " << m.x;
    EXPECT_LE(ink.x0 - 20, 4) << c.text;
  }
}

TEST_F(TextRender, WrappedCentredTextStaysInItsBox) {
  TextStyle st;
  st.size = 24;
  const char* text = "矿洞深处有很多金币和宝石，快去挖吧！";
  Vec2 m = measure_text(text, st, 150);
  EXPECT_GT(m.y, 24 * 2) << "wrapped to several lines";
  Image img = render(200, static_cast<int>(m.y) + 20, [&](Canvas& cv) {
    // The 150 px box starts at 25 in a 200 px image, so its centre is x = 100. The wrap width has
    // to match the one given to measure_text, or the height would belong to other line breaks.
    cv.draw_text(text, {25, 10}, st, 150, HAlign::center);
  });
  Ink ink = ink_bounds(img, 0);
  EXPECT_GE(ink.x0, 25);
  EXPECT_LE(ink.x1, 175);
  EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 100, 4) << "centred";
}

TEST_F(TextRender, UnchangedLabelsAreRasterisedOnceAndZoomStaysSharp) {
  TextStyle st;
  st.size = 20;
  st.outline = 2;
  auto draw = [&](Canvas& cv) { cv.draw_text("缓存里的字", {0, 0}, st); };
  render(120, 40, draw);
  render(120, 40, draw);
  // The first render fills the cache. The count covers the latest render only, so 0 means that
  // nothing was rasterised in the second.
  EXPECT_EQ(canvas_->stats().text_renders, 0) << "second frame reuses the texture";
  // At scale 2 the text is rasterised at 40 px: a second render, crisp.
  Image big = render(240, 80, [&](Canvas& cv) {
    cv.set_transform(Transform2D::scaling({2, 2}));
    cv.draw_text("缓存里的字", {0, 0}, st);
  });
  EXPECT_EQ(canvas_->stats().text_renders, 1);
  save(big, "/tmp/canvas-text-zoom.png");
  // Sharp: many fully lit pixels, which a 2x magnified 20 px texture lacks.
  int full = 0;
  for (size_t i = 0; i < big.pixels.size(); i += 4) full += big.pixels[i] == 255;
  EXPECT_GT(full, 400);
}

// A renderer whose textures are smaller than the pages: pictures get their
// own textures, glyph pages shrink, a picture past the limit is drawn from a
// smaller copy, each said once; what is drawn looks as on a full renderer.
TEST_F(TextRender, ARendererWithSmallTexturesStillDrawsPicturesAndText) {
  std::vector<std::string> warned;
  log::set_sink([&](log::Level l, std::string_view line) {
    if (l == log::Level::warning) warned.emplace_back(line);
  });
  // Uses the same renderer and fonts as canvas_, so the size limit is the only difference between
  // the two outputs compared below.
  SdlCanvas small(canvas_->renderer(), fonts_);
  small.set_max_texture_size(256);
  EXPECT_EQ(warned.size(), 2u) << "picture pages off, glyph pages smaller";
  // Smooth in x so that a minified copy and the original filter alike.
  auto ramp = [](int w, int h) {
    Image img;
    img.width = w, img.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.pixels.insert(img.pixels.end(), {static_cast<uint8_t>(x * 255 / (w - 1)),
                                             static_cast<uint8_t>(y * 255 / (h - 1)), 90, 255});
    return img;
  };
  TextStyle st;
  st.size = 26;
  st.outline = 3;
  st.color = {1, 1, 1, 1};
  st.outline_color = {0, 0.6f, 0, 1};
  struct Case {
    const char* name;
    Image picture;
    int worst;  // per channel, 0..255
  };
  const Case cases[] = {
      {"a picture under the limit", ramp(24, 16), 2},
      {"a picture past it, scaled down", ramp(600, 120), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out[2];
    for (int limited = 0; limited < 2; ++limited) {
      SdlCanvas& cv = limited ? small : *canvas_;
      // A new texture for each canvas, so neither run starts from what the other has uploaded.
      TextureRef t = Texture::from_image(c.name, c.picture);
      std::string err;
      out[limited] = cv.render_to_image(
          200, 90, {0, 0, 0, 1},
          [&](Canvas& k) {
            k.draw_texture(t, {0, 0, 200, 40});
            k.draw_text("矿洞深处 1,234", {8, 46}, st);
            // Shapes between glyphs join their batch through the page's white.
            k.draw_rect({150, 50, 40, 30}, {0.9f, 0.3f, 0.2f, 1});
            k.draw_text("好", {160, 52}, st);
          },
          &err);
      ASSERT_FALSE(out[limited].empty()) << err;
    }
    int worst = 0;
    for (size_t i = 0; i < out[0].pixels.size(); ++i)
      worst = std::max(worst, std::abs(out[0].pixels[i] - out[1].pixels[i]));
    // The picture within the limit may differ by rounding only; the 600 px one is resampled twice,
    // to a smaller copy and then to 200 px, and is allowed more.
    EXPECT_LE(worst, c.worst);
  }
  EXPECT_EQ(warned.size(), 3u) << "and the large picture once";
  EXPECT_GE(small.text_pages(), 1u);
  log::set_sink(nullptr);
}

}  // namespace
}  // namespace eng
