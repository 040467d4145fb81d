/*
 * Turns text into an authenticated binary container and back, in memory or through a file. Sealing
 * and opening both take their key from key_for, which picks the derivation by version byte, and
 * then run the cipher over the same layout of header, ciphertext and tag. Results are built in a
 * local string and moved to the caller only after the checks pass, so a failure leaves the output
 * empty. Keys for version 1 are slow to derive and are kept in a small cache shared between
 * threads behind a mutex.
 */
#include "engine/services/sealed.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <mutex>

#include "engine/services/durable.h"
#include "engine/services/files.h"

namespace eng::sealed {
namespace {

constexpr unsigned char kMagic[4] = {0x89, 'K', 'D', 'S'};
constexpr char kDomainV1[] = "kuangdong sealed container v1";
constexpr char kDomainV2[] = "kuangdong sealed container v2";
constexpr unsigned char kVersionV1 = 1;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
// The header states these sizes as plain numbers so that its users need no libsodium: 4 + 1 + 24 =
// 29, and 29 + 16 = 45.
static_assert(kHeaderSize == sizeof kMagic + 1 + kNonceSize);
static_assert(kOverhead == kHeaderSize + kTagSize);

using Key = std::array<unsigned char, kKeySize>;
using Fingerprint = std::array<unsigned char, 32>;

// Four slots filled in turn; next is the one to overwrite, so a fifth passphrase replaces the
// first.
struct KeyCache {
  struct Entry {
    Fingerprint id{};
    Key key{};
    bool used = false;
  };
  std::mutex mutex;
  std::array<Entry, 4> entries;
  size_t next = 0;
};

// sodium_init gives 0 the first time and 1 if it has already run, so both count as ready. The
// answer is kept, so a failure is not retried.
bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

// Cache entries are found by a keyed hash of the passphrase, so the cache
// never holds the passphrase itself.
Fingerprint fingerprint(std::string_view passphrase) {
  // Drawn once per run, so fingerprints mean nothing to another process. Needs libsodium started,
  // which key_for sees to first.
  static const auto fp_key = [] {
    std::array<unsigned char, crypto_generichash_KEYBYTES> k{};
    randombytes_buf(k.data(), k.size());
    return k;
  }();
  Fingerprint out{};
  crypto_generichash(out.data(), out.size(),
                     reinterpret_cast<const unsigned char*>(passphrase.data()), passphrase.size(),
                     fp_key.data(), fp_key.size());
  return out;
}

bool derive_v1(std::string_view passphrase, Key& key) {
  unsigned char salt[crypto_pwhash_SALTBYTES];
  // The salt depends on the domain string alone, so a passphrase gives the same key on every run.
  // Changing the string, or counting its final NUL, would make version 1 files impossible to open.
  crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(kDomainV1),
                     sizeof kDomainV1 - 1, nullptr, 0);
  return crypto_pwhash(key.data(), key.size(), passphrase.data(), passphrase.size(), salt,
                       crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The domain string is used as the BLAKE2b key, so its length (29 here) must be one the hash
// accepts.
static_assert(sizeof kDomainV2 - 1 >= crypto_generichash_KEYBYTES_MIN &&
              sizeof kDomainV2 - 1 <= crypto_generichash_KEYBYTES_MAX);

bool key_for(unsigned char version, std::string_view passphrase, Key& key) {
  if (!sodium_ready()) return false;
  if (version == kVersion)
    return crypto_generichash(key.data(), key.size(),
                              reinterpret_cast<const unsigned char*>(passphrase.data()),
                              passphrase.size(), reinterpret_cast<const unsigned char*>(kDomainV2),
                              sizeof kDomainV2 - 1) == 0;
  if (version != kVersionV1) return false;
  static KeyCache cache;
  Fingerprint id = fingerprint(passphrase);
  // Held during the derivation as well: a second thread with the same passphrase waits and then
  // finds the entry instead of deriving it again. Version 2 has returned by now and never waits
  // here.
  std::lock_guard lock(cache.mutex);
  for (auto& e : cache.entries) {
    if (e.used && sodium_memcmp(e.id.data(), id.data(), id.size()) == 0) {
      key = e.key;
      return true;
    }
  }
  if (!derive_v1(passphrase, key)) return false;
  auto& slot = cache.entries[cache.next];
  cache.next = (cache.next + 1) % cache.entries.size();
  slot.id = id;
  slot.key = key;
  slot.used = true;
  return true;
}

const unsigned char* bytes_of(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

bool has_magic(std::string_view bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

// The output is cleared before the text is read, so plain must not be a view into out.
bool seal(std::string_view passphrase, std::string_view plain, std::string& out) {
  out.clear();
  Key key;
  if (!key_for(kVersion, passphrase, key)) return false;
  std::string result(kOverhead + plain.size(), '\0');
  auto* p = reinterpret_cast<unsigned char*>(result.data());
  std::memcpy(p, kMagic, sizeof kMagic);
  p[sizeof kMagic] = kVersion;
  randombytes_buf(p + sizeof kMagic + 1, kNonceSize);
  unsigned long long written = 0;
  // The first five bytes are authenticated along with the text, so magic and version must be in
  // place before this call.
  int rc = crypto_aead_xchacha20poly1305_ietf_encrypt(p + kHeaderSize, &written, bytes_of(plain),
                                                      plain.size(), p, sizeof kMagic + 1, nullptr,
                                                      p + sizeof kMagic + 1, key.data());
  sodium_memzero(key.data(), key.size());
  if (rc != 0 || written != plain.size() + kTagSize) return false;
  out = std::move(result);
  return true;
}

bool open(std::string_view passphrase, std::string_view bytes, std::string& plain) {
  plain.clear();
  // The length check comes first: it makes the version byte readable and keeps the size
  // subtraction below from wrapping. Exactly 45 bytes is allowed and gives an empty text.
  if (bytes.size() < kOverhead || !has_magic(bytes)) return false;
  Key key;
  if (!key_for(static_cast<unsigned char>(bytes[sizeof kMagic]), passphrase, key)) return false;
  const unsigned char* p = bytes_of(bytes);
  std::string result(bytes.size() - kOverhead, '\0');
  unsigned long long got = 0;
  int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
      reinterpret_cast<unsigned char*>(result.data()), &got, nullptr, p + kHeaderSize,
      bytes.size() - kHeaderSize, p, sizeof kMagic + 1, p + sizeof kMagic + 1, key.data());
  sodium_memzero(key.data(), key.size());
  if (rc != 0 || got != result.size()) return false;
  plain = std::move(result);
  return true;
}

bool write_file(std::string_view path, std::string_view passphrase, std::string_view plain,
                std::string* error) {
  std::string bytes;
  if (!seal(passphrase, plain, bytes)) {
    if (error) *error = "encryption unavailable";
    return false;
  }
  return files::durable_write(path, bytes, error);
}

bool read_file(std::string_view path, std::string_view passphrase, std::string& plain,
               std::string* error) {
  plain.clear();
  std::string bytes;
  if (!files::read_all(path, bytes, error)) return false;
  // open() reports only a bool, so one message has to cover all its causes.
  if (!open(passphrase, bytes, plain)) {
    if (error) *error = "not a sealed file, damaged, or sealed under another passphrase";
    return false;
  }
  return true;
}

}  // namespace eng::sealed
