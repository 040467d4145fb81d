// Build settings, as configured in cmake/settings.cmake. Secrets come out
// of here only as values for the code that needs them; never log or show
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::settings {

// The 26-character save passphrase (unmasked on each call).
std::string save_passphrase();
// Still the development placeholder (saves of such a build are not meant
// to be read by a shipped one).
bool save_passphrase_is_placeholder();

// Checks a candidate against the stored salted hash of the developer
// passphrase (constant-time, slow on purpose: about a tenth of a second).
bool verify_developer_passphrase(std::string_view candidate);
bool developer_passphrase_is_placeholder();

int64_t ad_media_id();
std::string ad_media_name();
std::string ad_media_key();  // a secret
int64_t ad_reward_slot();

std::string store_game_id();
std::string store_forum_id();
std::string store_forum_page();
std::string store_game_page();
// Always an https:// address (the configure checks it).
std::string calibration_url();

// Switches.
bool offline_earnings_enabled();
bool rating_prompt_enabled();
bool mutation_enabled();
// Configured with KD_SHIPPING=ON (every secret real).
bool shipping_build();

}  // namespace eng::settings
