/*
 * Pins down how JSON text is parsed, how values are turned into plain C++ types and how a document
 * is written back. Parsing gives an optional that is empty for refused text. The readers take a
 * pointer that may be null, which is what find returns for a missing key, so a lookup can be
 * passed straight to a conversion. Unsuitable values give the caller's fallback, and integers out
 * of range stop at the int64 limits instead of overflowing.
 */
#include "engine/services/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using eng::Json;
namespace json = eng::json;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(Json, ParseAcceptsDocumentsAndRefusesTheRest) {
  // The nesting limit is inclusive: kMaxDepth brackets pass and one more is refused. The row of
  // 100000 must be turned down without recursing that deep, which could exhaust the stack.
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {R"({"金币":1,"a":[1,2.5,"x",true,null]})", true},
      {"  [1]  ", true},
      {"7", true},
      {"", false},
      {"{", false},
      {R"({"a":1} x)", false},  // trailing garbage
      {R"({"a":1,})", false},
      {"// c\n1", false},  // comments are not JSON
      {"NaN", false},
      {std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']'), true},
      {std::string(json::kMaxDepth + 1, '[') + std::string(json::kMaxDepth + 1, ']'), false},
      {std::string(100000, '['), false},  // deep and unterminated
      {std::string("\"a\xff\""), false},  // invalid UTF-8 in a string
  };
  // The label is cut to 40 characters because some rows are very long.
  for (const auto& c : cases)
    EXPECT_EQ(json::parse(c.text).has_value(), c.ok) << c.text.substr(0, 40);
}

// A hand-edited save's 1e400 must not make the whole file unreadable.
TEST(Json, NumbersBeyondTheDoubleRangeReadAsTheLargestOfTheirSign) {
  constexpr double kBig = std::numeric_limits<double>::max();
  // This number is close to 1e400 but has no exponent, so its size shows only in the count of its
  // digits.
  const std::string digits400(400, '9');
  // The size depends on digits and exponent together. In "0.00001e309" the exponent alone looks
  // too large, yet 1e-5 x 1e309 = 1e304 fits and must be kept exactly. A zero stays zero whatever
  // its exponent.
  struct Case {
    std::string text;
    double want;
  } cases[] = {
      {"1e400", kBig},
      {"-1E+400", -kBig},
      {digits400, kBig},
      {"-" + digits400 + ".5", -kBig},
      {"1.8e308", kBig},
      {"0.00001e309", 1e304},  // the leading zeros count
      {"1.7976931348623157e308", kBig},
      {"1e-400", 0.0},  // underflow is the parser's own: zero
      {"0e99999999999999999999", 0.0},
      {"1e99999999999999999999", kBig},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // The number sits inside an object and an array, next to a string with similar characters, to
    // show that only real numbers are replaced.
    auto v = json::parse("{\"a\":[" + c.text + "],\"b\":\"1e400\"}");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"][0].get<double>(), c.want);
    EXPECT_EQ((*v)["b"], "1e400") << "texts are left alone";
    // Infinity has no form in JSON, so the value kept must be finite for the written text to be
    // read again.
    EXPECT_TRUE(json::parse(json::dump(*v))) << "and it writes back readably";
  }
  EXPECT_FALSE(json::parse("[1e400,]")) << "malformed text stays malformed";
}

TEST(Json, BracketsInsideStringsDoNotCountTowardDepth) {
  // The escaped quote after the brackets must not be taken for the end of the string.
  std::string text = "\"" + std::string(1000, '[') + "\\\"" + "\"";
  auto v = json::parse(text);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->is_string());
}

// The save's integer coercion, over the edge cases its loaders meet.
TEST(Json, ToIntegerCoercesLikeTheSave) {
  // The optional is opened unchecked, so each text below has to be valid JSON. Escaped quotes make
  // a row a JSON string; without them it is a number or another type.
  auto v = [](const char* text) { return *json::parse(text); };
  // Numbers lose their fraction toward zero. Text counts only if it is wholly an optional sign and
  // ASCII digits. Anything else gives the fallback, which some rows choose to differ from the
  // result: "-0" with fallback 3 gives 0, so it was really read.
  struct Case {
    Json value;
    int64_t fallback;
    int64_t want;
  } cases[] = {
      {v("123"), 0, 123},
      {v("\"123\""), 0, 123},  // coins stored as text
      {v("\"abc\""), 0, 0},    // not a numeral
      {v("\"abc\""), 1, 1},
      {v("12.9"), 0, 12},
      {v("-12.9"), 0, -12},  // toward zero, not floor
      {v("-5"), 0, -5},
      {v("0.999"), 7, 0},
      {v("\"+7\""), 0, 7},
      {v("\"-0\""), 3, 0},
      {v("\"007\""), 0, 7},
      {v("\" 12\""), 9, 9},
      {v("\"12 \""), 9, 9},
      {v("\"12.0\""), 9, 9},
      {v("\"1e3\""), 9, 9},
      {v("\"\""), 9, 9},
      {v("\"-\""), 9, 9},
      {v("\"１２\""), 9, 9},  // full-width digits are not ASCII numerals
      {v("true"), 9, 9},
      {v("null"), 9, 9},
      {v("[1]"), 9, 9},
      {v("{\"a\":1}"), 9, 9},
      {v("9007199254740993"), 0, 9007199254740993},  // 2^53 + 1 stays exact
      {v("18446744073709551615"), 0, kMax},          // unsigned beyond int64
      {v("-9223372036854775808"), 0, kMin},
      {v("1e300"), 0, kMax},
      {v("-1e300"), 0, kMin},
      {v("\"99999999999999999999\""), 0, kMax},
      {v("\"-9223372036854775808\""), 0, kMin},
      {v("\"-9223372036854775809\""), 0, kMin},
  };
  for (const auto& c : cases)
    EXPECT_EQ(json::to_integer(&c.value, c.fallback), c.want) << json::dump(c.value);
  // A null pointer counts as a missing value and gives the fallback.
  EXPECT_EQ(json::to_integer(nullptr, 4), 4);
}

TEST(Json, TruncateNumberTakesNumbersOnly) {
  // Stricter than to_integer, which would read the text "12" as 12; here it gives the fallback 5.
  Json text = "12", real = -3.7, boolean = true;
  EXPECT_EQ(json::truncate_number(&text, 5), 5);
  EXPECT_EQ(json::truncate_number(&real, 5), -3);
  EXPECT_EQ(json::truncate_number(&boolean, 5), 5);
}

TEST(Json, SaturatingConversionIsDefinedEverywhere) {
  // 2^63 is one more than the largest int64 but is exact as a double, and casting it would be
  // undefined, so it must be caught first. The next double below is 2^63 - 1024 =
  // 9223372036854774784, which converts normally.
  const double two63 = 9223372036854775808.0;
  struct Case {
    double in;
    int64_t want;
  } cases[] = {
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {two63, kMax},
      {-two63, kMin},
      {std::nextafter(two63, 0.0), 9223372036854774784},
      {std::nextafter(-two63, -1e300), kMin},
      {1.5, 1},
      {-1.5, -1},
      {-0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(json::saturating_int64(c.in), c.want) << c.in;
}

TEST(Json, ReadersFallBackOnMissingOrWrongType) {
  Json doc = *json::parse(R"({"r":2.5,"i":3,"b":true,"t":"字","o":{},"a":[]})");
  EXPECT_DOUBLE_EQ(json::to_real(json::find(doc, "r")), 2.5);
  EXPECT_DOUBLE_EQ(json::to_real(json::find(doc, "i")), 3.0);  // any number is a real
  EXPECT_DOUBLE_EQ(json::to_real(json::find(doc, "t"), 0.7), 0.7);
  EXPECT_TRUE(json::to_bool(json::find(doc, "b")));
  // The same number is read with both fallbacks. Each comes back unchanged, so a 3 is not taken
  // for true.
  EXPECT_TRUE(json::to_bool(json::find(doc, "i"), true));  // not a bool: fallback
  EXPECT_FALSE(json::to_bool(json::find(doc, "i"), false));
  EXPECT_EQ(json::to_text(json::find(doc, "t")), "字");
  EXPECT_EQ(json::to_text(json::find(doc, "i"), "x"), "x");
  EXPECT_TRUE(json::is_object(json::find(doc, "o")));
  EXPECT_TRUE(json::is_array(json::find(doc, "a")));
  EXPECT_TRUE(json::is_number(json::find(doc, "i")));
  EXPECT_FALSE(json::is_number(json::find(doc, "b")));
  EXPECT_TRUE(json::is_text(json::find(doc, "t")));
  EXPECT_EQ(json::find(doc, "missing"), nullptr);
  EXPECT_EQ(json::find(json::find(doc, "a"), "x"), nullptr);  // not an object
  // Because null passes through, lookups can be nested without checking each level.
  EXPECT_EQ(json::find(nullptr, "x"), nullptr);
  EXPECT_FALSE(json::is_object(nullptr));
}

TEST(Json, DumpIsCompactOrderedUnescapedAndRoundTrips) {
  // The keys are added out of alphabetical order, so the expected text shows that insertion order
  // is kept.
  Json doc;
  doc["金币"] = int64_t{9007199254740992};  // 2^53
  doc["a"] = 0.1;
  // Written as 3.0 and not as 3; otherwise it would come back as an integer and change its type.
  doc["收入"] = 3.0;
  doc["名字"] = Json::array({"小恐龙", ""});
  doc["b"] = false;
  std::string text = json::dump(doc);
  EXPECT_EQ(text, R"({"金币":9007199254740992,"a":0.1,"收入":3.0,"名字":["小恐龙",""],"b":false})");
  auto back = json::parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, doc);
  EXPECT_TRUE((*back)["金币"].is_number_integer());
  EXPECT_TRUE((*back)["收入"].is_number_float());  // reals stay reals
  EXPECT_EQ((*back)["a"].get<double>(), 0.1);
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  Json doc = {{"k", std::string("a\xff"
                                "b")}};
  // The one bad byte becomes U+FFFD, which is EF BF BD in UTF-8, and the text around it survives.
  EXPECT_EQ(json::dump(doc),
            "{\"k\":\"a\xEF\xBF\xBD"
            "b\"}");
}

}  // namespace
