// Where the desktop window opens: fitted to the display's usable area on a
// first run, and a remembered size and place kept inside a display that may
// have shrunk since; the settings file read back and refused when damaged.
#include <gtest/gtest.h>

#include "engine/sdl/window_place.h"

using namespace eng;

namespace {
std::string str(const WindowBox& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h);
}
}  // namespace

TEST(WindowPlace, FitsTheLargestPortraitWindowWithItsFrame) {
  struct Case {
    const char* what;
    WindowBox usable;
    WindowFrame frame;
    WindowBox want;
  };
  const Case cases[] = {
      // A panel of 32 px at the bottom, a title bar of 30 px and thin borders.
      {"1366 x 768 laptop", {0, 0, 1366, 736}, {30, 1, 1, 1}, {485, 30, 396, 705}},
      {"1920 x 1080", {0, 0, 1920, 1040}, {30, 0, 0, 0}, {676, 30, 568, 1010}},
      {"no window manager", {0, 0, 1600, 1200}, {}, {462, 0, 675, 1200}},
      {"a portrait display", {0, 0, 800, 1280}, {}, {40, 0, 720, 1280}},
      {"narrower than the game", {0, 0, 300, 1200}, {}, {0, 333, 300, 533}},
      {"a second display, panel on top", {1920, 24, 1280, 1000}, {}, {2279, 24, 562, 1000}},
  };
  for (const Case& c : cases) {
    WindowBox got = fit_portrait(c.usable, c.frame);
    EXPECT_EQ(str(got), str(c.want)) << c.what;
    // Whole, frame included, inside the usable area.
    EXPECT_GE(got.x - c.frame.left, c.usable.x) << c.what;
    EXPECT_GE(got.y - c.frame.top, c.usable.y) << c.what;
    EXPECT_LE(got.x + got.w + c.frame.right, c.usable.x + c.usable.w) << c.what;
    EXPECT_LE(got.y + got.h + c.frame.bottom, c.usable.y + c.usable.h) << c.what;
  }
}

TEST(WindowPlace, ARememberedWindowIsKeptInsideTheDisplayAsItIsNow) {
  const WindowBox laptop{0, 0, 1366, 736};
  const WindowFrame frame{30, 1, 1, 1};
  struct Case {
    const char* what;
    WindowBox saved;
    WindowBox want;
  };
  const Case cases[] = {
      {"fits: as it was", {100, 100, 400, 600}, {100, 100, 400, 600}},
      {"from a taller display: shrunk in shape", {700, 40, 600, 1010}, {700, 30, 418, 705}},
      {"from a wider display: shrunk in shape", {0, 0, 2000, 500}, {1, 30, 1364, 341}},
      {"past the right and bottom edges", {2500, 300, 400, 700}, {965, 35, 400, 700}},
      {"above and left of the display", {-500, -200, 400, 600}, {1, 30, 400, 600}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(str(keep_inside(c.saved, laptop, frame)), str(c.want)) << c.what;
  EXPECT_TRUE(centre_in({100, 100, 400, 600}, laptop));
  EXPECT_FALSE(centre_in({1800, 100, 400, 600}, laptop));
}

TEST(WindowPlace, TheSettingsFileReadsBackAndDamageReadsAsNothing) {
  WindowBox b{-40, 25, 396, 705};
  std::optional<WindowBox> back = parse_window_state(window_state_text(b));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, b);
  for (const char* bad : {"", "garbage", "\x01\xff{", "[]", "{}", R"({"x":1,"y":2,"w":3})",
                          R"({"x":1,"y":2,"w":0,"h":5})", R"({"x":1,"y":2,"w":-3,"h":5})",
                          R"({"x":1,"y":2,"w":2.5,"h":5})", R"({"x":"1","y":2,"w":3,"h":5})",
                          R"({"x":1,"y":2,"w":3,"h":5000000000})", R"({"x":1,"y":2,"w":3,"h":5)"})
    EXPECT_FALSE(parse_window_state(bad)) << bad;
}
