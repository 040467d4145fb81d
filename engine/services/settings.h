// Generic build settings, as configured in cmake/settings.cmake. Secrets
// come out of here only as values for the code that needs them; never log or
// show them.
#pragma once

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

// Always an https:// address (the configure checks it).
std::string calibration_url();

// Configured with KD_SHIPPING=ON (every secret real).
bool shipping_build();

}  // namespace eng::settings
