// Wrapping and measurement on the built-in estimate (CJK = size px wide,
// other characters 0.55 x size, lines 1.45 x size), so the expected breaks
// can be worked out by hand.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/core/text.h"

namespace eng {
namespace {

struct WrapCase {
  const char* name;
  const char* text;
  int size;
  float width;
  std::vector<std::string> lines;
};

class WrapText : public ::testing::TestWithParam<WrapCase> {
 protected:
  void SetUp() override { set_font_metrics(nullptr); }
};

TEST_P(WrapText, Breaks) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrap_text(c.text, c.size, c.width), c.lines) << c.name;
}

// Size 20: a CJK character is 20 px, a Latin letter or space 11 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(
        WrapCase{"no width keeps lines", "矿洞深处\n第二行", 20, 0, {"矿洞深处", "第二行"}},
        WrapCase{"empty text is one empty line", "", 20, 100, {""}},
        WrapCase{"blank lines survive", "a\n\nb", 20, 100, {"a", "", "b"}},
        WrapCase{"between CJK characters", "矿洞深处", 20, 45, {"矿洞", "深处"}},
        WrapCase{"exact fit stays on one line", "矿洞深处", 20, 80, {"矿洞深处"}},
        WrapCase{"closing punctuation never starts a line",
                 "矿洞深处，好",
                 20,
                 80,
                 {"矿洞深", "处，好"}},
        WrapCase{"closing bracket sticks too", "金币（十个）多", 20, 100, {"金币（十", "个）多"}},
        WrapCase{"opening bracket never ends a line", "一二三「四」", 20, 80, {"一二三", "「四」"}},
        WrapCase{"Latin breaks at spaces", "hello world foo", 20, 121, {"hello world", "foo"}},
        WrapCase{
            "a word longer than the line is cut", "abcdefghij", 20, 33, {"abc", "def", "ghi", "j"}},
        WrapCase{"Latin word next to CJK may break", "金币abc", 20, 45, {"金币", "abc"}},
        WrapCase{"explicit breaks inside wrapping",
                 "矿洞深处\n一二三四五",
                 20,
                 60,
                 {"矿洞深", "处", "一二三", "四五"}},
        WrapCase{"leading indent kept", "  ab", 20, 200, {"  ab"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(WrapTextInput, MalformedUtf8DoesNotStall) {
  set_font_metrics(nullptr);
  std::string bad = "矿\xff\xfe洞\xe7";
  auto lines = wrap_text(bad, 20, 30);
  ASSERT_FALSE(lines.empty());
  std::string joined;
  for (auto& l : lines) joined += l;
  EXPECT_EQ(joined, bad);
}

TEST(MeasureText, BlockIncludesOutlineOnEachSideAndLineSpacing) {
  set_font_metrics(nullptr);
  TextStyle st;
  st.size = 20;
  EXPECT_EQ(measure_text("矿洞", st), Vec2(40, 29));
  st.outline = 4;
  EXPECT_EQ(measure_text("矿洞", st), Vec2(48, 37));
  st.line_spacing = 3;
  // Two lines: widest is 3 CJK characters; spacing only between lines.
  EXPECT_EQ(measure_text("一二三\n四", st), Vec2(68, 2 * 29 + 3 + 8));
  // Wrapped at 45 px: 矿洞 / 深处.
  st.outline = 0;
  st.line_spacing = 0;
  EXPECT_EQ(measure_text("矿洞深处", st, 45), Vec2(40, 58));
  // Empty text keeps one line's height for layout.
  EXPECT_EQ(measure_text("", st), Vec2(0, 29));
}

class FixedMetrics : public FontMetrics {
 public:
  Vec2 measure_line(std::string_view s, int size) override {
    return {static_cast<float>(s.size()) * 2.0f, 10};
  }
  float line_height(int) override { return 10; }
  float ascent(int) override { return 8; }
};

TEST(FontMetricsSlot, InstalledMetricsDriveWrappingAndResetRestoresEstimate) {
  set_font_metrics(std::make_unique<FixedMetrics>());
  // 2 px per byte: "ab cd" fits 10 px, "ab cd ef" (16 px) does not.
  EXPECT_EQ(wrap_text("ab cd ef", 20, 10), (std::vector<std::string>{"ab cd", "ef"}));
  EXPECT_EQ(measure_text("abc", TextStyle{}), Vec2(6, 10));
  set_font_metrics(nullptr);
  EXPECT_FLOAT_EQ(font_metrics().line_height(20), 29.0f);
}

// A font without emoji or the heart: what it cannot draw never reaches a
// line, and the marks that only shape such a character go with it.
class NoEmojiMetrics : public FixedMetrics {
 public:
  bool can_draw(char32_t cp) override { return cp < 0x1F000 && cp != 0x2764 && cp != 0xFE0F; }
};

TEST(DrawableOnly, DropsWhatTheFontCannotDrawAndCountsCharactersNotMarks) {
  set_font_metrics(std::make_unique<NoEmojiMetrics>());
  struct Case {
    const char* in;
    const char* out;
    size_t dropped;
  } cases[] = {
      {"小黑", "小黑", 0},
      {"小\U0001F436黑", "小黑", 1},                          // dog face
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "", 3},  // a family, joined
      {"\U0001F44D\U0001F3FD好", "好", 1},                    // thumbs up, skin tone
      {"\u2764\uFE0F阿", "阿", 1},                            // heart with VS16
      {"a\u200Db", "a\u200Db", 0},                            // a joiner alone stays
      {"坏\xF0\x9F字", "坏字", 2},                            // each stray byte
  };
  for (const Case& c : cases) {
    size_t n = 99;
    EXPECT_EQ(drawable_only(c.in, &n), c.out) << c.in;
    EXPECT_EQ(n, c.dropped) << c.in;
  }
  set_font_metrics(nullptr);
  EXPECT_EQ(drawable_only("\U0001F436"), "\U0001F436") << "the estimate draws everything";
}

}  // namespace
}  // namespace eng

TEST(TrimBlanks, AsciiNoBreakAndIdeographicSpacesGoInsideStays) {
  const std::pair<const char*, const char*> 例[] = {
      {"  恐龙1 ", "恐龙1"},
      {"\t\n", ""},
      {"\xE3\x80\x80小绿\xE3\x80\x80", "小绿"},
      {"\xC2\xA0"
       "a b"
       "\xC2\xA0",
       "a b"},
      {"大 块 头", "大 块 头"},
      {"", ""},
  };
  for (auto [入, 出] : 例) EXPECT_EQ(eng::trim_blanks(入), 出) << 入;
}
