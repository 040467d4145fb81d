#include "engine/services/os.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/main_queue.h"
#ifdef __linux__
#include "tests/services/url_stand_ins.h"
#endif

namespace {
namespace os = eng::os;
namespace fs = std::filesystem;

TEST(Os, PlatformNameAndOverride) {
  // Clears whatever an earlier test may have set, so that the real platform is seen first.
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
  // The answer follows NDEBUG, so the tests and the library have to be built with the same
  // setting.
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
// What an asynchronous opening answered, heard on the thread that drained
// the main queue.
struct Answer {
  bool ok = false;
  std::string error;
  std::thread::id thread;
};

TEST(Os, AsyncOpeningAnswersOnTheMainLoopOnlyOnceTheOpenerIsDone) {
  UrlStandIns programs(/*held=*/true);
  std::vector<Answer> answers;
  // The callback runs inside a drain on this thread, so the vector needs no lock, but it must
  // outlive every opening still under way.
  auto record = [&](bool ok, std::string error) {
    answers.push_back({ok, std::move(error), std::this_thread::get_id()});
  };
  auto drain = [] { eng::MainQueue::instance().drain(); };
  os::open_url_async("ozvik://openforumdetail?forumId=7", record);
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return programs.args().size() == 1; }, drain));
  // One more drain after the opener has started gives an answer sent too early the chance to show
  // itself.
  drain();
  EXPECT_TRUE(answers.empty()) << "the opener still holds the link";
  ASSERT_TRUE(programs.release(0));
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return !answers.empty(); }, drain));
  EXPECT_TRUE(answers[0].ok) << answers[0].error;
  EXPECT_EQ(answers[0].thread, std::this_thread::get_id());

  // A refusal carries the reason; links the synchronous form turns down
  // are turned down the same way, on the main loop too.
  os::open_url_async("https://example.com/x", record);
  // The held opener ends with status 3, which the error text is searched for below.
  ASSERT_TRUE(programs.release(3));
  os::open_url_async("weixin://x", record);
  os::open_url_async("-ozvik://x", record);
  // Four answers are due: the earlier success and three failures.
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return answers.size() == 4; }, drain));
  for (size_t i = 1; i < answers.size(); ++i) {
    EXPECT_FALSE(answers[i].ok) << i;
    EXPECT_FALSE(answers[i].error.empty()) << i;
    EXPECT_EQ(answers[i].thread, std::this_thread::get_id());
  }
  // Only two links are listed, so the two refused ones never reached the opener.
  EXPECT_EQ(programs.args(), (std::vector<std::string>{"ozvik://openforumdetail?forumId=7",
                                                       "https://example.com/x"}));
  // All answers are searched, since the order in which the three failures arrive is not relied on.
  bool status_3 = false;
  for (const Answer& a : answers) status_3 |= a.error.find("status 3") != std::string::npos;
  EXPECT_TRUE(status_3);
}
#endif

#ifdef __linux__
// Stand-ins for xdg-mime and xdg-open: the query knows one scheme, the
// opener records its arguments, one per line.
class UrlPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kd_os_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The scheme is the script's third argument. It exits with 0 whether or not it knows the
    // scheme, so a missing handler shows only as empty output.
    script("query",
           "#!/bin/sh\n[ \"$3\" = x-scheme-handler/ozvik ] && echo ozvik.desktop\nexit 0\n");
    // A link split in two would show up as two lines. The file is overwritten on each run, so it
    // holds the last call only.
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
    // The temporary stream is closed at the end of this statement. Linux refuses to run a file
    // that is still open for writing.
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
  // If a shell ever saw this link, the semicolon would split it and $HOME, the backquotes and
  // $(id) would be expanded. The recorded text must match it to the letter.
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
  // A leading dash could be read as an option by the program that receives it, so such a link is
  // refused.
  EXPECT_FALSE(os::open_url("-ozvik://x", &err));
  os::set_url_programs((dir_ / "broken").string(), (dir_ / "query").string());
  EXPECT_FALSE(os::open_url("https://example.com/", &err));
  EXPECT_NE(err.find("status 4"), std::string::npos) << err;
  // A program that does not exist cannot be started at all, and that has to count as a failure
  // just like a bad exit status.
  os::set_url_programs((dir_ / "missing").string(), (dir_ / "query").string());
  EXPECT_FALSE(os::open_url("https://example.com/", &err));
}
#endif

}  // namespace
