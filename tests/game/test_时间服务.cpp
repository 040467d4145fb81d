// The calibrated clock: the Date header read defensively, and the service
// against a real HTTPS server of the test's own, trusted by this test only.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/main_queue.h"
#include "engine/services/http.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/服务/时间服务.h"

namespace {

constexpr int64_t 圣诞前夜 = 1735060800;  // Tue, 24 Dec 2024 17:20:00 GMT

// One bad field refuses the whole value, and 0 stands for "no date". That is why the epoch itself
// cannot be told from a refusal, while one second later is accepted.
TEST(时间解析, DateValuesAreReadOrRefusedWholly) {
  struct 例 {
    const char* 值;
    int64_t 得;
  } 例们[] = {
      {"Tue, 24 Dec 2024 17:20:00 GMT", 圣诞前夜},
      {"Tue, 24 DEC 2024 17:20:00 GMT", 圣诞前夜},
      {"tue,24 dec 2024 17:20:00", 圣诞前夜},  // five pieces are enough
      {"  Tue,  24   Dec 2024 17:20:00 GMT  ", 圣诞前夜},
      {"Tue, 24 Dec 2024 17:20:60 GMT", 圣诞前夜 + 60},  // a leap second
      {"Sat, 29 Feb 2020 00:00:00 GMT", 1582934400},
      {"Thu, 01 Jan 1970 00:00:01 GMT", 1},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},  // the epoch is no usable date
      {"Tue, 24 Dez 2024 17:20:00 GMT", 0},  // unknown month
      {"Tue, 24 Dec 1969 17:20:00 GMT", 0},
      {"Tue, 24 Dec 2024 24:00:00 GMT", 0},
      {"Tue, 24 Dec 2024 17:60:00 GMT", 0},
      {"Tue, 24 Dec 2024 17:20:61 GMT", 0},
      {"Tue, 24 Dec 2024 -1:20:00 GMT", 0},
      {"Tue, 00 Dec 2024 17:20:00 GMT", 0},
      {"Tue, xx Dec 2024 17:20:00 GMT", 0},  // a piece with no number is 0
      {"Tue, 24 Dec 2024 17:20 GMT", 0},     // no seconds
      {"Tue, 24 Dec 2024", 0},               // fewer than five pieces
      {"", 0},
      {",,,,,,", 0},
      {"Tue, 99999999999999999999 Dec 99999999999999 99:99:99 GMT", 0},
  };
  for (const 例& c : 例们) EXPECT_EQ(时间服务::_解析rfc1123(c.值), c.得) << c.值;
}

// Header names are trimmed and compared whole, so " Date " matches and "X-Date" does not, and
// lines without a colon are passed over. A first Date header that cannot be read ends the search
// with 0; a good one after it is not used.
TEST(时间解析, TheFirstDateHeaderDecidesWhateverItsCase) {
  using 头 = std::vector<std::string>;
  struct 例 {
    头 行;
    int64_t 得;
  } 例们[] = {
      {{"date: Tue, 24 Dec 2024 17:20:00 GMT"}, 圣诞前夜},
      {{"Server: x", "DATE:Tue, 24 Dec 2024 17:20:00 GMT"}, 圣诞前夜},
      {{"no colon here", " Date : Tue, 24 Dec 2024 17:20:00 GMT "}, 圣诞前夜},
      {{"Date: rubbish", "Date: Tue, 24 Dec 2024 17:20:00 GMT"}, 0},
      {{"X-Date: Tue, 24 Dec 2024 17:20:00 GMT"}, 0},
      {{}, 0},
  };
  for (const 例& c : 例们) EXPECT_EQ(时间服务::_从响应头取时间(c.行), c.得) << c.行.size();
}

// The server of tests/game/https_stub.py, with a certificate made for this
// run. It goes when its standard input closes.
class 本地HTTPS {
 public:
  // Makes the certificates, starts the stub as a child process and reads its port from the child's
  // output. Any step that fails leaves 可用 false, and the fixture then skips the test.
  explicit 本地HTTPS(const std::filesystem::path& 目录) {
    std::filesystem::create_directories(目录);
    证书 = 目录 / "证书.pem";
    // The server never uses this second certificate. Trusting it alone lets a test see a
    // connection refused for lack of trust.
    别的证书 = 目录 / "别的证书.pem";
    auto 造 = [&](const std::filesystem::path& 证, const std::filesystem::path& 钥) {
      // The address must appear as an IP entry in the alternative names, because the client
      // connects to an IP and checks the certificate against it. Output is discarded, so a missing
      // openssl shows only as a non-zero status.
      const std::string 命令 =
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
          "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
          钥.string() + "' -out '" + 证.string() + "' >/dev/null 2>&1";
      return std::system(命令.c_str()) == 0;
    };
    可用 = 造(证书, 目录 / "钥.pem") && 造(别的证书, 目录 / "别的钥.pem");
    if (!可用) return;
    // 入 feeds the child's standard input and 出 carries its standard output; in both, index 0 is
    // the reading end.
    int 入[2], 出[2];
    if (::pipe(入) != 0 || ::pipe(出) != 0) {
      可用 = false;
      return;
    }
    const std::string 脚本 = std::string(KD_SOURCE_DIR) + "/tests/game/https_stub.py";
    // The strings are built before the fork, so the child has no memory to allocate before it
    // execs, which matters when the process has other threads.
    const std::string 证 = 证书.string(), 钥 = (目录 / "钥.pem").string();
    pid_ = ::fork();
    // The child must close its copy of 入[1], or its standard input would never end and the
    // destructor would wait forever. If python3 cannot be started, _exit leaves without running
    // the test program's own exit handlers.
    if (pid_ == 0) {
      ::dup2(入[0], 0);
      ::dup2(出[1], 1);
      ::close(入[1]);
      ::close(出[0]);
      ::execlp("python3", "python3", 脚本.c_str(), 证.c_str(), 钥.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(入[0]);
    ::close(出[1]);
    // Holding this end open keeps the server alive. The parent has dropped its copy of 出[1], so a
    // child that dies early gives end of file below instead of a read that blocks.
    写端_ = 入[1];
    FILE* f = ::fdopen(出[0], "r");
    // Blocks until the stub prints its port. End of file or anything but a number gives 0, which
    // counts as unavailable.
    端口 = f && std::fscanf(f, "%d", &端口) == 1 ? 端口 : 0;
    if (f) std::fclose(f);
    可用 = 端口 > 0;
  }
  // The pipe is closed first, because that is what makes the server leave; waiting first would
  // never return.
  ~本地HTTPS() {
    if (写端_ >= 0) ::close(写端_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  std::string 地址(const char* 路径) const {
    return "https://127.0.0.1:" + std::to_string(端口) + 路径;
  }

  bool 可用 = false;
  int 端口 = 0;
  std::filesystem::path 证书, 别的证书;

 private:
  pid_t pid_ = -1;
  int 写端_ = -1;
};

class 时间服务测试 : public 主界面测试 {
 protected:
  void SetUp() override {
    主界面测试::SetUp();
    // A sibling of the data directory, so keys and certificates never mix with the game's own
    // files.
    服务器 = std::make_unique<本地HTTPS>(数据目录.parent_path() /
                                         (数据目录.filename().string() + "_tls"));
    // A skip here leaves out the test body, but TearDown still runs.
    if (!服务器->可用) GTEST_SKIP() << "no openssl or python3 here";
    eng::http::set_trusted_certificates(服务器->证书.string());
  }
  void TearDown() override {
    eng::http::set_trusted_certificates("");
    主界面测试::TearDown();
    std::error_code ec;
    // The path is read from the server object, so this must come before the reset below, which
    // stops the server. With the error code, a directory that is already gone is no failure.
    if (服务器) std::filesystem::remove_all(服务器->证书.parent_path(), ec);
    服务器.reset();
  }
  // The tree owns the service; the pointer returned is good until queue_free takes effect. Nothing
  // is requested here, so a test can still change the address or load an offset first.
  时间服务* 开服务(const char* 路径, double 超时 = 5.0) {
    auto 服 = std::make_unique<时间服务>();
    服->校准地址 = 服务器->地址(路径);
    服->超时秒 = 超时;
    auto* p = static_cast<时间服务*>(tree->add_service(std::move(服)));
    p->校准完了.connect(p, [this](bool 成) { 结果.push_back(成); });
    return p;
  }
  // Waits on real I/O for the answer, with the game's clock standing still.
  void 等结束(时间服务* 服) {
    // The answer arrives through the main queue, so the loop has to drain it. It has no limit of
    // its own and relies on the service's time-out to end a stalled request.
    while (!服->校准已结束())
      if (eng::MainQueue::instance().drain() == 0) std::this_thread::yield();
  }

  std::unique_ptr<本地HTTPS> 服务器;
  std::vector<bool> 结果;
};

TEST_F(时间服务测试, AnAnswerWithADateCalibratesTheClock) {
  struct 例 {
    const char* 路径;
  } 例们[] = {{"/date"}, {"/DATE"}, {"/304"}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.路径);
    结果.clear();
    // The local clock is set one hour behind the server's date, so a correct calibration gives an
    // offset of exactly 3600.
    eng::clock::set_virtual_unix(static_cast<double>(圣诞前夜 - 3600));
    时间服务* 服 = 开服务(c.路径);
    // A stale offset, as from a save, which the calibration must replace.
    服->载入偏移(-20);
    服->校准();
    等结束(服);
    EXPECT_TRUE(服->已校准());
    EXPECT_EQ(服->偏移(), 3600);
    EXPECT_EQ(服->现在是(), 圣诞前夜);
    EXPECT_EQ(结果, std::vector<bool>{true});
    服->载入偏移(-20);
    EXPECT_EQ(服->偏移(), 3600) << "a calibrated run keeps its own offset";
    // A second calibration in the same run: no second event.
    服->校准();
    // An event that must not come cannot be waited for, so the queue gets a bounded number of
    // turns, and the loop ends early if a second result does appear.
    for (int i = 0; i < 1000 && 结果.size() < 2; ++i) {
      eng::MainQueue::instance().drain();
      std::this_thread::yield();
    }
    EXPECT_EQ(结果.size(), 1u);
    // Removal is deferred, so a frame runs before the next row adds its own service.
    服->queue_free();
    帧();
  }
}

// Whatever goes wrong, one false result is reported, the clock stays uncalibrated and the saved
// offset of 1234 survives.
TEST_F(时间服务测试, FailuresKeepTheOffsetFromTheSave) {
  struct 例 {
    const char* 名;
    const char* 路径;
    bool 不信任 = false;
  } 例们[] = {{"404", "/404"},
              {"no date", "/nodate"},
              {"stalled past its time-out", "/hang"},
              {"a certificate nobody trusts", "/date", true},
              {"plain http, refused before it is sent", "http"}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    结果.clear();
    // Set anew for each row, since the row before may have trusted the other certificate.
    eng::http::set_trusted_certificates(c.不信任 ? 服务器->别的证书.string()
                                                 : 服务器->证书.string());
    时间服务* 服 = 开服务(c.路径, 0.5);
    // This row's path is only a marker: the address built from it is replaced before any request
    // is made.
    if (std::string_view(c.路径) == "http")
      服->校准地址 = "http://127.0.0.1:" + std::to_string(服务器->端口) + "/date";
    服->载入偏移(1234);
    服->校准();
    等结束(服);
    EXPECT_FALSE(服->已校准());
    EXPECT_EQ(服->偏移(), 1234);
    EXPECT_EQ(结果, std::vector<bool>{false});
    服->queue_free();
    帧();
  }
}

TEST_F(时间服务测试, TheGamePlaysOnWhileTheServerStalls) {
  写存档(R"({"金币": 5, "时钟偏移": 77})");
  // The 30-second time-out is far longer than the play below, so the request cannot end by itself
  // during the test.
  时间服务* 服 = 开服务("/hang", 30);
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(服->偏移(), 77) << "seeded from the save";
  const double 起 = eng::clock::monotonic_seconds();
  帧(120);  // two seconds of play: no frame waits for the answer
  EXPECT_NEAR(eng::clock::monotonic_seconds() - 起, 2.0, 0.01);
  EXPECT_FALSE(服->校准已结束());
  EXPECT_EQ(存下的()["时钟偏移"], 77);
  // Without a calibration the game's time is still the local clock plus the saved offset.
  EXPECT_EQ(s->_现在时间(), eng::clock::unix_whole_seconds() + 77);
}

}  // namespace
