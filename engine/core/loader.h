// Background loading of a layout: the file is parsed and its pictures are
// decoded on a worker thread while the main loop polls the status; the
// finished package is instanced on the main thread, where textures upload.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/layout.h"

namespace eng {

enum class LoadStatus : uint8_t { invalid_request, in_progress, loaded, failed };

class BackgroundLoader {
 public:
  static BackgroundLoader& instance();
  ~BackgroundLoader();

  // Starts loading; false (an invalid request) for an empty path. Asking
  // again for a path already requested keeps the first request.
  bool request(const std::string& path);
  // Progress is a share 0..1 while in progress. On the virtual clock a frame
  // must not pass while a job it waits on works in wall time, so there the
  // status waits for the job to end: every headless run takes the same path.
  LoadStatus status(const std::string& path, float* progress = nullptr) const;
  // The loaded package, once; null unless the status is loaded.
  std::shared_ptr<LayoutPackage> take(const std::string& path);
  // Waits for every worker (shutdown, tests).
  void join_all();

 private:
  struct Job {
    std::string path;
    std::atomic<float> progress{0};
    std::atomic<LoadStatus> status{LoadStatus::in_progress};
    std::shared_ptr<LayoutPackage> package;  // written by the worker before status
    std::thread worker;
    bool started = false;  // without workers: the main loop has taken it up
  };
  Job* find(const std::string& path) const;
  void run(Job* j) const;
  void run_now(const std::string& path) const;
  mutable std::mutex mutex_;
  mutable std::condition_variable ended_;  // a job's status left in_progress
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace eng
