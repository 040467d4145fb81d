// Picture loading by data-root path: decoding, Chinese file names, the
// cache, the placeholder for unreadable files, resampling.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image img;
  img.width = w;
  img.height = h;
  // Sized once and filled: growing it by inserts trips a false
  // -Wstringop-overflow in GCC 12's release builds.
  img.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = r;
    img.pixels[i + 1] = g;
    img.pixels[i + 2] = b;
    img.pixels[i + 3] = a;
  }
  return img;
}

void write_png(const fs::path& p, const Image& img) {
  ASSERT_TRUE(
      stbi_write_png(p.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4));
}

class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kd-tex-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "游戏图片");
    saved_root_ = data_root();
    set_data_root(root_.string());
    TextureCache::instance().clear();
    log::set_sink([this](log::Level l, std::string_view line) {
      if (l == log::Level::warning) warnings_.emplace_back(line);
    });
  }
  void TearDown() override {
    log::set_sink(nullptr);
    TextureCache::instance().set_pixels_on_demand(false);
    TextureCache::instance().clear();
    set_data_root(saved_root_);
    fs::remove_all(root_);
  }
  fs::path root_;
  std::string saved_root_;
  std::vector<std::string> warnings_;
};

TEST_F(TextureFiles, LoadsPngByChineseRelativePathAndCachesIt) {
  write_png(root_ / "游戏图片" / "石头.png", solid(3, 2, 10, 20, 30, 255));
  TextureRef t = TextureCache::instance().get("游戏图片/石头.png");
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->is_placeholder());
  EXPECT_EQ(t->size(), Vec2(3, 2));
  EXPECT_EQ(t->image().pixels[0], 10);
  EXPECT_EQ(t->image().pixels[2], 30);
  EXPECT_EQ(TextureCache::instance().get("游戏图片/石头.png"), t);
  EXPECT_EQ(TextureCache::instance().try_get("游戏图片/石头.png"), t);
  EXPECT_TRUE(TextureCache::instance().contains("游戏图片/石头.png"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(TextureFiles, MissingOrBrokenFileWarnsOnceWithThePathAndGivesACheckerPlaceholder) {
  std::ofstream(root_ / "游戏图片" / "坏.png") << "not a picture";
  for (const char* path : {"游戏图片/没有.png", "游戏图片/坏.png"}) {
    warnings_.clear();
    EXPECT_EQ(TextureCache::instance().try_get(path), nullptr);
    EXPECT_TRUE(warnings_.empty()) << "try_get is for optional pictures";
    TextureRef t = TextureCache::instance().get(path);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->is_placeholder());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(path), std::string::npos) << warnings_[0];
    // Magenta and black squares.
    const auto& px = t->image().pixels;
    EXPECT_EQ((std::vector<uint8_t>{px[0], px[1], px[2], px[3]}),
              (std::vector<uint8_t>{255, 0, 255, 255}));
    size_t other = (8 * 4) * 1;  // pixel (8, 0): the next square
    EXPECT_EQ(px[other], 0);
    EXPECT_EQ(TextureCache::instance().get(path), t);
    EXPECT_EQ(warnings_.size(), 1u) << "the placeholder is cached, so one warning";
    EXPECT_EQ(TextureCache::instance().try_get(path), nullptr);
  }
}

// Headless loading reads a picture's size only; whoever needs the pixels
// still gets them, and an unreadable file still warns at load.
TEST_F(TextureFiles, OnDemandLoadsKnowTheirSizeAndDecodeWhenRead) {
  write_png(root_ / "游戏图片" / "矿.png", solid(5, 3, 40, 50, 60, 200));
  std::ofstream(root_ / "游戏图片" / "坏.png") << "not a picture";
  TextureCache::instance().set_pixels_on_demand(true);
  TextureRef t = TextureCache::instance().get("游戏图片/矿.png");
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->is_placeholder());
  EXPECT_EQ(t->size(), Vec2(5, 3));
  EXPECT_TRUE(t->image().empty());
  Image px = t->read_pixels();
  ASSERT_EQ(px.width, 5);
  ASSERT_EQ(px.height, 3);
  EXPECT_EQ((std::vector<uint8_t>(px.pixels.begin(), px.pixels.begin() + 4)),
            (std::vector<uint8_t>{40, 50, 60, 200}));
  EXPECT_TRUE(TextureCache::instance().get("游戏图片/坏.png")->is_placeholder());
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(TextureFiles, DataPathJoinsRelativeAndKeepsAbsolute) {
  EXPECT_EQ(data_path("游戏图片/a.png"), root_.string() + "/游戏图片/a.png");
  EXPECT_EQ(data_path("./b.png"), root_.string() + "/b.png");
  EXPECT_EQ(data_path("/abs/c.png"), "/abs/c.png");
  set_data_root("/x/y/");
  EXPECT_EQ(data_path("z.png"), "/x/y/z.png");
}

TEST_F(TextureFiles, ConcurrentGetsShareOneTexture) {
  write_png(root_ / "游戏图片" / "金币.png", solid(16, 16, 200, 150, 0, 255));
  std::vector<TextureRef> got(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { got[i] = TextureCache::instance().get("游戏图片/金币.png"); });
  for (auto& t : threads) t.join();
  for (auto& t : got) EXPECT_EQ(t, got[0]);
}

TEST(ResizeImage, DownscaleAveragesAndIgnoresColourOfTransparentPixels) {
  // Left half opaque white, right half transparent *black*: a naive filter
  // would drag grey into the edge; alpha weighting keeps it white.
  Image img;
  img.width = 8;
  img.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool left = x < 4;
      img.pixels.insert(
          img.pixels.end(),
          {static_cast<uint8_t>(left ? 255 : 0), static_cast<uint8_t>(left ? 255 : 0),
           static_cast<uint8_t>(left ? 255 : 0), static_cast<uint8_t>(left ? 255 : 0)});
    }
  Image small = resize_image(img, 2, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 2);
  // The filter reaches a little across the edge, so alpha blurs a bit...
  EXPECT_GT(small.pixels[3], 200);
  EXPECT_LT(small.pixels[4 + 3], 60);
  // ...but colour does not: what is left of the right side is still white.
  EXPECT_GT(small.pixels[0], 250);
  EXPECT_GT(small.pixels[4], 250);
  EXPECT_TRUE(resize_image(img, 0, 4).empty());
  EXPECT_TRUE(resize_image(Image{}, 4, 4).empty());
}

TEST(RadialGradient, StopsRunFromCentreToRim) {
  GradientStop stops[] = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
  TextureRef t = make_radial_gradient(100, stops);
  ASSERT_TRUE(t);
  auto px = [&](int x, int y) { return &t->image().pixels[(y * 100 + x) * 4]; };
  EXPECT_GT(px(50, 50)[0], 240);            // centre red
  EXPECT_GT(px(75, 50)[1], 230);            // halfway out green
  EXPECT_LT(px(99, 50)[3], 15);             // rim transparent
  EXPECT_LT(px(0, 0)[3], 5);                // corners beyond the rim hold the last stop
  EXPECT_EQ(px(20, 50)[1], px(79, 50)[1]);  // symmetric
}

}  // namespace
}  // namespace eng
