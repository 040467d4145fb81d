// The headless platform end to end: window on the offscreen driver, the
// tree drawn through the GPU canvas, and a screenshot that shows it.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/canvas.h"
#include "engine/core/main_queue.h"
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
// up (a headless run without a shot), a round trip once it is. Each answer
// comes from the main loop's queue, never inside the call.
TEST(HeadlessPlatform, TheClipboardCarriesATextOnceVideoIsUp) {
  PlatformConfig cfg;
  cfg.headless = true;
  auto platform = Platform::create(cfg);
  if (!platform) GTEST_SKIP() << "SDL video or a renderer is not available here";
  clipboard::Backend* c = platform->clipboard();
  ASSERT_TRUE(c);
  std::optional<clipboard::Outcome> got;
  auto keep = [&](const clipboard::Outcome& o) { got = o; };
  auto answered = [&] {
    EXPECT_FALSE(got) << "answered inside the call";
    MainQueue::instance().drain();
    EXPECT_TRUE(got);
    return got.value_or(clipboard::Outcome{});
  };
  c->write("kuangdong1:AAAA", keep);
  clipboard::Outcome o = answered();
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.error.empty());
  got.reset();
  c->read(keep);
  EXPECT_FALSE(answered().ok);
  if (!platform->canvas()) GTEST_SKIP() << "no renderer here";
  got.reset();
  c->write("kuangdong1:AAAA", keep);
  o = answered();
  ASSERT_TRUE(o.ok) << o.error;
  got.reset();
  c->read(keep);
  o = answered();
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.text, "kuangdong1:AAAA");
}

}  // namespace
}  // namespace eng
