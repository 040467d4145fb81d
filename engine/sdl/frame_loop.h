// The program's frame loop. The desktop calls `frame` in a loop, waiting
// out the rest of each refresh, and returns when it answers false. The
// browser hands the frames to the page's animation clock instead and never
// returns; there `leave` also runs whenever the page is hidden or closed
// (a tab may never come back), and what was written durably is copied to
// the browser's storage after the frame that wrote it.
#pragma once

#include <functional>
#include <string>

namespace eng {

struct FrameLoop {
  double period = 1.0 / 60;               // seconds between frames, if nothing paces them
  std::function<bool(double now)> frame;  // now = clock::monotonic_seconds()
  std::function<void()> leave;            // the last save, before the process may end
  // The tree as a script's dump gives it; the browser lets the page ask
  // (its tests read texts and find what to touch there).
  std::function<std::string()> describe;
  // Where the desktop writes each frame's own time at the end (empty: it
  // measures nothing). A line per frame: seconds since the first frame, the
  // frame's wall milliseconds (monotonic clock around `frame`, the wait for
  // the next one left out) and its thread CPU milliseconds; `note` heads it.
  std::string frame_times_file;
  std::string frame_times_note;
};

void run_frame_loop(FrameLoop loop);

}  // namespace eng
