#include "engine/services/os.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
namespace os = eng::os;
namespace fs = std::filesystem;

TEST(Os, PlatformNameAndOverride) {
  os::set_platform_override(std::nullopt);
#ifdef __linux__
  EXPECT_EQ(os::platform_name(), "Linux");
  EXPECT_FALSE(os::is_android());
#endif
  os::set_platform_override("Android");
  EXPECT_EQ(os::platform_name(), "Android");
  EXPECT_TRUE(os::is_android());
  os::set_platform_override(std::nullopt);
#ifdef NDEBUG
  EXPECT_FALSE(os::is_debug_build());
#else
  EXPECT_TRUE(os::is_debug_build());
#endif
}

TEST(Os, UnknownAppSchemeIsNotOpened) {
  os::set_url_programs("", "");
  std::string err;
  EXPECT_FALSE(os::open_url("ozvik://openforumdetail?forumId=1", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(os::open_url("", &err));
  EXPECT_FALSE(os::open_url("no scheme here", &err));
}

#ifdef __linux__
// Stand-ins for xdg-mime and xdg-open: the query knows one scheme, the
// opener records its arguments, one per line.
class UrlPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kd_os_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    script("query",
           "#!/bin/sh\n[ \"$3\" = x-scheme-handler/ozvik ] && echo ozvik.desktop\nexit 0\n");
    script("opener", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                         (dir_ / "args").string() + "\"\nexit 0\n");
    script("broken", "#!/bin/sh\nexit 4\n");
    os::set_url_programs((dir_ / "opener").string(), (dir_ / "query").string());
  }
  void TearDown() override {
    os::set_url_programs("", "");
    fs::remove_all(dir_);
  }
  void script(const char* name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    fs::permissions(dir_ / name, fs::perms::owner_all);
  }
  std::string args() {
    std::ifstream in(dir_ / "args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(UrlPrograms, LinkIsOneArgumentNeverShellText) {
  std::string link = "ozvik://openTopic?type=gamedetail&gameId=7;touch $HOME/x `id` $(id)";
  std::string err;
  ASSERT_TRUE(os::open_url(link, &err)) << err;
  EXPECT_EQ(args(), link + "\n");
  ASSERT_TRUE(os::open_url("https://example.com/a b", &err)) << err;  // web links need no query
  EXPECT_EQ(args(), "https://example.com/a b\n");
}

TEST_F(UrlPrograms, NoHandlerOrAFailingOpenerIsAFailure) {
  std::string err;
  EXPECT_FALSE(os::open_url("weixin://x", &err));
  EXPECT_FALSE(fs::exists(dir_ / "args"));  // the opener never ran
  EXPECT_FALSE(os::open_url("-ozvik://x", &err));
  os::set_url_programs((dir_ / "broken").string(), (dir_ / "query").string());
  EXPECT_FALSE(os::open_url("https://example.com/", &err));
  EXPECT_NE(err.find("status 4"), std::string::npos) << err;
  os::set_url_programs((dir_ / "missing").string(), (dir_ / "query").string());
  EXPECT_FALSE(os::open_url("https://example.com/", &err));
}
#endif

}  // namespace
