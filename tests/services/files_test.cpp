/*
 * Runs the file services against a real scratch folder: plain reads, writes, copies and renames,
 * the search for the data root, and writes that must either replace a file whole or leave it
 * alone. The fixture gives each test its own folder and clears the user folder override
 * afterwards. The durable tests hand the code an object derived from FileSystemOps that forwards
 * to the real calls but fails at one chosen step or notes what was synced. What is then left on
 * the disk can be checked for each kind of failure.
 */
#include "engine/services/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/durable.h"

namespace {
namespace files = eng::files;
namespace fs = std::filesystem;

// Expected texts are built from the errno value, so the tests compare with the wording of the
// system they run on and not with a fixed phrase.
std::string os_text(int err) { return std::error_code(err, std::generic_category()).message(); }

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test's name keeps tests apart. The folder
    // is still removed first, since a crashed run with the same id may have left files behind.
    dir_ = fs::temp_directory_path() /
           ("kd_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The override goes before the folder does, so no later test resolves the user folder to a
    // path that has been deleted.
    files::set_user_dir_override("");
    fs::remove_all(dir_);
  }
  std::string at(std::string_view name) const { return dir_.string() + "/" + std::string(name); }
  std::string read(const std::string& path) {
    std::string s;
    // An EXPECT is needed here because gtest's ASSERT macros only work in functions returning
    // void. After a failed read the test is marked failed and carries on with whatever s holds.
    EXPECT_TRUE(files::read_all(path, s));
    return s;
  }
  fs::path dir_;
};

TEST_F(FilesTest, UserDirOverrideIsCreatedAndJoined) {
  // Two nested folders, neither of which exists yet, so setting the override has to create the
  // whole chain.
  std::string want = at("深/处");
  files::set_user_dir_override(want);
  EXPECT_EQ(files::user_dir(), want + "/");
  EXPECT_TRUE(files::is_directory(want));
  EXPECT_EQ(files::user_path("挖矿存档.json"), want + "/挖矿存档.json");
}

TEST_F(FilesTest, PlainOperationsWithUtf8Names) {
  std::string a = at("ozvik账号.json"), b = at("开发者已解锁"), c = at("副本");
  std::string err;
  ASSERT_TRUE(files::write_all(a, "{\"nick\":\"矿工\"}", &err)) << err;
  EXPECT_TRUE(files::exists(a));
  EXPECT_EQ(read(a), "{\"nick\":\"矿工\"}");
  // The copy is taken before the original is replaced. Finding the old text in it at the end shows
  // that it is a file of its own.
  ASSERT_TRUE(files::copy_over(a, c, &err)) << err;
  ASSERT_TRUE(files::write_all(b, "1"));
  ASSERT_TRUE(files::rename_over(b, a, &err)) << err;  // replaces an existing file
  EXPECT_EQ(read(a), "1");
  EXPECT_FALSE(files::exists(b));
  EXPECT_EQ(read(c), "{\"nick\":\"矿工\"}");
  ASSERT_TRUE(files::remove_file(a, &err)) << err;
  EXPECT_FALSE(files::exists(a));
  EXPECT_TRUE(files::remove_file(a, &err));  // already gone is fine
}

TEST_F(FilesTest, FailuresCarryTheOsText) {
  // The output starts out filled to show that a failed read empties it, so a caller cannot mistake
  // earlier content for the file's.
  std::string out = "stale", err;
  std::string missing = at("无/文件");
  EXPECT_FALSE(files::read_all(missing, out, &err));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(err, os_text(ENOENT));
  // Writing does not create the missing parent folder; the caller has to make it first.
  EXPECT_FALSE(files::write_all(missing, "x", &err));
  EXPECT_EQ(err, os_text(ENOENT));
  EXPECT_FALSE(files::rename_over(missing, at("x"), &err));
  EXPECT_EQ(err, os_text(ENOENT));
  EXPECT_FALSE(files::copy_over(missing, at("x"), &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(files::read_all(dir_.string(), out, &err));  // a folder is no file
  EXPECT_FALSE(err.empty());
  // A regular file stands where a folder would be needed, so nothing can be made below it.
  ASSERT_TRUE(files::write_all(at("f"), "x"));
  EXPECT_FALSE(files::make_dirs(at("f/sub"), &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(FilesTest, DataRootFromTheEnvironmentComesFirst) {
  // A root is recognised by the layouts folder inside it, so this one must exist before the
  // variable can win.
  fs::create_directories(dir_ / "游戏布局");
  ::setenv("KD_DATA_ROOT", dir_.c_str(), 1);
  EXPECT_EQ(files::find_data_root(nullptr), dir_.string() + "/");
  // A root without layouts is passed over.
  ::setenv("KD_DATA_ROOT", (dir_ / "empty").c_str(), 1);
  // The search goes on to places that depend on the machine, so the result is not fixed. It must
  // not be the refused root, and if there is one it must hold layouts.
  std::string found = files::find_data_root("/nonexistent/bin/kuangdong");
  ::unsetenv("KD_DATA_ROOT");
  EXPECT_NE(found, dir_.string() + "/empty/");
  if (!found.empty()) {
    EXPECT_TRUE(files::is_directory(found + "游戏布局"));
  }
}

TEST_F(FilesTest, DataRootNextToTheBinaryOrInItsPrefix) {
  // The test binary's own folder holds no layouts, so argv0 decides.
  fs::create_directories(dir_ / "share" / "kuangdong" / "游戏布局");
  // The binary's folder exists but holds no layouts yet, so the search has to go on to
  // share/kuangdong under the same prefix.
  fs::create_directories(dir_ / "bin");
  ::unsetenv("KD_DATA_ROOT");
  EXPECT_EQ(files::find_data_root((dir_ / "bin" / "kuangdong").c_str()),
            (dir_ / "share" / "kuangdong").string() + "/");
  // Now both places qualify, and the folder beside the binary wins over the one in the prefix.
  fs::create_directories(dir_ / "bin" / "游戏布局");
  EXPECT_EQ(files::find_data_root((dir_ / "bin" / "kuangdong").c_str()),
            (dir_ / "bin").string() + "/");
}

// --- durable writes ----------------------------------------------------------

enum class Step { none, open, write, flush, sync, close, rename, sync_dir };

// The real calls, except one that fails as the OS would.
class FailingOps : public files::FileSystemOps {
 public:
  Step fail_at = Step::none;
  int err = EIO;
  int removes = 0;

  FILE* open_for_write(const char* p) override {
    // The comma sets errno first and then yields the null pointer. The real open is skipped, so no
    // temporary file comes into being.
    if (fail_at == Step::open) return errno = err, nullptr;
    return FileSystemOps::open_for_write(p);
  }
  size_t write(FILE* f, const void* d, size_t n) override {
    if (fail_at == Step::write) {
      // Half of the data really goes out, for example 5000 of 10000 bytes passed in one call, so
      // there is a partial file for the caller to clean up.
      FileSystemOps::write(f, d, n / 2);  // a short write leaves half a file
      errno = err;
      return n / 2;
    }
    return FileSystemOps::write(f, d, n);
  }
  int flush(FILE* f) override {
    return fail_at == Step::flush ? (errno = err, -1) : FileSystemOps::flush(f);
  }
  int sync(FILE* f) override {
    return fail_at == Step::sync ? (errno = err, -1) : FileSystemOps::sync(f);
  }
  int close(FILE* f) override {
    // The real close runs even when a failure is to be reported; otherwise the stream would stay
    // open and leak in that case.
    int rc = FileSystemOps::close(f);
    return fail_at == Step::close ? (errno = err, -1) : rc;
  }
  int rename(const char* a, const char* b) override {
    return fail_at == Step::rename ? (errno = err, -1) : FileSystemOps::rename(a, b);
  }
  int remove(const char* p) override {
    ++removes;
    return FileSystemOps::remove(p);
  }
  int sync_dir(const char* d) override {
    return fail_at == Step::sync_dir ? (errno = err, -1) : FileSystemOps::sync_dir(d);
  }
};

TEST_F(FilesTest, DurableWriteReplacesAndLeavesNoTemp) {
  std::string path = at("挖矿存档.json"), err;
  ASSERT_TRUE(files::durable_write(path, "old", &err)) << err;
  ASSERT_TRUE(files::durable_write(path, "new", &err)) << err;
  EXPECT_EQ(read(path), "new");
  // The new content is first written beside the target under this name and then renamed over it,
  // so the name must be gone after success.
  EXPECT_FALSE(files::exists(path + ".new"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(FilesTest, DurableWriteFailureKeepsTheOldFile) {
  // These are the steps up to and including the rename, where a failure must leave the old file in
  // force. Syncing the folder comes later and has its own test.
  struct Case {
    Step step;
    int err;
  } cases[] = {{Step::open, EACCES}, {Step::write, ENOSPC}, {Step::flush, ENOSPC},
               {Step::sync, EIO},    {Step::close, EDQUOT}, {Step::rename, EXDEV}};
  std::string path = at("挖矿存档.json");
  ASSERT_TRUE(files::write_all(path, "old content"));
  // The rounds share one path, so each relies on the one before having left the old content in
  // place and no temporary file.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    FailingOps ops;
    ops.fail_at = c.step;
    ops.err = c.err;
    std::string err;
    EXPECT_FALSE(files::durable_write(path, std::string(10000, 'n'), &err, &ops));
    EXPECT_EQ(err, os_text(c.err));
    EXPECT_EQ(read(path), "old content");
    EXPECT_FALSE(files::exists(path + ".new"));
  }
}

TEST_F(FilesTest, DurableWriteSurvivesAFolderSyncFailure) {
  FailingOps ops;
  // The folder is synced after the rename. Reporting failure at that point would tell the caller
  // that the old content still stands when it does not.
  ops.fail_at = Step::sync_dir;
  std::string path = at("s"), err;
  EXPECT_TRUE(files::durable_write(path, "new", &err, &ops));  // already replaced
  EXPECT_EQ(read(path), "new");
}

// A data folder made at the first start must itself be on the disk before the
// save inside it counts: the folder above each one made is synced.
TEST_F(FilesTest, FoldersMadeDurablySyncTheFolderAboveEachOne) {
  struct Recording : files::FileSystemOps {
    std::vector<std::string> synced;
    int sync_dir(const char* d) override {
      synced.emplace_back(d);
      return FileSystemOps::sync_dir(d);
    }
  } ops;
  std::string err;
  ASSERT_TRUE(files::make_dirs_durable(at("深/处/存档"), &err, &ops)) << err;
  EXPECT_TRUE(files::is_directory(at("深/处/存档")));
  // The order runs from the deepest folder upwards. The last entry is the scratch folder, which
  // existed already but gained a new entry, so three folders made give three syncs.
  EXPECT_EQ(ops.synced, (std::vector<std::string>{at("深/处"), at("深"), dir_.string()}));
  // The recorder is used again, so the three earlier entries must go before the second call can be
  // shown to add none.
  ops.synced.clear();
  ASSERT_TRUE(files::make_dirs_durable(at("深/处/存档"), &err, &ops));
  EXPECT_TRUE(ops.synced.empty()) << "nothing made, nothing to sync";
  ASSERT_TRUE(files::write_all(at("文件"), "x"));
  EXPECT_FALSE(files::make_dirs_durable(at("文件/下面"), &err, &ops));
  EXPECT_FALSE(err.empty());
}

TEST_F(FilesTest, DurableWriteIntoAMissingFolderFails) {
  std::string err;
  // A durable write does not make folders either; make_dirs_durable has to come first.
  EXPECT_FALSE(files::durable_write(at("无/存档"), "x", &err));
  EXPECT_EQ(err, os_text(ENOENT));
}

}  // namespace
