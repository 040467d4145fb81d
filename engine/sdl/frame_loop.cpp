#include "engine/sdl/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/clock.h"

namespace eng {

void run_frame_loop(FrameLoop loop) {
  // Vsync paces frames where the driver has it. Where it does not (Xvfb,
  // software GL), and in frames that draw nothing, the loop would spin
  // cores, so it waits out the rest of a refresh itself.
  for (;;) {
    double now = clock::monotonic_seconds();
    if (!loop.frame(now)) break;
    double spare = now + loop.period - clock::monotonic_seconds();
    if (spare > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
  if (loop.leave) loop.leave();
}

}  // namespace eng
