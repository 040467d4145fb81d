// Background layout loading: status sequence, hand-over, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/loader.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"

using namespace eng;

TEST(Loader, LoadsOnAWorkerAndHandsOverOnce) {
  namespace fs = std::filesystem;
  // The data root is global to the process, so it is put back at the end for the tests that
  // follow.
  std::string old_root = data_root();
  fs::path dir = fs::temp_directory_path() / "kd_loader_test";
  fs::create_directories(dir / "游戏布局");
  std::ofstream(dir / "游戏布局/屏.json")
      << R"({"root": {"name": "屏", "children": [{"name": "a"}]}})";
  std::ofstream(dir / "游戏布局/坏.json") << "{oops";
  // Has to come before the requests, whose paths are relative to this root.
  set_data_root(dir.string());
  log::set_sink([](log::Level, std::string_view) {});

  auto& l = BackgroundLoader::instance();
  EXPECT_FALSE(l.request(""));
  EXPECT_EQ(l.status("游戏布局/未请求"), LoadStatus::invalid_request);
  ASSERT_TRUE(l.request("游戏布局/屏"));
  // A request for a broken file is still accepted; the failure shows only later, in its status.
  ASSERT_TRUE(l.request("游戏布局/坏"));
  // Starts outside the valid range, so the checks below fail if status leaves it unwritten.
  float p = -1;
  LoadStatus s = l.status("游戏布局/屏", &p);
  // The worker races with this line, so both answers are right. Only after join_all can a single
  // status be demanded.
  EXPECT_TRUE(s == LoadStatus::in_progress || s == LoadStatus::loaded);
  EXPECT_GE(p, 0.f);
  EXPECT_LE(p, 1.f);
  l.join_all();
  EXPECT_EQ(l.status("游戏布局/屏", &p), LoadStatus::loaded);
  EXPECT_EQ(p, 1.f);
  EXPECT_EQ(l.status("游戏布局/坏"), LoadStatus::failed);
  auto pkg = l.take("游戏布局/屏");
  ASSERT_TRUE(pkg);
  EXPECT_FALSE(l.take("游戏布局/屏")) << "handed over once";
  // What was taken is a package, not nodes; the tree is built here, on the calling thread.
  auto node = instance_package(*pkg);
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->get_node("a"));
  // The synchronous fallback gives the same tree.
  EXPECT_TRUE(instance_layout("游戏布局/屏"));
  log::set_sink(nullptr);
  set_data_root(old_root);
  fs::remove_all(dir);
}

// Headless runs count virtual frames while the worker runs in wall time: a
// frame that asks must not pass before the job ends, or a busy machine would
// take another path than an idle one.
TEST(Loader, OnTheVirtualClockAStatusNeverReportsWorkInProgress) {
  namespace fs = std::filesystem;
  std::string old_root = data_root();
  const bool was_virtual = clock::is_virtual();
  clock::use_virtual(true);
  fs::path dir = fs::temp_directory_path() / "kd_loader_virtual_test";
  fs::create_directories(dir / "游戏布局");
  std::string kids;
  // Two thousand children per file make the job long enough that a status which did not wait would
  // likely be caught at it.
  for (int i = 0; i < 2000; ++i)
    kids += std::string(i ? "," : "") + R"({"name": "n)" + std::to_string(i) + "\"}";
  for (int k = 0; k < 4; ++k)
    std::ofstream(dir / ("游戏布局/屏" + std::to_string(k) + ".json"))
        << R"({"root": {"name": "屏", "children": [)" << kids << "]}}";
  set_data_root(dir.string());
  auto& l = BackgroundLoader::instance();
  for (int k = 0; k < 4; ++k) {
    // A new path each round, so no round can be answered by an earlier load.
    const std::string path = "游戏布局/屏" + std::to_string(k);
    ASSERT_TRUE(l.request(path));
    float p = -1;
    // Asked straight after the request with no join_all between, so loaded can be certain only if
    // status itself waits for the job.
    EXPECT_EQ(l.status(path, &p), LoadStatus::loaded) << k;
    EXPECT_EQ(p, 1.f);
    EXPECT_TRUE(l.take(path));
  }
  // Back to the mode found at the start, which may itself have been virtual.
  clock::use_virtual(was_virtual);
  set_data_root(old_root);
  fs::remove_all(dir);
}
