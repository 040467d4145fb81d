#include "engine/services/sealed.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/files.h"

namespace {
namespace sealed = eng::sealed;
constexpr std::string_view kPass = "abcdefghijklmnopqrstuvwxy!";  // 26 characters

TEST(Sealed, RoundTripsAnyText) {
  for (std::string text : {std::string(), std::string("{\"金币\":1}"), std::string(65536, 'x'),
                           std::string("\0\x01\xff", 3)}) {
    std::string box, back;
    ASSERT_TRUE(sealed::seal(kPass, text, box));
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
  EXPECT_EQ(static_cast<unsigned char>(a[4]), sealed::kVersion);
  EXPECT_NE(a, b);  // fresh nonce per write
  EXPECT_NE(a.substr(5, 24), b.substr(5, 24));
}

TEST(Sealed, WrongPassphraseFails) {
  std::string box, back = "stale";
  ASSERT_TRUE(sealed::seal(kPass, "secret", box));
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
  for (size_t len = 0; len < box.size(); ++len)
    EXPECT_FALSE(sealed::open(kPass, std::string_view(box).substr(0, len), back)) << len;
  for (size_t i = 0; i < box.size(); ++i) {
    for (unsigned char flip : {0x01, 0x80, 0xff}) {
      std::string bad = box;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      EXPECT_FALSE(sealed::open(kPass, bad, back)) << "byte " << i << " flip " << int(flip);
    }
  }
  EXPECT_FALSE(sealed::open(kPass, box + "x", back));  // appended bytes too
  ASSERT_TRUE(sealed::open(kPass, box, back));         // and the original still opens
}

TEST(Sealed, FilesRoundTripAndPlainFilesAreRefused) {
  auto dir = std::filesystem::temp_directory_path() / ("kd_sealed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "挖矿存档.json").string();
  std::string err, back;
  ASSERT_TRUE(sealed::write_file(path, kPass, "{\"层数\":3}", &err)) << err;
  EXPECT_FALSE(eng::files::exists(path + ".new"));
  ASSERT_TRUE(sealed::read_file(path, kPass, back, &err)) << err;
  EXPECT_EQ(back, "{\"层数\":3}");

  ASSERT_TRUE(eng::files::write_all(path, "{\"层数\":3}"));
  EXPECT_FALSE(sealed::read_file(path, kPass, back, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(err.find(kPass), std::string::npos);
  EXPECT_FALSE(sealed::read_file((dir / "missing").string(), kPass, back, &err));
  EXPECT_EQ(err, std::error_code(ENOENT, std::generic_category()).message());
  std::filesystem::remove_all(dir);
}

}  // namespace
