#include "engine/services/settings.h"

#include <sodium.h>

#include <cstring>

#include "kd_settings.h"

namespace eng::settings {
namespace {

std::string unmask(const unsigned char* masked, const unsigned char* pad, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(masked[i] ^ pad[i]);
  return s;
}

}  // namespace

std::string save_passphrase() {
  return unmask(kd_build::save_passphrase_masked, kd_build::save_passphrase_pad,
                kd_build::save_passphrase_len);
}
bool save_passphrase_is_placeholder() { return kd_build::save_passphrase_is_placeholder; }

bool verify_developer_passphrase(std::string_view candidate) {
  if (sodium_init() < 0) return false;
  return crypto_pwhash_str_verify(kd_build::developer_passphrase_hash, candidate.data(),
                                  candidate.size()) == 0;
}

bool developer_passphrase_is_placeholder() { return kd_build::developer_passphrase_is_placeholder; }

int64_t ad_media_id() { return kd_build::ad_media_id; }
std::string ad_media_name() { return kd_build::ad_media_name; }
std::string ad_media_key() {
  return unmask(kd_build::ad_media_key_masked, kd_build::ad_media_key_pad,
                kd_build::ad_media_key_len);
}
int64_t ad_reward_slot() { return kd_build::ad_reward_slot; }

std::string store_game_id() { return kd_build::store_game_id; }
std::string store_forum_id() { return kd_build::store_forum_id; }
std::string store_forum_page() { return kd_build::store_forum_page; }
std::string store_game_page() { return kd_build::store_game_page; }
std::string calibration_url() { return kd_build::calibration_url; }

bool offline_earnings_enabled() { return kd_build::offline_earnings; }
bool rating_prompt_enabled() { return kd_build::rating_prompt; }
bool mutation_enabled() { return kd_build::mutation; }
bool shipping_build() { return kd_build::shipping; }

}  // namespace eng::settings
