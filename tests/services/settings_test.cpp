/*
 * Checks the built-in settings: the form of the save passphrase, the developer passphrase check
 * and the calibration address.
 */
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {
namespace settings = eng::settings;

TEST(Settings, SavePassphraseIs26PrintableAscii) {
  std::string p = settings::save_passphrase();
  ASSERT_EQ(p.size(), 26u);
  // Space itself is excluded.
  for (char c : p) EXPECT_TRUE(c > ' ' && c <= '~') << int(c);
  EXPECT_EQ(settings::save_passphrase(), p);  // stable
}

TEST(Settings, DeveloperPassphraseIsCheckedAgainstItsHash) {
  if (settings::developer_passphrase_is_placeholder()) {
    EXPECT_TRUE(settings::verify_developer_passphrase("开发者口令还没有配置"));
  }
  // Near misses, one character short or with a space added, show that input is neither trimmed nor
  // matched by prefix.
  for (std::string_view wrong : {"", "开发者口令还没有配", "开发者口令还没有配置 ", "x"})
    EXPECT_FALSE(settings::verify_developer_passphrase(wrong)) << wrong;
}

TEST(Settings, AddressIsHttpsAndAShippingBuildHasRealPassphrases) {
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(settings::calibration_url().rfind("https://", 0), 0u);
  // Other builds may keep placeholders.
  if (settings::shipping_build()) {
    EXPECT_FALSE(settings::save_passphrase_is_placeholder());
    EXPECT_FALSE(settings::developer_passphrase_is_placeholder());
  }
}

}  // namespace
