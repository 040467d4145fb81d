#include "engine/services/os.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/core/threads.h"

#if defined(__EMSCRIPTEN__)
#include "engine/web/links.h"
#elif !defined(_WIN32) && !defined(__ANDROID__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace eng::os {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> platform;
  std::string opener = "xdg-open";
  std::string query = "xdg-mime";
};
State& state() {
  static State s;
  return s;
}

// Scheme in lower case, or empty when the text has none ("name:" with a
// letter first, then letters, digits, '+', '-', '.').
std::string scheme_of(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string s;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && (i == 0 || !other)) return {};
    s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return s;
}

#if !defined(_WIN32) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)

constexpr std::chrono::milliseconds kSlice{50};
constexpr std::chrono::milliseconds kQueryLimit{5000};
constexpr std::chrono::milliseconds kOpenerLimit{3000};

struct Child {
  pid_t pid = -1;
  int out_fd = -1;  // read end of its stdout, when captured
};

// Starts argv[0] from PATH with stdin from /dev/null, stdout captured or
// sent to /dev/null, stderr to /dev/null.
bool spawn(const std::vector<std::string>& args, bool capture, Child& child, std::string* error) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2] = {-1, -1};
  if (capture && ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (capture)
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (capture) ::close(pipe_fds[1]);
  if (rc != 0) {
    if (capture) ::close(pipe_fds[0]);
    if (error) *error = std::string(args[0]) + ": " + std::strerror(rc);
    return false;
  }
  child.pid = pid;
  child.out_fd = capture ? pipe_fds[0] : -1;
  return true;
}

// Exit status, or -1 if it did not end within the limit (or `stop` was
// raised first); a child still running then is reaped later by a detached
// waiter, never left a zombie.
int wait_for(pid_t pid, std::chrono::milliseconds limit, const std::atomic<bool>* stop) {
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    int status = 0;
  };
  auto shared = std::make_shared<Shared>();
  try {
    std::thread([pid, shared] {
      int st = 0;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      std::lock_guard lock(shared->m);
      shared->done = true;
      shared->status = st;
      shared->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(shared->m);
  // A worker looks at `stop` between short waits, so the end of the process
  // never waits for a slow opener.
  while (!shared->done) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline || (stop && stop->load())) return -1;
    auto slice = stop ? std::min<std::chrono::steady_clock::duration>(deadline - now, kSlice)
                      : deadline - now;
    shared->cv.wait_for(lock, slice, [&] { return shared->done; });
  }
  return WIFEXITED(shared->status) ? WEXITSTATUS(shared->status) : 128;
}

// Runs the query program and returns its trimmed output ("" on any failure).
// A query that neither answers nor closes its output within the limit is
// killed: it would hold the caller for good.
std::string default_handler(const std::string& query, const std::string& scheme,
                            const std::atomic<bool>* stop) {
  Child child;
  if (!spawn({query, "query", "default", "x-scheme-handler/" + scheme}, true, child, nullptr))
    return {};
  const auto deadline = std::chrono::steady_clock::now() + kQueryLimit;
  std::string out;
  bool timed_out = false;
  char buf[512];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (stop && stop->load())) {
      timed_out = true;
      break;
    }
    pollfd p{child.out_fd, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    ssize_t n = ::read(child.out_fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (out.size() < 4096) out.append(buf, static_cast<size_t>(n));
  }
  ::close(child.out_fd);
  if (timed_out) ::kill(child.pid, SIGKILL);
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  int status = wait_for(child.pid, std::max(left, std::chrono::milliseconds(0)), stop);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\r'))
    out.pop_back();
  return status == 0 && !timed_out ? out : std::string();
}

#endif

// The opening itself; a worker passes its `stop` so that the end of the
// process cuts its waits short.
bool open_impl(std::string_view url, std::string* error, const std::atomic<bool>* stop) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string scheme = scheme_of(url);
  if (scheme.empty()) return fail("not a link (no scheme)");
  std::string link(url);
  if (link.find('\0') != std::string::npos) return fail("link holds a NUL byte");
#if defined(__EMSCRIPTEN__)
  (void)stop;
  return web::open_link(link, error);
#elif defined(_WIN32) || defined(__ANDROID__)
  (void)stop;
  // SDL asks the system's own link handling, which reports failure.
  if (SDL_OpenURL(link.c_str()) != 0) return fail(SDL_GetError());
  return true;
#else
  std::string opener, query;
  {
    std::lock_guard lock(state().mutex);
    opener = state().opener;
    query = state().query;
  }
  // A link starting with '-' would read as an option to the opener.
  if (link[0] == '-') return fail("link starts with '-'");
  if (scheme != "http" && scheme != "https") {
    if (default_handler(query, scheme, stop).empty())
      return fail("no application is registered for " + scheme + ":// links");
  }
  Child child;
  std::string why;
  if (!spawn({opener, link}, false, child, &why)) return fail(why);
  // xdg-open returns once the handler is launched, with a non-zero status
  // when nothing could take the link; a handler that keeps it waiting past
  // the limit has taken it.
  int status = wait_for(child.pid, kOpenerLimit, stop);
  if (status > 0) return fail(opener + " failed with status " + std::to_string(status));
  return true;
#endif
}

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
// Owns the opening threads. At exit it cuts their waits short and joins
// them, so none outlives the queue it posts to.
class Openers {
 public:
  static Openers& instance() {
    static Openers o;
    return o;
  }

  bool start(std::string url, OpenDone done) {
    std::lock_guard lock(mutex_);
    reap_finished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
      std::thread t([this, url = std::move(url), done = std::move(done), finished]() mutable {
        std::string why;
        bool ok = open_impl(url, &why, &stopping_);
        if (!stopping_.load())
          MainQueue::instance().post([done = std::move(done), ok, why = std::move(why)]() mutable {
            done(ok, std::move(why));
          });
        finished->store(true);
      });
      threads_.push_back({std::move(t), finished});
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  ~Openers() {
    stopping_.store(true);
    std::list<Worker> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(threads_);
    }
    for (auto& w : all)
      if (w.thread.joinable()) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  // The queue must outlive us: constructing it first destroys it last.
  Openers() { MainQueue::instance(); }
  void reap_finished() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->finished->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::list<Worker> threads_;
  std::atomic<bool> stopping_{false};
};
#endif

}  // namespace

bool open_url(std::string_view url, std::string* error) { return open_impl(url, error, nullptr); }

void open_url_async(std::string url, OpenDone done) {
  if (!done) done = [](bool, std::string) {};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static_assert(!kHasThreads);
  std::string why;
  bool ok = open_impl(url, &why, nullptr);
  done(ok, std::move(why));
#else
  if (!Openers::instance().start(std::move(url), done))
    MainQueue::instance().post([done] { done(false, "no thread to open the link on"); });
#endif
}

std::string platform_name() {
  {
    std::lock_guard lock(state().mutex);
    if (state().platform) return *state().platform;
  }
#if defined(__ANDROID__)
  return "Android";
#else
  return SDL_GetPlatform();
#endif
}

bool is_android() { return platform_name() == "Android"; }

void set_platform_override(std::optional<std::string> name) {
  std::lock_guard lock(state().mutex);
  state().platform = std::move(name);
}

bool is_debug_build() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void set_url_programs(std::string opener, std::string query) {
  std::lock_guard lock(state().mutex);
  state().opener = opener.empty() ? "xdg-open" : std::move(opener);
  state().query = query.empty() ? "xdg-mime" : std::move(query);
}

}  // namespace eng::os
