/*
 * Converts bytes to padded base64 text and back through libsodium, with one variant shared by both
 * directions.
 */
#include "engine/services/base64.h"

#include <sodium.h>

namespace eng::base64 {

namespace {
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
}

std::string encode(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kVariant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::optional<std::string> decode(std::string_view text) {
  // Room enough for any input: 8 characters reserve 9 bytes here and decode to at most 6.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t n = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium reports unread trailing text only through it.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &n, &end, kVariant) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace eng::base64
