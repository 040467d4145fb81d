// Work finished on another thread (HTTP answers, background loads, plugin
// callbacks) is handed to the main loop here and runs there, in order, at
// the start of the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
 public:
  static MainQueue& instance();
  // Any thread.
  void post(std::function<void()> fn);
  // Main thread: runs everything posted so far; returns how many ran.
  int drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace eng
