// The sealed container: a whole text encrypted and authenticated under a
// passphrase. A wrong passphrase, a truncated file or any changed byte makes
// open() fail; nothing partial is ever returned.
//
// File format (byte offsets), the same layout in both versions:
//    0   4   magic 0x89 'K' 'D' 'S'. 0x89 is not '{', so a sealed file is
//            never mistaken for plain JSON, and it marks the file as binary.
//    4   1   version, 0x02 (written) or 0x01 (still read)
//    5  24   nonce, fresh from the system's random source on every write
//   29   n   XChaCha20-Poly1305 (IETF) ciphertext of the n-16 byte text,
//            followed by its 16-byte tag; bytes 0..4 are authenticated as
//            additional data.
// Smallest file: 45 bytes (an empty text).
//
// Key, version 2: 32 bytes of BLAKE2b(passphrase) keyed with the domain
// string "kuangdong sealed container v2". The passphrase is a build
// constant, not something a person chose, so memory-hard stretching would
// buy nothing and cost 64 MiB of peak memory.
// Key, version 1: 32 bytes of Argon2id(passphrase, salt = BLAKE2b-128 of
// "kuangdong sealed container v1", libsodium's interactive limits); derived
// only to read old files, once per passphrase per run (cached, a few
// entries); seal() always writes version 2.
// A random 192-bit nonce per write makes a fixed key safe for any number of
// writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::sealed {

constexpr size_t kHeaderSize = 29;
constexpr size_t kOverhead = kHeaderSize + 16;
constexpr unsigned char kVersion = 2;  // what seal() writes

// Starts with the magic (says nothing about whether it will open).
bool has_magic(std::string_view bytes);

// Encrypts `plain` into `out` (version 2). Fails only if libsodium cannot
// start.
bool seal(std::string_view passphrase, std::string_view plain, std::string& out);
// Checks and decrypts; false (and `plain` empty) for anything not sealed by
// seal() with this passphrase, byte for byte.
bool open(std::string_view passphrase, std::string_view bytes, std::string& plain);

// seal() + durable_write(); error text as durable_write gives it.
bool write_file(std::string_view path, std::string_view passphrase, std::string_view plain,
                std::string* error = nullptr);
// read_all() + open(); error text for a failed open names no secret.
bool read_file(std::string_view path, std::string_view passphrase, std::string& plain,
               std::string* error = nullptr);

}  // namespace eng::sealed
