// Log lines from several threads at once: the save writer and the loader log
// from workers while the main thread logs, into a sink that is a plain vector.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

TEST(Log, LinesFromWorkersReachAPlainSinkWholeAndOneAtATime) {
  std::vector<std::string> 行;
  eng::log::set_sink([&](eng::log::Level, std::string_view t) { 行.emplace_back(t); });
  std::vector<std::thread> 线程;
  for (int k = 0; k < 4; ++k)
    线程.emplace_back([k] {
      for (int i = 0; i < 2000; ++i) eng::log::warn("worker " + std::to_string(k));
    });
  for (int i = 0; i < 2000; ++i) eng::log::info("main");
  for (auto& t : 线程) t.join();
  eng::log::set_sink(nullptr);
  ASSERT_EQ(行.size(), 10000u);
  int 主 = 0;
  for (auto& l : 行) 主 += l == "main";
  EXPECT_EQ(主, 2000);
}
