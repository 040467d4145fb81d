// The game's build settings as a plain configure (every preset) gives them.
#include "游戏代码/服务/构建设置.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/services/settings.h"

namespace {

// Fails when a switch was configured away from the value the game ships with.
TEST(构建设置, SwitchesHaveTheirShippedValues) {
  EXPECT_TRUE(异化开放) << "KD_MUTATION";
  EXPECT_FALSE(离线收益开启) << "KD_OFFLINE_EARNINGS";
  EXPECT_FALSE(评价引导开启) << "KD_RATING_PROMPT";
}

TEST(构建设置, IdsAreWellFormedAndAShippingBuildHasRealOnes) {
  EXPECT_GE(构建设置::广告媒体ID(), 0);
  EXPECT_GE(构建设置::激励视频位(), 0);
  for (char c : 构建设置::Ozvik论坛ID()) EXPECT_TRUE(c >= '0' && c <= '9');
  // A bad unmasking shows as stray bytes; nothing of the key goes to the output.
  const std::string 密钥 = 构建设置::广告媒体密钥();
  EXPECT_TRUE(
      std::all_of(密钥.begin(), 密钥.end(), [](unsigned char c) { return std::isalnum(c) != 0; }));
  if (eng::settings::shipping_build()) {
    EXPECT_FALSE(密钥.empty());
    EXPECT_GT(构建设置::广告媒体ID(), 0);
    EXPECT_GT(构建设置::激励视频位(), 0);
    EXPECT_FALSE(构建设置::广告媒体名().empty());
    EXPECT_FALSE(构建设置::商店游戏ID().empty());
  }
}

}  // namespace
