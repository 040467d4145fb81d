/*
 * Swaps the posted callables out under the lock and runs them after releasing it, so one that
 * posts more work leaves it for the next drain.
 */
#include "engine/core/main_queue.h"

namespace eng {

MainQueue& MainQueue::instance() {
  static MainQueue q;
  return q;
}

void MainQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(fn));
}

int MainQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(items_);
  }
  for (auto& fn : batch) fn();
  return static_cast<int>(batch.size());
}

size_t MainQueue::pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace eng
