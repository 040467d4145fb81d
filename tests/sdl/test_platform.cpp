// The headless platform end to end: window on the offscreen driver, the
// tree drawn through the GPU canvas, and a screenshot that shows it.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/canvas.h"
#include "engine/core/tree.h"
#include "engine/sdl/platform.h"
#include "engine/services/clipboard.h"

namespace eng {
namespace {

class Swatch : public Node {
 public:
  void draw(Canvas& c) override {
    c.draw_rect({0, 0, 100, 50}, {0.2f, 0.4f, 0.8f, 1});
    TextStyle st;
    st.size = 30;
    c.draw_text("截图", {0, 60}, st);
  }
};

TEST(HeadlessPlatform, ScreenshotShowsTheTreeAtTheLogicalSize) {
  PlatformConfig cfg;
  cfg.headless = true;
  auto platform = Platform::create(cfg);
  if (!platform) GTEST_SKIP() << "SDL video or a renderer is not available here";
  EXPECT_EQ(platform->logical_size(), Vec2(720, 1280));
  EXPECT_TRUE(platform->has_touchscreen()) << "headless runs touch like a phone";

  SceneTree tree;
  auto swatch = std::make_unique<Swatch>();
  swatch->set_position({300, 600});
  swatch->set_modulate({2, 1, 1, 1});  // over-bright through the tree
  tree.root()->add_child(std::move(swatch));
  EXPECT_TRUE(platform->pump_events(tree));
  EXPECT_EQ(tree.screen_size(), Vec2(720, 1280));
  platform->render(tree);

  auto path = std::filesystem::temp_directory_path() / "kd-platform-shot.png";
  std::string err;
  ASSERT_TRUE(platform->save_screenshot(tree, path.string(), &err)) << err;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
  EXPECT_NEAR(at(350, 625)[0], 102, 3) << "red doubled by the modulate";
  EXPECT_NEAR(at(350, 625)[2], 204, 3);
  EXPECT_EQ(at(10, 10)[0], 0) << "cleared elsewhere";
  int lit = 0;
  for (int y = 660; y < 710; ++y)
    for (int x = 300; x < 370; ++x) lit += at(x, y)[1] > 128;
  EXPECT_GT(lit, 100) << "the label is drawn";
  stbi_image_free(px);
  std::filesystem::remove(path);

  EXPECT_FALSE(platform->save_screenshot(tree, "/nonexistent-dir/x.png", &err));
  EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos);
}

// A save code travels on the system clipboard: nothing before SDL's video is
// up (a headless run without a shot), a round trip once it is.
TEST(HeadlessPlatform, TheClipboardCarriesATextOnceVideoIsUp) {
  PlatformConfig cfg;
  cfg.headless = true;
  auto platform = Platform::create(cfg);
  if (!platform) GTEST_SKIP() << "SDL video or a renderer is not available here";
  clipboard::Backend* c = platform->clipboard();
  ASSERT_TRUE(c);
  std::string err;
  EXPECT_FALSE(c->set_text("kuangdong1:AAAA", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(c->text());
  if (!platform->canvas()) GTEST_SKIP() << "no renderer here";
  ASSERT_TRUE(c->set_text("kuangdong1:AAAA", &err)) << err;
  EXPECT_EQ(c->text(), "kuangdong1:AAAA");
}

}  // namespace
}  // namespace eng
