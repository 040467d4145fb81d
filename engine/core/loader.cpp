/*
 * Runs each requested layout load as a job that is polled by path and handed over once. A request
 * starts a worker thread, or posts the job to the main queue where there are no threads. Both
 * routes end in the same run, which stores the package before it publishes the status under the
 * mutex.
 */
#include "engine/core/loader.h"

#include "engine/core/clock.h"
#include "engine/core/main_queue.h"
#include "engine/core/threads.h"

namespace eng {

BackgroundLoader& BackgroundLoader::instance() {
  static BackgroundLoader l;
  return l;
}

BackgroundLoader::~BackgroundLoader() { join_all(); }

BackgroundLoader::Job* BackgroundLoader::find(const std::string& path) const {
  for (auto& j : jobs_)
    if (j->path == path) return j.get();
  return nullptr;
}

bool BackgroundLoader::request(const std::string& path) {
  if (path.empty()) return false;
  std::lock_guard lock(mutex_);
  if (find(path)) return true;
  auto job = std::make_unique<Job>();
  job->path = path;
  // The worker keeps this raw pointer: the list owns jobs through unique_ptr, so its growth never
  // moves a Job.
  Job* j = job.get();
  jobs_.push_back(std::move(job));
  if constexpr (kHasThreads) {
    j->worker = std::thread([this, j] { run(j); });
  } else {
    // No workers here: the job runs on the main loop at the next frame, so
    // the frame that asked (a loading screen's first) is drawn first.
    MainQueue::instance().post([this, path] { run_now(path); });
  }
  return true;
}

void BackgroundLoader::run(Job* j) const {
  auto pkg = load_layout_package(j->path, [j](float p) { j->progress = p; });
  j->package = std::move(pkg);
  {
    std::lock_guard l(mutex_);
    j->status = j->package ? LoadStatus::loaded : LoadStatus::failed;
  }
  ended_.notify_all();
}

void BackgroundLoader::run_now(const std::string& path) const {
  Job* j = nullptr;
  {
    std::lock_guard lock(mutex_);
    j = find(path);
    // The posted call and a status poll can both get here; the flag lets just the first run the
    // job.
    if (!j || j->started) return;
    j->started = true;
  }
  run(j);
}

LoadStatus BackgroundLoader::status(const std::string& path, float* progress) const {
  // Without workers, the virtual clock's wait for the job is the job itself.
  if (!kHasThreads && clock::is_virtual()) run_now(path);
  std::unique_lock lock(mutex_);
  Job* j = find(path);
  if (!j) return LoadStatus::invalid_request;
  if (clock::is_virtual()) ended_.wait(lock, [j] { return j->status != LoadStatus::in_progress; });
  LoadStatus s = j->status;
  if (progress) *progress = s == LoadStatus::in_progress ? j->progress.load() : 1.0f;
  return s;
}

std::shared_ptr<LayoutPackage> BackgroundLoader::take(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    Job* j = it->get();
    if (j->path != path || j->status != LoadStatus::loaded) continue;
    // Joining under the lock cannot deadlock: the worker set loaded in its last locked section and
    // needs the mutex no more.
    if (j->worker.joinable()) j->worker.join();
    auto pkg = std::move(j->package);
    jobs_.erase(it);
    return pkg;
  }
  return nullptr;
}

void BackgroundLoader::join_all() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    for (auto& j : jobs_)
      if (j->worker.joinable()) workers.push_back(std::move(j->worker));
  }
  // Joined without the lock, since a worker still loading needs the mutex to publish its status.
  for (auto& w : workers) w.join();
}

}  // namespace eng
