/*
 * Checks the container that encrypts save files under a passphrase, first in memory with seal()
 * and open(), then on disk with write_file() and read_file(). Whatever is sealed must open to the
 * same bytes under the same passphrase, while another passphrase, damage or a changed version byte
 * must make open() fail. Files of version 1 must still open, but new ones are written as version
 * 2.
 */
#include "engine/services/sealed.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/files.h"

namespace {
namespace sealed = eng::sealed;
constexpr std::string_view kPass = "abcdefghijklmnopqrstuvwxy!";  // 26 characters

TEST(Sealed, RoundTripsAnyText) {
  // Covers empty text, UTF-8, a large block and raw bytes. The last one gives its length, 3,
  // because a string built from a bare literal would end at the leading zero byte.
  for (std::string text : {std::string(), std::string("{\"金币\":1}"), std::string(65536, 'x'),
                           std::string("\0\x01\xff", 3)}) {
    std::string box, back;
    ASSERT_TRUE(sealed::seal(kPass, text, box));
    // The cost is a fixed number of bytes whatever the text, so empty text seals to exactly
    // kOverhead bytes.
    EXPECT_EQ(box.size(), text.size() + sealed::kOverhead);
    ASSERT_TRUE(sealed::open(kPass, box, back));
    EXPECT_EQ(back, text);
  }
}

TEST(Sealed, NeverLooksLikePlainJsonAndNeverRepeats) {
  std::string a, b;
  ASSERT_TRUE(sealed::seal(kPass, "{}", a));
  ASSERT_TRUE(sealed::seal(kPass, "{}", b));
  EXPECT_NE(a[0], '{');
  EXPECT_TRUE(sealed::has_magic(a));
  // Byte 4 holds the version, and the 24 bytes from offset 5 hold the nonce, up to offset 28.
  EXPECT_EQ(static_cast<unsigned char>(a[4]), sealed::kVersion);
  EXPECT_NE(a, b);  // fresh nonce per write
  EXPECT_NE(a.substr(5, 24), b.substr(5, 24));
}

TEST(Sealed, WrongPassphraseFails) {
  // Starts non-empty so that the first refusal shows open() emptying the output and not just
  // leaving it alone.
  std::string box, back = "stale";
  ASSERT_TRUE(sealed::seal(kPass, "secret", box));
  // One changed last character, no passphrase at all, and the right one cut to 25 characters.
  for (std::string_view other : {std::string_view("abcdefghijklmnopqrstuvwxy?"),
                                 std::string_view(""), kPass.substr(0, 25)}) {
    EXPECT_FALSE(sealed::open(other, box, back)) << other;
    EXPECT_TRUE(back.empty());
  }
}

// Every truncation and every single changed byte of a small file is caught.
TEST(Sealed, AnyDamageFailsAtOpen) {
  std::string box, back;
  ASSERT_TRUE(sealed::seal(kPass, R"({"金币":12})", box));
  // Starts at length 0, so an empty file is refused too, and stops one byte short of the whole.
  for (size_t len = 0; len < box.size(); ++len)
    EXPECT_FALSE(sealed::open(kPass, std::string_view(box).substr(0, len), back)) << len;
  for (size_t i = 0; i < box.size(); ++i) {
    // Flips the lowest bit, the highest bit, then all eight. XOR with a non-zero value changes the
    // byte in each case, so no round tests an undamaged file.
    for (unsigned char flip : {0x01, 0x80, 0xff}) {
      std::string bad = box;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      EXPECT_FALSE(sealed::open(kPass, bad, back)) << "byte " << i << " flip " << int(flip);
    }
  }
  EXPECT_FALSE(sealed::open(kPass, box + "x", back));  // appended bytes too
  ASSERT_TRUE(sealed::open(kPass, box, back));         // and the original still opens
}

// Sealed by the version-1 container (Argon2id key) under kPass, kept
// byte for byte: saves written before the version-2 key must still open.
std::string version1_file() {
  constexpr std::string_view hex =
      "894b445301511d5963d9612164ff2cb139f5159c023cfeb74a3f2f4c71441856d61a5a14b99c0523a1d016698"
      "7fb2b45a51b765483b4f28b6ba704de1759259aef92f13f6a";
  std::string out;
  // Takes two hex digits for each byte; the bound i + 1 keeps substr on whole pairs.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

TEST(Sealed, OpensVersion1FilesAndWritesVersion2) {
  const std::string v1 = version1_file();
  ASSERT_EQ(static_cast<unsigned char>(v1[4]), 1);
  std::string back;
  ASSERT_TRUE(sealed::open(kPass, v1, back));
  EXPECT_EQ(back, R"({"金币":12,"层数":3})");
  EXPECT_FALSE(sealed::open("abcdefghijklmnopqrstuvwxy?", v1, back));
  EXPECT_TRUE(back.empty());
  // Samples the first byte, the version byte, the inside and the last byte. At offset 4 the flip
  // turns version 1 into 0.
  for (size_t i : {size_t{0}, size_t{4}, size_t{10}, size_t{29}, v1.size() - 1}) {
    std::string bad = v1;
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    EXPECT_FALSE(sealed::open(kPass, bad, back)) << "byte " << i;
  }
  // Re-sealed, the same text comes back as version 2 and opens; the same
  // body under the other version's header does not.
  std::string box;
  ASSERT_TRUE(sealed::seal(kPass, R"({"金币":12,"层数":3})", box));
  EXPECT_EQ(static_cast<unsigned char>(box[4]), 2);
  ASSERT_TRUE(sealed::open(kPass, box, back));
  EXPECT_EQ(back, R"({"金币":12,"层数":3})");
  // Version 1 matters most here: it is a version that open() accepts, yet a body sealed as version
  // 2 must not open under it. The others are 0, 3 and 255.
  for (unsigned char version : {0, 1, 3, 255}) {
    std::string other = box;
    other[4] = static_cast<char>(version);
    EXPECT_FALSE(sealed::open(kPass, other, back)) << int(version);
  }
}

TEST(Sealed, FilesRoundTripAndPlainFilesAreRefused) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("kd_sealed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "挖矿存档.json").string();
  std::string err, back;
  ASSERT_TRUE(sealed::write_file(path, kPass, "{\"层数\":3}", &err)) << err;
  // A finished write leaves no ".new" file beside the real one.
  EXPECT_FALSE(eng::files::exists(path + ".new"));
  ASSERT_TRUE(sealed::read_file(path, kPass, back, &err)) << err;
  EXPECT_EQ(back, "{\"层数\":3}");

  // Puts readable JSON where the sealed file was: read_file() must refuse it, not pass it through
  // as a save.
  ASSERT_TRUE(eng::files::write_all(path, "{\"层数\":3}"));
  EXPECT_FALSE(sealed::read_file(path, kPass, back, &err));
  EXPECT_FALSE(err.empty());
  // The error text may be shown or logged, so it must not contain the passphrase.
  EXPECT_EQ(err.find(kPass), std::string::npos);
  EXPECT_FALSE(sealed::read_file((dir / "missing").string(), kPass, back, &err));
  // A missing file gives the system's own text for ENOENT, which tells it apart from a damaged
  // one.
  EXPECT_EQ(err, std::error_code(ENOENT, std::generic_category()).message());
  std::filesystem::remove_all(dir);
}

}  // namespace
