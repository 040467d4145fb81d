// 构建设置: the game's build switches and its ad and store ids, from the
// CMake options in cmake/settings.cmake. The ad media key is a secret: it
// comes out only as a value for the code that hands it on; never log or show
// it.
#pragma once

#include <cstdint>
#include <string>

#include "kd_game_settings.h"

// Switches, as constants so that code can branch on them at compile time.
inline constexpr bool 异化开放 = kd_game_build::mutation;              // KD_MUTATION
inline constexpr bool 离线收益开启 = kd_game_build::offline_earnings;  // KD_OFFLINE_EARNINGS
inline constexpr bool 评价引导开启 = kd_game_build::rating_prompt;     // KD_RATING_PROMPT

namespace 构建设置 {

// The ad network: the game's media (id, app name, key) and its
// rewarded-video slot. Ids of 0 and an empty key are the development
// placeholders.
int64_t 广告媒体ID();
std::string 广告媒体名();
std::string 广告媒体密钥();  // unmasked on each call
int64_t 激励视频位();

// The store: the game's id, the forum's id (a numeral text, or ""), and the
// web pages opened when the store client cannot open its link.
std::string 商店游戏ID();
std::string Ozvik论坛ID();
std::string 论坛网页();
std::string 游戏网页();

}  // namespace 构建设置
