// The font set measures with its own face, a few sizes at a time: what it
// measures must be what an SDL_ttf font opened at that size measures (the
// boxes the layouts were made with), whatever sizes came before.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/fonts.h"

namespace eng {
namespace {

TEST(FontSet, KnowsWhichCharactersItCanDraw) {
  auto fonts = FontSet::open();
  if (!fonts) GTEST_SKIP() << "Noto Sans CJK is not installed";
  SdlFontMetrics m(fonts);
  for (char32_t cp : {U'龙', U'A', U'，', U'·', U'×', U'３'})
    EXPECT_TRUE(m.can_draw(cp)) << uint32_t(cp);
  for (char32_t cp : {U'\U0001F436', U'\U0001F600', U'\U0001F44D'})
    EXPECT_FALSE(m.can_draw(cp)) << uint32_t(cp);
}

TEST(FontSet, MeasuresAsAFontOpenedAtThatSizeWhateverCameBefore) {
  auto fonts = FontSet::open();
  if (!fonts) GTEST_SKIP() << "Noto Sans CJK is not installed";
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  const int sizes[] = {20, 66, 13, 30, 44, 20, 90, 28, 66, 52, 38, 13, 26};
  const char* texts[] = {"连击 ×123",   "+3,000", "第3层 · 矿洞", "镐力 9",
                         "Hello，世界", "43.3万", "WAV ×7"};
  int checked = 0;
  for (int round = 0; round < 2; ++round)
    for (int size : sizes) {
      TTF_Font* fresh = TTF_OpenFontIndex(FontSet::kDefaultPath, size, fonts->face_index());
      ASSERT_NE(fresh, nullptr);
      TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
      for (const char* t : texts) {
        // A new string each round, so the set cannot answer from its cache.
        std::string s = t + std::string(round, '1');
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(fresh, s.c_str(), &w, &h), 0);
        EXPECT_EQ(fonts->measure(s, size).x, static_cast<float>(w)) << s << " at " << size;
        ++checked;
      }
      EXPECT_EQ(fonts->line_height(size), static_cast<float>(TTF_FontHeight(fresh))) << size;
      EXPECT_EQ(fonts->ascent(size), static_cast<float>(TTF_FontAscent(fresh))) << size;
      TTF_CloseFont(fresh);
    }
  EXPECT_EQ(checked, 2 * 13 * 7);
}

// Past 2^31 in 26.6 pixels (about 84 000 glyphs at the largest size) an
// int pen wraps: a name loaded from a hostile save must still measure.
TEST(FontSet, ALineOfAnyLengthMeasuresItsWholeWidth) {
  auto fonts = FontSet::open();
  if (!fonts) GTEST_SKIP() << "Noto Sans CJK is not installed";
  const int n = 90000, size = 400;
  std::string line;
  for (int i = 0; i < n; ++i) line += "一";
  const float w = fonts->measure(line, size).x;
  EXPECT_GT(w, 0.9f * n * size);
  EXPECT_LT(w, 1.1f * n * size);
}

TEST(FontSet, ALineSplicedOntoTheOneBeforeMeasuresAsTheWholeLine) {
  // A counter's new value is measured from the earlier line's start and its
  // own last character where HarfBuzz allows it; kerned pairs across the
  // cut (A|V, T|o, W|A) must send it back to shaping the whole line.
  auto fonts = FontSet::open();
  if (!fonts) GTEST_SKIP() << "Noto Sans CJK is not installed";
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  std::vector<std::string> lines;
  for (int n = 2; n <= 131; ++n) lines.push_back("连击 ×" + std::to_string(n));
  for (int n = 95; n <= 112; ++n) lines.push_back("+" + std::to_string(n));
  for (const char* t :
       {"WA", "WAV", "WAVE", "WAVA", "AB",  "AV",     "AVA",    "AT",      "To",    "Ty",
        "T.", "LT",  "LTA",  "1A",   "1AV", "镐力 7", "镐力 A", "镐力 AV", "第3层", "第3层。"})
    lines.push_back(t);
  for (int size : {30, 66}) {
    TTF_Font* fresh = TTF_OpenFontIndex(FontSet::kDefaultPath, size, fonts->face_index());
    ASSERT_NE(fresh, nullptr);
    TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
    for (const std::string& s : lines) {
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(fresh, s.c_str(), &w, &h), 0);
      EXPECT_EQ(fonts->measure(s, size).x, static_cast<float>(w)) << s << " at " << size;
    }
    TTF_CloseFont(fresh);
  }
  EXPECT_GT(fonts->spliced_lines(), 150u) << "the counters were shaped whole every time";
}

TEST(FontSet, KeepsWhatItMeasuresLatelyWithinItsBound) {
  auto fonts = FontSet::open();
  if (!fonts) GTEST_SKIP() << "Noto Sans CJK is not installed";
  const Vec2 连击 = fonts->measure("连击 ×12", 40);
  uint64_t misses = fonts->measure_misses();
  // A counter running far past the bound, with a combo shown now and then.
  const size_t n = 3 * FontSet::kMeasureCacheLimit;
  for (size_t i = 0; i < n; ++i) {
    fonts->measure(std::to_string(i), 30);
    if (i % 1000 == 0) {
      EXPECT_EQ(fonts->measure("连击 ×12", 40), 连击);
    }
  }
  EXPECT_EQ(fonts->measure_misses(), misses + n) << "the combo was never measured again";
  EXPECT_LE(fonts->measured_lines(), 2 * FontSet::kMeasureCacheLimit);
  EXPECT_EQ(fonts->measure("连击 ×12", 40), 连击);
  EXPECT_GT(fonts->measure("连击 ×12", 41).x, 连击.x) << "each size apart";
}

}  // namespace
}  // namespace eng
