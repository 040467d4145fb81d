// Arbitrary bytes into the sealed container's open(); none may open, crash
// or leak. Inputs starting with 'M' get a valid header in front, so the
// fuzzer reaches the decryption itself; inputs starting with 'S' are also
// sealed and must open again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/sealed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::string_view kPass = "fuzz-passphrase-0123456789";
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string plain;
  if (eng::sealed::open(kPass, bytes, plain)) std::abort();  // forging needs the key
  if (!plain.empty()) std::abort();
  if (!bytes.empty() && bytes[0] == 'M') {
    std::string framed("\x89KDS\x01", 5);
    framed.append(bytes.substr(1));
    if (eng::sealed::open(kPass, framed, plain)) std::abort();
  }
  if (!bytes.empty() && bytes[0] == 'S') {
    std::string box, back;
    if (!eng::sealed::seal(kPass, bytes, box)) std::abort();
    if (box[0] == '{' || !eng::sealed::open(kPass, box, back) || back != bytes) std::abort();
    // One changed byte, chosen by the input, must be caught.
    size_t at = static_cast<unsigned char>(bytes.back()) % box.size();
    box[at] = static_cast<char>(box[at] ^ 0x20);
    if (eng::sealed::open(kPass, box, back)) std::abort();
  }
  return 0;
}
