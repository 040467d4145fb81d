/*
 * Reads a small JSON object through a TunableReader and checks that usable values replace the
 * defaults, while absent or unusable ones leave them alone.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/tunables.h"

namespace {

TEST(Tunables, ReadOnceWithDefaultsAndWarnings) {
  std::vector<std::string> warnings;
  eng::log::set_sink([&](eng::log::Level l, std::string_view t) {
    if (l == eng::log::Level::warning) warnings.emplace_back(t);
  });
  eng::Json t = eng::Json::parse(
      R"({"speed": 2.5, "count": 7, "on": true, "path": "a/b", "typo_speed": 1,
          "bad_count": "3", "huge": 1e300})");
  double speed = 1, missing = 4;
  int count = 0, bad_count = 9, huge = 5;
  bool on = false;
  std::string path = "x";
  {
    // Inside the block only bad_count and huge are reported. The third warning, for typo_speed,
    // comes when the reader is destroyed at the closing brace.
    eng::TunableReader r(t, "Thing");
    r.read("speed", speed);
    r.read("count", count);
    r.read("on", on);
    r.read("path", path);
    r.read("missing", missing);
    r.read("bad_count", bad_count);
    r.read("huge", huge);
    EXPECT_EQ(warnings.size(), 2u) << "wrong types are reported as they are read";
  }
  // The sink refers to the local warnings, so it is removed before that goes.
  eng::log::set_sink(nullptr);
  EXPECT_EQ(speed, 2.5);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(on);
  EXPECT_EQ(path, "a/b");
  EXPECT_EQ(missing, 4) << "absent keys keep the default";
  EXPECT_EQ(bad_count, 9);
  EXPECT_EQ(huge, 5);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[2].find("typo_speed"), std::string::npos) << "the one key nobody read";
}

}  // namespace
