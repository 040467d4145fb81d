// The desktop frame loop's frame-time report: a line per frame played, the
// last one included, written once the loop ends; a file it cannot write
// costs the report only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/frame_loop.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(FrameLoopTimes, WritesEveryFrameAfterTheLastSaveAndSurvivesAnUnwritableFile) {
  fs::path dir = fs::temp_directory_path() / ("kd_frame_times_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    std::string file;
    bool written;
  };
  for (const Case& c : {Case{(dir / "frames.txt").string(), true},
                        Case{(dir / "missing" / "frames.txt").string(), false}}) {
    SCOPED_TRACE(c.file);
    int frames = 0;
    bool left = false;
    FrameLoop loop;
    loop.period = 0;  // nothing to wait out between frames
    loop.frame = [&](double) { return ++frames < 3; };
    loop.leave = [&] { left = true; };
    loop.frame_times_file = c.file;
    loop.frame_times_note = "renderer test";
    run_frame_loop(std::move(loop));
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(left);
    std::ifstream in(c.file);
    ASSERT_EQ(in.good(), c.written);
    if (!c.written) continue;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "# renderer test");
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      double at, wall, cpu;
      ASSERT_TRUE(fields >> at >> wall >> cpu) << line;
      EXPECT_GE(wall, 0);
      EXPECT_GE(cpu, 0);
      rows.push_back({at, wall, cpu});
    }
    ASSERT_EQ(rows.size(), 3u) << "the frame that ends the loop counts too";
    EXPECT_EQ(rows[0][0], 0) << "times start at the first frame";
    EXPECT_LE(rows[0][0], rows[2][0]);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
