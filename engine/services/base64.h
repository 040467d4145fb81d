// Standard base64 (RFC 4648, with padding), for binary carried as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::base64 {

std::string encode(std::string_view bytes);
// Nothing unless the whole text is base64 (no spaces, padding in place).
std::optional<std::string> decode(std::string_view text);

}  // namespace eng::base64
