#include "engine/sdl/frame_loop.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace eng {
namespace {

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct FrameTime {
  double at, wall, cpu;
};

void write_frame_times(const FrameLoop& loop, const std::vector<FrameTime>& times) {
  FILE* f = std::fopen(loop.frame_times_file.c_str(), "w");
  if (!f) {
    log::warn("frame times: cannot write " + loop.frame_times_file);
    return;
  }
  if (!loop.frame_times_note.empty()) std::fprintf(f, "# %s\n", loop.frame_times_note.c_str());
  double first = times.empty() ? 0 : times.front().at;
  for (const FrameTime& t : times)
    std::fprintf(f, "%.4f %.4f %.4f\n", t.at - first, t.wall * 1000, t.cpu * 1000);
  if (std::fclose(f) != 0) log::warn("frame times: cannot write " + loop.frame_times_file);
}

}  // namespace

void run_frame_loop(FrameLoop loop) {
  const bool timed = !loop.frame_times_file.empty();
  std::vector<FrameTime> times;
  if (timed) times.reserve(1 << 16);
  // Vsync paces frames where the driver has it. Where it does not (Xvfb,
  // software GL), and in frames that draw nothing, the loop would spin
  // cores, so it waits out the rest of a refresh itself.
  for (;;) {
    double now = clock::monotonic_seconds();
    double cpu = timed ? thread_cpu_seconds() : 0;
    bool more = loop.frame(now);
    double done = clock::monotonic_seconds();
    if (timed) times.push_back({now, done - now, thread_cpu_seconds() - cpu});
    if (!more) break;
    double spare = now + loop.period - done;
    if (spare > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
  if (loop.leave) loop.leave();
  if (timed) write_frame_times(loop, times);
}

}  // namespace eng
