/*
 * Answers questions about the build from the constants in kd_build, unmasking the save passphrase
 * and checking a developer passphrase against its hash on the way.
 */
#include "engine/services/settings.h"

#include <sodium.h>

#include <cstring>

#include "kd_settings.h"

namespace eng::settings {
namespace {

// XORs the two arrays byte by byte; both must hold at least n bytes.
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
  // Repeated calls are harmless. If libsodium cannot start, the candidate is refused.
  if (sodium_init() < 0) return false;
  return crypto_pwhash_str_verify(kd_build::developer_passphrase_hash, candidate.data(),
                                  candidate.size()) == 0;
}

bool developer_passphrase_is_placeholder() { return kd_build::developer_passphrase_is_placeholder; }

std::string calibration_url() { return kd_build::calibration_url; }
bool shipping_build() { return kd_build::shipping; }

}  // namespace eng::settings
