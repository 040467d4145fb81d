// The save file through the real main screen and the real file: round trips,
// unreadable and legacy files, failed writes, load conversions, the keys this
// build only carries, and the reset.
#include <cerrno>
#include <filesystem>
#include <functional>

#include "engine/services/durable.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/services/sealed.h"
#include "engine/services/settings.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/杂物表.h"
#include "游戏代码/规则/科技表.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/规则/矿石表.h"

using eng::Json;
namespace files = eng::files;

// The screen writes on a writer thread; the file is looked at once it is done.
static bool 写完后存在(const std::string& p) {
  // Without this wait, a check that no file exists could pass only because the writer had not got
  // to it yet.
  存档::等写完();
  return eng::files::exists(p);
}
static bool 写完后读(const std::string& p, std::string& out) {
  存档::等写完();
  return eng::files::read_all(p, out);
}

namespace {

// Makes one step of the durable write fail the way the OS would.
struct 坏一步 : files::FileSystemOps {
  // Names the step that fails: open, write, sync or rename. Any other value lets every step
  // through to the real operations, which is how a test makes the disk recover.
  std::string 步;
  FILE* open_for_write(const char* p) override {
    // The comma sets errno and then returns the failure. errno has to be right, because the reason
    // the player is told is chosen by it.
    if (步 == "open") return errno = EACCES, nullptr;
    return FileSystemOps::open_for_write(p);
  }
  size_t write(FILE* f, const void* d, size_t n) override {
    // A full disk as a short write: half the count is reported and nothing goes to the file.
    if (步 == "write") return errno = ENOSPC, n / 2;
    return FileSystemOps::write(f, d, n);
  }
  int sync(FILE* f) override {
    if (步 == "sync") return errno = EIO, -1;
    return FileSystemOps::sync(f);
  }
  int rename(const char* a, const char* b) override {
    if (步 == "rename") return errno = EBUSY, -1;
    return FileSystemOps::rename(a, b);
  }
};

class 存档测试 : public 主界面测试 {
 protected:
  void SetUp() override {
    主界面测试::SetUp();
    // The sink holds this fixture and keeps only the warnings. Tests that look for one message in
    // several rounds clear the list in between, so an earlier round's warning cannot satisfy a
    // later check.
    eng::log::set_sink([this](eng::log::Level l, std::string_view t) {
      if (l == eng::log::Level::warning) 警告.emplace_back(t);
    });
  }
  void TearDown() override {
    // The replaced operations are locals of a test body, so the pointer to them must not outlive
    // it. Putting the real ones back here also covers a test that stopped early at an ASSERT.
    存档::换文件操作(nullptr);
    主界面测试::TearDown();
  }
  std::string 路径() const { return 存档::存档路径(); }
  std::string 字节() const {
    std::string s;
    // The result is dropped on purpose: a file that cannot be read comes back as an empty string.
    // Tests that go on to look at the first byte check for empty first where that could happen.
    写完后读(路径(), s);
    return s;
  }
  // Writes a file sealed the way the game's own saves are, or with another passphrase. It goes
  // straight to the save path, past the writer thread, so it has to come before the screen loads.
  void 写密文(const std::string& 明文, const std::string& 密码 = eng::settings::save_passphrase()) {
    std::string 密;
    ASSERT_TRUE(eng::sealed::seal(密码, 明文, 密));
    ASSERT_TRUE(files::write_all(路径(), 密));
  }
  Json 读回() {
    auto r = 存档::读(路径());
    // A file that doesn't read as a save is recorded as a failure, but the test goes on with
    // whatever object came back.
    EXPECT_EQ(r.状态, 存档::读到::有);
    return r.对象;
  }
  bool 警告过(std::string_view 文字) const {
    for (auto& w : 警告)
      if (w.find(文字) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> 警告;
};

using 名集 = std::set<std::string, std::less<>>;
名集 集合自(const std::vector<std::string>& v) { return 名集(v.begin(), v.end()); }

}  // namespace

TEST_F(存档测试, NothingIsWrittenBeforeTheFirstChangeAndACreditSaves) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.金币._金币, 0);
  EXPECT_EQ(s->_状态.楼层._层数, 1);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 1);
  EXPECT_TRUE(s->_状态.矿场._显示血条);
  EXPECT_TRUE(s->_状态.图鉴._图鉴已见.empty()) << "a new player greets the first rock of each kind";
  秒(2);
  EXPECT_FALSE(写完后存在(路径())) << "starting and waiting change nothing";

  石头* 石 = 石头们(s).front();
  石->金币产出 = 40;
  // Taken before the hit and in whole seconds, like the stamp in the file, so the stamp has to lie
  // between this value and the time at the check.
  const int64_t 敲时 = eng::clock::unix_whole_seconds();
  石->敲一下(1000, true);
  // The coins are credited only when they land, a while after the rock breaks, so time has to pass
  // before the balance and the file are looked at.
  秒(2.5);
  ASSERT_EQ(s->_状态.金币._金币, 40);
  ASSERT_TRUE(写完后存在(路径())) << "the credit saved";
  // The write goes to a .new file which then takes the save's name; one left behind would mean the
  // rename never happened.
  EXPECT_FALSE(写完后存在(路径() + ".new"));
  Json o = 读回();
  EXPECT_EQ(o["金币"], 40);
  EXPECT_EQ(o["设置"]["碎矿"], 1);
  EXPECT_EQ(o["设置"]["音乐"], 0.7);
  EXPECT_EQ(o["设置"]["音效"], 1.0);
  EXPECT_EQ(o["设置"]["恐龙名字"], true);
  EXPECT_EQ(o["设置"]["自动喂樱桃"], false);
  EXPECT_EQ(o["设置"]["成就版本"], 1);
  EXPECT_GE(o["最后时间"].get<int64_t>(), 敲时) << "stamped when the coins landed";
  EXPECT_LE(o["最后时间"].get<int64_t>(), eng::clock::unix_whole_seconds());
}

TEST_F(存档测试, ProgressSurvivesARestartSealedWithEveryKeyInOrder) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->_状态.金币._金币 = 1000;
  s->矿石->_尝试升级矿石();  // pays 30 and saves
  // This and the fields below are set directly, with no event, so nothing marks them for saving.
  // The explicit _存档 call further down carries them to the file.
  s->_状态.楼层._层数 = 7;
  s->_状态.矿场._累计碎矿 = 4321;
  s->_状态.矿场._显示血条 = false;
  s->_状态.连击._闪电闪光 = true;
  s->_状态.图鉴._图鉴已见.insert("金矿");
  s->_存档();

  std::string b = 字节();
  ASSERT_FALSE(b.empty());
  EXPECT_NE(b[0], '{');
  EXPECT_TRUE(eng::sealed::has_magic(b));
  Json o = 读回();
  std::vector<std::string> 键, 设置键;
  for (auto& [k, v] : o.items()) 键.push_back(k);
  for (auto& [k, v] : o["设置"].items()) 设置键.push_back(k);
  // Compares the whole list in order, so a key that is missing, added or moved fails here. A new
  // key in the save needs its place in this list too.
  EXPECT_EQ(键, (std::vector<std::string>{
                    "金币",     "最后时间",     "时钟偏移", "评价",     "收入",       "矿石等级",
                    "层数",     "科技",         "科技树",   "已发现",   "助手",       "助手天赋",
                    "助手名字", "助手红皮",     "外星人",   "道具",     "下次可买",   "杂物",
                    "宝藏",     "神秘",         "解密过",   "解密冷却", "解密冷却关", "异化过",
                    "苹果买过", "巨史莱姆已杀", "闪电闪光", "临时恐龙", "设置",       "转生",
                    "核心",     "宝箱"}));
  EXPECT_EQ(设置键, (std::vector<std::string>{"音乐", "音效", "恐龙名字", "血条", "自动喂樱桃",
                                              "碎矿", "成就", "成就版本"}));
  EXPECT_EQ(o["宝箱"], Json::parse(R"({"开过":{},"钥匙掉过":{},"发过":{}})"));
  EXPECT_EQ(eng::json::dump(o).find('\n'), std::string::npos);

  s = 打开();  // a new screen replaces the old one, as after a restart
  ASSERT_TRUE(s);
  // 1000 less the 30 for the upgrade, which also accounts for the ore level of 2 below.
  EXPECT_EQ(s->_状态.金币._金币, 970);
  EXPECT_EQ(s->金币->部件.金币数值->text(), "970");
  EXPECT_EQ(s->_状态.矿石._矿石等级, 2);
  EXPECT_EQ(s->_状态.楼层._层数, 7);
  EXPECT_NE(s->楼层->部件.层数文字->text().find('7'), std::string::npos);
  EXPECT_EQ(s->_状态.矿场._累计碎矿, 4321);
  EXPECT_FALSE(s->_状态.矿场._显示血条);
  EXPECT_TRUE(s->_状态.连击._闪电闪光);
  EXPECT_EQ(s->_状态.图鉴._图鉴已见.count("金矿"), 1u);
  EXPECT_FALSE(写完后存在(路径() + ".坏")) << "a good save is not copied aside";
}

TEST_F(存档测试, ALoadedBalanceIsNotIncomeAndTheStoredRateIsKeptUntilSampled) {
  写密文(R"({"金币":5000000,"收入":12.5})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.金币._每秒收入, 12.5);
  s->_存档();
  EXPECT_EQ(读回()["收入"], 12.5) << "no sample yet: the loaded rate";
  // Long enough for the first income sample. Had the loaded 5,000,000 been taken as earned since
  // the start, the rate would be huge; it must read +0.
  秒(0.6);
  EXPECT_EQ(s->金币->部件.收入字->text(), "+0/秒");
  s->_存档();
  EXPECT_EQ(读回()["收入"], 0.0) << "sampled: the measured rate";
}

TEST_F(存档测试, AnUnreadableFileCountsAsNoSaveIsKeptAsideAndReplacedByTheFirstSave) {
  std::string 好密文;
  ASSERT_TRUE(eng::sealed::seal(eng::settings::save_passphrase(), R"({"金币":9})", 好密文));
  std::string 改过 = 好密文;
  // Flips a single bit in the middle of the sealed bytes. Even that must make the whole file
  // unreadable rather than load with a wrong value.
  改过[改过.size() / 2] ^= 0x20;
  std::string 别的密码;
  ASSERT_TRUE(eng::sealed::seal("another-passphrase-26-char", R"({"金币":9})", 别的密码));
  std::string 不是对象, 坏JSON;
  // This one and the next are sealed correctly, so they get past the unsealing and fail only at
  // their content. That is why their warning is the one about JSON and not the one about damage.
  ASSERT_TRUE(eng::sealed::seal(eng::settings::save_passphrase(), "[1,2]", 不是对象));
  ASSERT_TRUE(eng::sealed::seal(eng::settings::save_passphrase(), R"({"金币":)", 坏JSON));
  struct 例 {
    const char* 名;
    std::string 内容;
    const char* 警告;
  } 例们[] = {
      {"changed byte", 改过, "存档解不开（文件坏了，或者密码换过）："},
      {"other passphrase", 别的密码, "存档解不开（文件坏了，或者密码换过）："},
      {"truncated", 好密文.substr(0, 30), "存档解不开（文件坏了，或者密码换过）："},
      {"empty file", "", "存档解不开（文件坏了，或者密码换过）："},
      {"sealed array", 不是对象, "存档里不是 JSON 对象："},
      {"sealed broken json", 坏JSON, "存档里不是 JSON 对象："},
      {"plain broken json", "{\"金币\":", "存档里不是 JSON 对象："},
  };
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    // The copy from the case before must go first; with different bytes already under .坏, the next
    // copy would be put under .坏.1 and the check below would read the old one.
    files::remove_file(路径() + ".坏");
    ASSERT_TRUE(files::write_all(路径(), c.内容));
    警告.clear();
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_状态.金币._金币, 0);
    EXPECT_TRUE(警告过(std::string(c.警告) + 路径())) << c.警告;
    std::string 底;
    EXPECT_TRUE(写完后读(路径() + ".坏", 底));
    EXPECT_EQ(底, c.内容) << "the unreadable file is kept beside";
    // The copy is made while loading, but the original stays until something is saved, so merely
    // starting the game replaces nothing.
    EXPECT_EQ(字节(), c.内容) << "not touched before the first change";
    s->_状态.金币._金币 = 3;
    s->_存档();
    EXPECT_EQ(读回()["金币"], 3) << "the first save replaces it";
  }
}

TEST_F(存档测试, ASecondUnreadableFileDoesNotOverwriteTheFirstCopy) {
  ASSERT_TRUE(files::write_all(路径(), "first"));
  ASSERT_TRUE(存档::留底(路径()));
  // Equal bytes do not take up a new number, so starting the game again and again with the same
  // broken file makes one copy. Only different bytes go on to .坏.1.
  ASSERT_TRUE(存档::留底(路径())) << "the same bytes again: nothing new";
  ASSERT_TRUE(files::write_all(路径(), "second"));
  ASSERT_TRUE(存档::留底(路径()));
  std::string a, b;
  写完后读(路径() + ".坏", a);
  写完后读(路径() + ".坏.1", b);
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
  EXPECT_FALSE(写完后存在(路径() + ".坏.2"));
}

// The copy may be all that is left of a player's progress: private like the
// save, and synced before the first save replaces the original.
TEST_F(存档测试, TheCopyKeptAsideIsPrivateAndWrittenDurably) {
  ASSERT_TRUE(files::write_all(路径(), "damaged"));
  bool 新留 = false;
  ASSERT_TRUE(存档::留底(路径(), &新留));
  EXPECT_TRUE(新留);
  namespace fs = std::filesystem;
  // Read and write for the owner and nothing for anyone else.
  EXPECT_EQ(fs::status(路径() + ".坏").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(存档::留底(路径(), &新留));
  EXPECT_FALSE(新留) << "already kept: nothing new";

  // New bytes, so that a new copy under .坏.1 is due and the failing sync is really reached. The
  // same bytes as before would return early as already kept.
  ASSERT_TRUE(files::write_all(路径(), "damaged again"));
  坏一步 坏;
  坏.步 = "sync";
  存档::换文件操作(&坏);
  EXPECT_FALSE(存档::留底(路径(), &新留)) << "a copy not on the disk is no copy";
  EXPECT_FALSE(新留);
  EXPECT_TRUE(警告过("存档留底失败（"));
  // Neither the copy nor its .new file may stay behind after the failure, since a later start
  // could take a half-written copy for a good one.
  EXPECT_FALSE(files::exists(路径() + ".坏.1"));
  EXPECT_FALSE(files::exists(路径() + ".坏.1.new"));
}

TEST_F(存档测试, ALegacyPlainFileIsReadAndRewrittenSealed) {
  ASSERT_TRUE(
      files::write_all(路径(), R"({"金币":77,"矿石等级":3,"层数":4,"设置":{"血条":false}})"));
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_TRUE(警告过("读到的是明文老存档，下次存盘就会加密：" + 路径()));
  EXPECT_EQ(s->_状态.金币._金币, 77);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 3);
  EXPECT_EQ(s->_状态.楼层._层数, 4);
  // Reading a plain file does not convert it. It is sealed only when the next save writes it.
  EXPECT_EQ(字节()[0], '{') << "stays plain until the first save";
  s->_存档();
  std::string b = 字节();
  ASSERT_FALSE(b.empty());
  EXPECT_NE(b[0], '{');
  警告.clear();
  s = 打开();
  ASSERT_TRUE(s);
  // The second start no longer warns about plain text, which shows that the file it read was the
  // sealed one.
  EXPECT_FALSE(警告过("明文"));
  EXPECT_EQ(s->_状态.金币._金币, 77);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 3);
  EXPECT_EQ(s->_状态.楼层._层数, 4);
  EXPECT_FALSE(s->_状态.矿场._显示血条);
}

TEST_F(存档测试, AFailedWriteLeavesTheOldFileWhole) {
  写密文(R"({"金币":5})");
  const std::string 旧 = 字节();
  坏一步 坏;
  存档::换文件操作(&坏);
  // All three steps work on the .new file, before the save itself is touched. So after each
  // failure the old bytes are unchanged and the .new file is cleared away.
  for (const char* 步 : {"open", "write", "sync"}) {
    SCOPED_TRACE(步);
    坏.步 = 步;
    警告.clear();
    EXPECT_FALSE(存档::保存(路径(), Json::parse(R"({"金币":6})")));
    EXPECT_TRUE(警告过("存档写入失败：" + 路径() + ".new（")) << 警告.size();
    EXPECT_EQ(字节(), 旧);
    EXPECT_FALSE(写完后存在(路径() + ".new"));
  }
  // Through the screen: a credit while the disk refuses keeps the old save,
  // and the next one after it recovers writes.
  坏.步 = "open";
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->金币->_金币到账(10);
  帧();
  EXPECT_EQ(字节(), 旧);
  坏.步.clear();
  s->金币->_金币到账(1);
  帧();
  // 5 from the file, 10 from the credit whose save failed and 1 more: the balance stayed in memory
  // and the next save that worked wrote all of it.
  EXPECT_EQ(读回()["金币"], 16);
}

TEST_F(存档测试, ThePlayerHearsOnceWhenSavingStopsWorkingAndOnceWhenItWorksAgain) {
  auto 飘过 = [](游戏主界面* s, const std::string& 文字) {
    int n = 0;
    for (eng::Node* c : s->_特效层->children())
      if (auto* l = dynamic_cast<eng::Label*>(c); l && l->text() == 文字) ++n;
    return n;
  };
  // While saves fail a small sign stays up, clear of the coins and the floor.
  auto 告示 = [](游戏主界面* s) -> eng::Control* {
    auto* c = s->get<eng::Control>("存档告示");
    // Hidden counts as absent, and so does a sign already queued for deletion, which stays in the
    // tree for a moment longer.
    return c && c->is_visible_in_tree() && !c->is_queued_for_deletion() ? c : nullptr;
  };
  struct 例 {
    const char* 名;
    const char* 步;  // null: the data folder cannot be made
    const char* 说;
    int 拷贝错 = 0;  // else every write works and the platform's copy of it fails so
  } 例们[] = {
      {"full disk", "write", "存档没存上：磁盘满了"},
      {"read-only folder", "open", "存档没存上：没有权限写存档文件夹"},
      {"no data folder", nullptr, "存档没存上：存档文件夹建不起来"},
      {"the browser's storage full", nullptr, "存档没存上：磁盘满了", ENOSPC},
      {"the browser's storage refused", nullptr, "存档没存上：没有权限写存档文件夹", EACCES},
      {"the browser's stored saves unread", nullptr, "存档没存上：旧存档读不出来，没有动它",
       ENODATA},
  };
  坏一步 坏;  // outlives every write handed to the writer below
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    写密文(R"({"金币":5})");
    const std::string 旧 = 字节();
    游戏主界面* s = 打开();
    ASSERT_TRUE(s && s->_特效层);
    EXPECT_FALSE(告示(s));
    const std::string 目录 = 数据目录.string();
    // Captured by reference in the credit helper below, so switching it off later makes the
    // following copies succeed.
    bool 拷贝坏着 = c.拷贝错 != 0;
    if (c.拷贝错) {
      // As the browser's frame loop does after each frame that wrote.
    } else if (c.步) {
      坏.步 = c.步;
      存档::换文件操作(&坏);
    } else {
      // A file where a folder on the way should be.
      ASSERT_TRUE(files::write_all(目录 + "/挡路", "x"));
      // The data folder is now meant to lie beneath a plain file, so no call can create it. The
      // override changes the save path too, which is why it is put back before the old file is
      // read.
      files::set_user_dir_override(目录 + "/挡路/存档");
    }
    // The outcome comes back from the writer and shows the frame after.
    auto 到账 = [&](int64_t n) {
      // Needs both frames: the first ends with the save handed to the writer, then the writer
      // finishes, and only the next frame picks up the result and shows it. A copy error of 0
      // reports success.
      s->金币->_金币到账(n);
      帧();
      存档::等写完();
      if (c.拷贝错) files::report_storage_copy(拷贝坏着 ? c.拷贝错 : 0);
      帧();
    };
    到账(10);
    EXPECT_EQ(飘过(s, c.说), 1);
    到账(1);
    EXPECT_EQ(飘过(s, c.说), 1) << "told once, not at every save";
    files::set_user_dir_override(目录);
    // With a copy error the write to the file itself went through and only the platform's copy
    // failed, so here the old bytes are already replaced.
    if (!c.拷贝错) {
      EXPECT_EQ(字节(), 旧) << "the old file stays as it was";
    }
    if (!c.步) files::set_user_dir_override(目录 + "/挡路/存档");
    EXPECT_EQ(飘过(s, "存档又能存上了"), 0);
    // Outlasts the toast, so what is still up after it can only be the lasting sign.
    秒(30);
    eng::Control* 牌 = 告示(s);
    ASSERT_TRUE(牌) << "the sign stays after the toast has gone";
    EXPECT_EQ(牌->get<eng::Label>("字")->text(), "存档没存上");
    EXPECT_EQ(牌->mouse_filter(), eng::MouseFilter::ignore) << "it takes no taps";
    for (eng::Node* 别的 : {s->get_node("金币牌"), s->get_node("金币数值"), s->get_node("层数")})
      EXPECT_FALSE(牌->global_rect().intersects(static_cast<eng::Control*>(别的)->global_rect()))
          << 别的->name();
    // The sign must not run past the right edge of the screen, at x = 720.
    EXPECT_LE(牌->global_rect().pos.x + 牌->global_rect().size.x, 720);
    坏.步.clear();
    拷贝坏着 = false;
    files::set_user_dir_override(目录);
    到账(1);
    EXPECT_EQ(飘过(s, "存档又能存上了"), 1);
    EXPECT_FALSE(告示(s)) << "gone once saving works again";
    到账(1);
    EXPECT_EQ(飘过(s, "存档又能存上了"), 1);
    // 5 loaded, then 10 and 1 while saving failed, then 1 and 1 after it recovered.
    EXPECT_EQ(读回()["金币"], 18) << "nothing earned meanwhile was lost";
    EXPECT_FALSE(files::exists(目录 + "/挡路/存档"));
    files::remove_file(目录 + "/挡路");
    秒(2);
    EXPECT_EQ(飘过(s, c.说) + 飘过(s, "存档又能存上了"), 0) << "the toasts go";
    // The writer has to finish before the operations are switched back, and the next case then
    // starts with nothing pending.
    存档::等写完();
    存档::换文件操作(nullptr);
  }
}

TEST_F(存档测试, AFailedRenameFallsBackToACheckedCopy) {
  写密文(R"({"金币":5})");
  坏一步 坏;
  坏.步 = "rename";
  存档::换文件操作(&坏);
  // Success although the rename failed: the bytes were copied over the save instead and checked,
  // and the .new file is removed as after a normal save.
  EXPECT_TRUE(存档::保存(路径(), Json::parse(R"({"金币":6})")));
  EXPECT_TRUE(警告过("存档换名失败（")) << "warned";
  EXPECT_TRUE(警告过("），退回直接拷贝"));
  EXPECT_EQ(读回()["金币"], 6);
  EXPECT_FALSE(写完后存在(路径() + ".new"));
}

TEST_F(存档测试, LoadConversionsAndClamps) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // The rows show the rules for reading numbers. A string counts only if it is all digits: "123"
  // is 123, while "12a" and " 12" are 0. Fractions are cut off, 12.9 to 12. Too large or too small
  // goes to the nearest limit: coins to 0 and 2^53 - 1, floors to 1 and 100, ore levels to 1 and
  // 30. A rock total at the top level wins over the one under 设置.
  struct 例 {
    const char* 文件;
    int64_t 金币;
    int 层数, 矿石等级;
    int64_t 碎矿;
    bool 血条;
    double 收入;
  } 例们[] = {
      {R"({"金币":"123"})", 123, 1, 1, 0, true, 0},
      {R"({"金币":"12a"})", 0, 1, 1, 0, true, 0},
      {R"({"金币":" 12"})", 0, 1, 1, 0, true, 0},
      {R"({"金币":12.9})", 12, 1, 1, 0, true, 0},
      {R"({"金币":-5})", 0, 1, 1, 0, true, 0},
      {R"({"金币":true,"层数":null})", 0, 1, 1, 0, true, 0},
      {R"({"金币":9007199254740993})", 9007199254740991, 1, 1, 0, true, 0},  // the coin cap
      {R"({"金币":1e300})", 9007199254740991, 1, 1, 0, true, 0},
      {R"({"金币":1e400,"收入":-1e400})", 9007199254740991, 1, 1, 0, true, 0},
      {R"({"设置":{"碎矿":1e300}})", 0, 1, 1, 9007199254740991, true, 0},
      {R"({"碎矿":"99999999999999999999"})", 0, 1, 1, 9007199254740991, true, 0},
      {R"({"层数":250,"矿石等级":0})", 0, 100, 1, 0, true, 0},
      {R"({"层数":"7","矿石等级":99})", 0, 7, 30, 0, true, 0},
      {R"({"层数":-3,"矿石等级":2.7})", 0, 1, 2, 0, true, 0},
      {R"({"碎矿":9,"设置":{"碎矿":5}})", 0, 1, 1, 9, true, 0},
      {R"({"设置":{"碎矿":5,"血条":false}})", 0, 1, 1, 5, false, 0},
      {R"({"碎矿":-3,"设置":{"血条":"no"}})", 0, 1, 1, 0, true, 0},
      {R"({"设置":[false],"收入":-4})", 0, 1, 1, 0, true, 0},
      {R"({"收入":"5"})", 0, 1, 1, 0, true, 0},
      {R"({"收入":2.5})", 0, 1, 1, 0, true, 2.5},
  };
  for (auto& c : 例们) {
    SCOPED_TRACE(c.文件);
    写密文(c.文件);
    // The same screen loads every row, so the flag that a row with false leaves behind is put back
    // first; a row without a usable value is expected to end at true.
    s->_状态.矿场._显示血条 = true;
    s->_读档();
    EXPECT_EQ(s->_状态.金币._金币, c.金币);
    EXPECT_EQ(s->_状态.楼层._层数, c.层数);
    EXPECT_EQ(s->_状态.矿石._矿石等级, c.矿石等级);
    EXPECT_EQ(s->_状态.矿场._累计碎矿, c.碎矿);
    EXPECT_EQ(s->_状态.矿场._显示血条, c.血条);
    EXPECT_EQ(s->_状态.金币._每秒收入, c.收入);
  }
}

// Hand-edited and hostile files: every value beyond what the game can hold
// loads as its key's out-of-range case, and the file is never taken for
// damaged because of it.
TEST_F(存档测试, HostileValuesLoadAsTheirKeysOutOfRangeCase) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  const 游戏状态& 状 = s->_状态;
  const int64_t 顶 = 金币算术::金币上限;
  const std::string 长名(20000, 'a');
  struct 例 {
    const char* 名;
    std::string 文件;
    std::function<void()> 查;
  } 例们[] = {
      {"a cooldown end far away is at most a cooldown from now",
       R"({"下次可买":{"普通炸弹":1e19,"高能炸弹":1e300,"樱桃":5e18}})",
       [&] {
         // Read after loading, so it may be slightly later than the time the load used; the
         // tolerance of 1 second covers that.
         const double 现 = eng::clock::unix_seconds();
         // An end time far in the future becomes now plus the item's full cooldown, 300 seconds
         // here and 1200 for the next, so a wrong clock or an edited file cannot lock an item for
         // good.
         EXPECT_NEAR(状.道具._下次可买.at("普通炸弹") - 现, 300, 1);
         EXPECT_NEAR(状.道具._下次可买.at("高能炸弹") - 现, 1200, 1);
         EXPECT_LE(状.道具._下次可买.at("樱桃"), 现) << "no cooldown: nothing to wait for";
         EXPECT_EQ(s->道具->_冷却剩("普通炸弹"), 300);
       }},
      {"an appraised treasure priced 0 is unappraised",
       R"({"宝藏":[{"名字":"怀表","成色":"上乘","价":-5},{"名字":"金杯","成色":"珍奇","价":"300"},
                  {"名字":"怀表","成色":"上乘","价":190}]})",
       [&] {
         // Bad rows are kept, not dropped. A price that is negative or written as a string takes
         // away the grade and the price, so the treasure can be appraised again.
         ASSERT_EQ(状.宝藏._宝藏.size(), 3u);
         for (int i : {0, 1}) {
           EXPECT_EQ(状.宝藏._宝藏[i].成色, "") << i;
           EXPECT_EQ(状.宝藏._宝藏[i].价, 0) << i;
         }
         EXPECT_EQ(状.宝藏._宝藏[2].成色, "上乘");
         EXPECT_EQ(状.宝藏._宝藏[2].价, 190);
       }},
      {"numbers beyond the double range are clamped, not a damaged file",
       R"({"金币":1e400,"层数":-1e999,"助手天赋":{"leg":1e400,"hand":-1e400},
           "宝藏":[{"名字":"怀表","成色":"传世","价":1e400}],"杂物":{"烂木板":1e400}})",
       [&] {
         // 1e400 is larger than a double can hold. Reading it must not fail the whole file as
         // broken JSON; the single value goes to its limit instead.
         EXPECT_FALSE(警告过("存档里不是 JSON 对象"));
         EXPECT_FALSE(写完后存在(路径() + ".坏"));
         EXPECT_EQ(状.金币._金币, 顶);
         EXPECT_EQ(状.楼层._层数, 1);
         EXPECT_EQ(状.科技.天赋.at("leg"), 科技表::天赋上限);
         EXPECT_EQ(状.科技.天赋.at("hand"), 0);
         ASSERT_EQ(状.宝藏._宝藏.size(), 1u);
         EXPECT_EQ(状.宝藏._宝藏[0].价, 顶);
         EXPECT_EQ(状.杂物._杂物.at("烂木板"), 顶);
       }},
      {"names are capped as the naming dialog caps them",
       R"({"助手":4,"助手名字":[")" + 长名 + R"(","a\u0000b\tc\u007f\u0085d",
           "  恐龙一二三四五六七八九  ","\u0001"]})",
       [&] {
         ASSERT_EQ(状.助手._助手名字.size(), 4u);
         EXPECT_EQ(状.助手._助手名字[0], "aaaaaaaa");
         EXPECT_EQ(状.助手._助手名字[1], "abcd") << "no control characters";
         // The spaces around the name go first and the cut comes after, so they do not use up any
         // of the 8 places. The cut counts characters, not bytes, so no Chinese character is
         // split.
         EXPECT_EQ(状.助手._助手名字[2], "恐龙一二三四五六") << "8 code points";
         EXPECT_EQ(状.助手._助手名字[3], "恐龙4") << "nothing left: the default name";
       }},
      {"the rock total is clamped like the coins", R"({"设置":{"碎矿":1e300}})",
       [&] {
         EXPECT_EQ(状.矿场._累计碎矿, 顶);
         石头* 石 = 石头们(s).front();
         // Breaks a rock while the total is at its cap, so adding one has to stay at the cap too
         // and not only the loading.
         石->敲一下(100000, true);
         帧();
         EXPECT_EQ(状.矿场._累计碎矿, 顶) << "and stays there when a rock breaks";
       }},
  };
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    写密文(c.文件);
    警告.clear();
    s->_读档();
    c.查();
  }
}

TEST_F(存档测试, DiscoveriesLoadAsListedOrFromTheFloorsReached) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  写密文(R"({"已发现":["金矿",5,"石头"]})");
  s->_读档();
  // The entry that isn't a string is skipped without giving up the rest of the list.
  EXPECT_EQ(s->_状态.图鉴._图鉴已见, 名集({"金矿", "石头"}));
  写密文(R"({"层数":20,"已发现":"x"})");
  s->_读档();
  // 已发现 is not a list here, so the kinds are worked out from the floor in the same file, as those
  // that occur down to floor 20.
  auto 浅 = 矿石表::_浅层矿种(20, s->_状态.楼层.楼层表);
  EXPECT_EQ(s->_状态.图鉴._图鉴已见, 集合自(浅));
  // Makes sure that the saved floor was used: kinds worked out for floor 1 would be fewer.
  EXPECT_GT(s->_状态.图鉴._图鉴已见.size(), 矿石表::_浅层矿种(1, s->_状态.楼层.楼层表).size());
}

TEST_F(存档测试, KeysThisBuildCannotReadYetAreCarriedThrough) {
  // Several rows convert older keys. A 炸弹 count of 4 becomes 4 普通炸弹, but only if there is no 道具
  // key; even an empty one wins. A wooden chest that dropped and was never opened becomes an item,
  // an opened one does not. Achievements without a version are discarded, and a tech list gets
  // core added.
  struct 例 {
    const char* 名;
    const char* 文件;
    const char* 键;
    const char* 期望;  // the value written back, as JSON
  } 例们[] = {
      {"items", R"({"道具":{"普通炸弹":3}})", "道具", R"({"普通炸弹":3})"},
      {"legacy bombs", R"({"炸弹":4})", "道具", R"({"普通炸弹":4})"},
      {"legacy bombs lose to items", R"({"炸弹":4,"道具":{}})", "道具", R"({})"},
      {"legacy chest dropped", R"({"木头宝箱":{"刷出过":true}})", "道具", R"({"木头宝箱":1})"},
      {"legacy chest opened", R"({"木头宝箱":{"刷出过":true,"开过":true}})", "道具", R"({})"},
      {"legacy chest flags", R"({"木头宝箱":{"开过":true,"钥匙掉过":true}})", "宝箱",
       R"({"开过":{"木头宝箱":true},"钥匙掉过":{"木头钥匙":true},"发过":{}})"},
      {"chest records", R"({"宝箱":{"开过":{},"钥匙掉过":{"木头钥匙":true},"发过":{}}})", "宝箱",
       R"({"开过":{},"钥匙掉过":{"木头钥匙":true},"发过":{}})"},
      {"assistants", R"({"助手":2,"助手名字":["阿福"]})", "助手", "2"},
      {"techs", R"({"科技":["auto"]})", "科技", R"(["auto","core"])"},
      {"rebirths", R"({"转生":2})", "转生", "2"},
      {"music volume", R"({"设置":{"音乐":0.3}})", "音乐", "0.3"},
      {"achievements with a version", R"({"设置":{"成就":["a"],"成就版本":1}})", "成就",
       R"(["a"])"},
      {"achievements top level", R"({"成就":["b"],"成就版本":1,"设置":{"成就":["a"]}})", "成就",
       R"(["b"])"},
      {"achievements of no version", R"({"设置":{"成就":["a"]}})", "成就", "[]"},
  };
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    写密文(c.文件);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    // Saved right after loading with nothing changed, so the file shows only what the loading and
    // writing made of the old keys.
    s->_存档();
    Json o = 读回();
    const Json* v = eng::json::find(o, c.键);
    // The key is looked for at the top level first and then under 设置, so the rows don't say where
    // theirs belongs.
    if (!v) v = eng::json::find(o["设置"], c.键);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Json::parse(c.期望));
    EXPECT_FALSE(o.contains("炸弹") || o.contains("木头宝箱")) << "legacy keys are never written";
  }
}

TEST_F(存档测试, ResetDeletesTheFileAndNothingBringsItBack) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->金币->_金币到账(5);
  帧();
  ASSERT_TRUE(写完后存在(路径()));
  s->_重置存档();
  EXPECT_FALSE(写完后存在(路径()));
  // The old screen still holds the progress in memory. Without the stop, this credit or the
  // explicit save after it would write the deleted file again.
  s->金币->_金币到账(5);
  帧();
  s->_存档();
  EXPECT_FALSE(写完后存在(路径())) << "no save after a reset";
}

TEST_F(存档测试, AResetThatCannotDeleteChangesNothing) {
  // A non-empty folder where the file should be cannot be removed.
  ASSERT_TRUE(files::make_dirs(路径() + "/里面"));
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  警告.clear();
  s->_重置存档();
  EXPECT_TRUE(警告过("存档删不掉（" + 路径() + "）：")) << (警告.empty() ? "" : 警告[0]);
  // Saving may stop only after the file is really gone. If it stopped here, the player would keep
  // playing on an old save that is never updated.
  EXPECT_FALSE(s->_存档已停);
  EXPECT_TRUE(files::is_directory(路径()));
}

TEST_F(存档测试, AKeyNoCodeKnowsSurvivesTenSaves) {
  写密文(R"({"金币":3,"来自未来":{"表":[1,{"深":null}]},"设置":{"新开关":true,"音乐":0.2}})");
  for (int 次 = 0; 次 < 10; ++次) {
    SCOPED_TRACE(次);
    // A restart every other save: the key must survive loading, not only copying.
    static 游戏主界面* s = nullptr;
    // The pointer is static so that it lasts from one round to the next. A new screen is opened in
    // rounds 0, 2, 4, 6 and 8, which makes five loads for ten saves.
    if (次 % 2 == 0) s = 打开();
    ASSERT_TRUE(s);
    s->金币->_金币到账(1);
    帧();
  }
  Json o = 读回();
  // 3 from the file and 1 from each of the 10 rounds, so every round really saved and the next
  // load read it.
  EXPECT_EQ(o["金币"], 13);
  EXPECT_EQ(o["来自未来"], Json::parse(R"({"表":[1,{"深":null}]})"));
  EXPECT_EQ(o["设置"]["新开关"], true);
  EXPECT_EQ(o["设置"]["音乐"], 0.2);
}

namespace {
// Counts the files the writer opens: one per save handed to it.
struct 数写入 : files::FileSystemOps {
  // Raised on the writer thread, so it may be read only after 存档::等写完.
  int 次数 = 0;
  FILE* open_for_write(const char* p) override {
    ++次数;
    return FileSystemOps::open_for_write(p);
  }
};
}  // namespace

TEST_F(存档测试, EveryChangeIsSavedOnceByTheEndOfItsFrame) {
  struct 例 {
    const char* 名;
    std::function<void(游戏主界面*)> 改;
    std::function<bool(const Json&)> 存上了;
  } 例们[] = {
      {"a crit's boom_coin coin",
       [](游戏主界面* s) {
         // The tech turns each crit into one coin, so the event alone leads to a credit of 1.
         s->_状态.科技.已有.insert("boom_coin");
         s->事件.暴击.emit({100, 500});
       },
       [](const Json& o) { return o["金币"] == 1; }},
      {"a discovery", [](游戏主界面* s) { s->图鉴->_记入图鉴("金矿"); },
       [](const Json& o) { return o["已发现"] == Json::parse(R"(["金矿"])"); }},
      {"junk picked up",
       [](游戏主界面* s) {
         s->杂物->_拾起杂物(std::string(杂物表::表[0].名字), {100, 300});
       },
       [](const Json& o) { return o["杂物"][std::string(杂物表::表[0].名字)] == 1; }},
      {"an item added", [](游戏主界面* s) { s->道具->_加道具("普通炸弹"); },
       [](const Json& o) { return o["道具"]["普通炸弹"] == 1; }},
      {"a decryption won", [](游戏主界面* s) { s->宝藏->_记下解密("远古巨肉"); },
       [](const Json& o) { return o["解密过"] == Json::parse(R"({"远古巨肉": true})"); }},
      {"three credits in one frame",
       [](游戏主界面* s) {
         // Three credits share one save: the file holds 3 × 2 = 6 and the writer opened it once.
         for (int i = 0; i < 3; ++i) s->金币->_金币到账(2);
       },
       [](const Json& o) { return o["金币"] == 6; }},
  };
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    存档::等写完();
    // Each case starts as a new game. The wait before it matters, because a write still pending
    // could bring the file back after it was removed.
    files::remove_file(路径());
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    数写入 数;
    // Switched in after the screen is open, so the count holds only what the change below causes.
    存档::换文件操作(&数);
    c.改(s);
    EXPECT_FALSE(写完后存在(路径())) << "not before the frame ends";
    帧();
    ASSERT_TRUE(写完后存在(路径()));
    EXPECT_TRUE(c.存上了(读回()));
    // Three more frames would show a second save triggered by the first.
    帧(3);
    存档::等写完();
    EXPECT_EQ(数.次数, 1);
    // The counter is destroyed at the end of this round, so the writer must let go of it first; it
    // has just been waited for.
    存档::换文件操作(nullptr);
  }
}

TEST_F(存档测试, EachEventThatChangesSavedStateMarksOneSaveByTheEndOfItsFrame) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  主界面事件& 事 = s->事件;
  // An event that announces a change of saved state needs a row here. Each is sent by itself,
  // without the change it stands for, so the row tests the marking alone.
  struct 例 {
    const char* 名;
    std::function<void()> 发;
  } 例们[] = {
      {"金币变了", [&] { 事.金币变了.emit(0); }},
      {"石头碎了",
       [&] {
         事.石头碎了.emit(
             {.中心 = {100, 300}, .金币 = 0, .矿种名 = "石头", .特殊效果 = "", .石 = nullptr});
       }},
      {"楼层变了", [&] { 事.楼层变了.emit(1); }},
      {"科技变了", [&] { 事.科技变了.emit(); }},
      {"数值变了", [&] { 事.数值变了.emit(); }},
      {"图鉴记下了", [&] { 事.图鉴记下了.emit("石头"); }},
      {"道具变了", [&] { 事.道具变了.emit(); }},
      {"杂物变了", [&] { 事.杂物变了.emit(); }},
      {"宝藏变了", [&] { 事.宝藏变了.emit(); }},
      {"宝箱变了", [&] { 事.宝箱变了.emit(); }},
      {"助手变了", [&] { 事.助手变了.emit(); }},
      {"外星人变了", [&] { 事.外星人变了.emit(); }},
      {"核心变了", [&] { 事.核心变了.emit(); }},
      {"巨史莱姆死了", [&] { 事.巨史莱姆死了.emit(); }},
      {"神秘变了", [&] { 事.神秘变了.emit(); }},
      {"临时恐龙变了", [&] { 事.临时恐龙变了.emit(); }},
      {"开局了", [&] { 事.开局了.emit(); }},
  };
  // Lets whatever the start itself marked be written now, so that it isn't counted for the first
  // row.
  帧(3);
  for (auto& c : 例们) {
    SCOPED_TRACE(c.名);
    存档::等写完();
    数写入 数;
    存档::换文件操作(&数);
    c.发();
    // The mark is set while the event is being sent, but the writer gets nothing until the end of
    // the frame. That way many events in a frame cost one write.
    EXPECT_TRUE(s->存档脏());
    存档::等写完();
    EXPECT_EQ(数.次数, 0) << "not before the frame ends";
    帧();
    存档::等写完();
    EXPECT_EQ(数.次数, 1);
    帧(3);
    存档::等写完();
    EXPECT_EQ(数.次数, 1) << "and nothing more";
    存档::换文件操作(nullptr);
  }
}

TEST_F(存档测试, AKeptSectionIsWrittenAgainWhenItsStateChangesAndOnlyThen) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // The file itself is looked at here, not the screen's own check.
  游戏主界面::_核对存档 = false;
  // Changed behind the subsystems' backs: only the state tells the section
  // is stale, or, for the treasures, which grow without bound, the event
  // that announces every change of them (and nothing else).
  auto 宝藏变了 = [s] { s->事件.宝藏变了.emit(); };
  struct 例 {
    const char* 键;
    std::function<void(游戏状态&)> 改;
    // Does nothing unless a row says otherwise. Rows without it rely on the save noticing by
    // itself that the state no longer matches the kept section.
    std::function<void()> 报 = [] {};
  } 例们[] = {
      {"宝藏",
       [](游戏状态& t) {
         t.宝藏._宝藏.push_back({.序号 = 1, .名字 = "某宝", .成色 = "", .价 = 0, .层 = 3});
       },
       宝藏变了},
      {"解密过", [](游戏状态& t) { t.宝藏._解密过.insert("某谜"); }, 宝藏变了},
      {"宝箱", [](游戏状态& t) { t.宝箱._宝箱开过.insert("木头宝箱"); }},
      {"已发现", [](游戏状态& t) { t.图鉴._图鉴已见.insert("金矿"); }},
      {"助手天赋", [](游戏状态& t) { t.科技.天赋["miasma"] = 2; }},
      {"科技树", [](游戏状态& t) { t.科技._科技树已解锁 = true; }},
      {"道具", [](游戏状态& t) { t.道具._道具["普通炸弹"] = 3; }},
      {"下次可买", [](游戏状态& t) { t.道具._下次可买["普通炸弹"] = 99; }},
      {"杂物", [](游戏状态& t) { t.杂物._杂物[std::string(杂物表::表[0].名字)] = 4; }},
  };
  // The time stamp moves on from save to save, so it would make equal saves differ. It is taken
  // out of a copy; the object passed in stays as it is.
  auto 不计时间 = [](Json o) {
    o.erase("最后时间");
    return o;
  };
  s->_保存();
  Json 前 = 存下的();
  for (auto& c : 例们) {
    SCOPED_TRACE(c.键);
    c.改(s->_状态);
    c.报();
    s->_保存();
    Json 后 = 存下的();
    EXPECT_NE(后[c.键], 前[c.键]);
    // Compares the whole file, not only the changed key, with one built from scratch, so a section
    // wrongly left as it was shows up as well.
    EXPECT_EQ(不计时间(后), 不计时间(s->_存档对象())) << "as written afresh";
    // A save with nothing changed writes the same again.
    s->_保存();
    EXPECT_EQ(不计时间(存下的()), 不计时间(后));
    // The next row is compared with this save, as the changes pile up on the same screen. The move
    // is safe only because 后 is not used again.
    前 = std::move(后);
  }
}

// The treasures' rows are kept from save to save and only the changed ones
// written again, and so are the warehouse's entries: whatever changes and
// wherever, the file reads as a fresh write (the screen's own check compares
// every save's bytes too) and the warehouse's list as one made afresh.
TEST_F(存档测试, TreasureRowsKeptFromTheLastSaveReadAsAFreshWrite) {
  写存档(R"({"层数": 4, "宝藏": [
      {"名字": "金杯", "层": 2}, {"名字": "怀表", "层": 3},
      {"名字": "金币堆", "成色": "上乘", "价": 150, "层": 1}, {"名字": "金杯", "层": 4}]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->宝藏);
  auto 不计时间 = [](Json o) {
    o.erase("最后时间");
    return o;
  };
  // Raises the running number first and gives the new value to the treasure, so no two picked up
  // here share one.
  auto 拾 = [s](const char* 名) { s->宝藏->_拾起宝藏(名, {360, 640}, ++s->_状态.宝藏._宝藏序号); };
  struct 例 {
    const char* 做什么;
    std::function<void()> 动作;
    size_t 件数;
  } 例们[] = {
      {"picked up", [&] { 拾("怀表"); }, 5},
      {"two thrown, picked up the other way round",
       [&] {
         // Takes two numbers and then picks up the later one first, so the rows arrive out of
         // number order. Rows kept from the last save must cope with that and not assume that new
         // ones go at the end.
         int64_t 先 = ++s->_状态.宝藏._宝藏序号, 后 = ++s->_状态.宝藏._宝藏序号;
         s->宝藏->_拾起宝藏("金杯", {360, 640}, 后);
         s->宝藏->_拾起宝藏("怀表", {360, 640}, 先);
       },
       7},
      {"one in the middle appraised", [&] { s->宝藏->_on_仓库检查宝藏(2); }, 7},
      {"one in the middle sold", [&] { s->宝藏->_on_仓库卖出宝藏(3); }, 6},
      {"the first sold", [&] { s->宝藏->_on_仓库卖出宝藏(2); }, 5},
      {"all appraised", [&] { s->宝藏->_on_仓库一键鉴定(); }, 5},
      {"a decryption won", [&] { s->宝藏->_记下解密("远古巨肉"); }, 5},
      {"all sold", [&] { s->宝藏->_on_仓库一键卖出(); }, 0},
      {"one more", [&] { 拾("金币堆"); }, 1},
  };
  // Writes a first save, so the steps below start with rows already kept and really test changing
  // them.
  存下的();
  // The steps run in order on the same screen and each count builds on the one before: 4 loaded,
  // 5, 7 after two more, 7, 6, 5, 5, 5, then 0 after selling all and 1 at the end.
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.做什么);
    e.动作();
    Json 存 = 存下的();
    EXPECT_EQ(存["宝藏"].size(), e.件数);
    EXPECT_EQ(不计时间(存), 不计时间(s->_存档对象()));
    // Turns an entry into one string so that two lists can be compared and a mismatch printed. A
    // new field that the warehouse shows has to be added here, or a stale value in it goes
    // unnoticed.
    auto 行 = [](const 仓库宝藏& b) {
      return std::to_string(b.序号) + b.名字 + b.贴图 + (b.已检查 ? "+" : "-") + b.成色 +
             std::to_string(b.价) + std::to_string(b.颜色.r) + std::to_string(b.颜色.g);
    };
    std::vector<std::string> 有, 应;
    for (const 仓库宝藏& b : s->仓库->界面()->宝藏单()) 有.push_back(行(b));
    for (const 仓库宝藏& b : s->宝藏->_仓库宝藏()) 应.push_back(行(b));
    // Both lists are compared in order, so an entry in the wrong place fails just as a wrong one
    // does.
    EXPECT_EQ(有, 应);
  }
}
