// Background layout loading: status sequence, hand-over, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/loader.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"

using namespace eng;

TEST(Loader, LoadsOnAWorkerAndHandsOverOnce) {
  namespace fs = std::filesystem;
  std::string old_root = data_root();
  fs::path dir = fs::temp_directory_path() / "kd_loader_test";
  fs::create_directories(dir / "游戏布局");
  std::ofstream(dir / "游戏布局/屏.json")
      << R"({"root": {"name": "屏", "children": [{"name": "a"}]}})";
  std::ofstream(dir / "游戏布局/坏.json") << "{oops";
  set_data_root(dir.string());
  log::set_sink([](log::Level, std::string_view) {});

  auto& l = BackgroundLoader::instance();
  EXPECT_FALSE(l.request(""));
  EXPECT_EQ(l.status("游戏布局/未请求"), LoadStatus::invalid_request);
  ASSERT_TRUE(l.request("游戏布局/屏"));
  ASSERT_TRUE(l.request("游戏布局/坏"));
  float p = -1;
  LoadStatus s = l.status("游戏布局/屏", &p);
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
  auto node = instance_package(*pkg);
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->get_node("a"));
  // The synchronous fallback gives the same tree.
  EXPECT_TRUE(instance_layout("游戏布局/屏"));
  log::set_sink(nullptr);
  set_data_root(old_root);
  fs::remove_all(dir);
}
