#include "engine/services/os.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include "engine/web/links.h"
#elif !defined(_WIN32) && !defined(__ANDROID__)
#include <fcntl.h>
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

// Exit status, or -1 if it did not end within the limit; a child still
// running then is reaped later by a detached waiter, never left a zombie.
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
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
  std::unique_lock lock(shared->m);
  if (!shared->cv.wait_for(lock, limit, [&] { return shared->done; })) return -1;
  return WIFEXITED(shared->status) ? WEXITSTATUS(shared->status) : 128;
}

// Runs the query program and returns its trimmed output ("" on any failure).
std::string default_handler(const std::string& query, const std::string& scheme) {
  Child child;
  if (!spawn({query, "query", "default", "x-scheme-handler/" + scheme}, true, child, nullptr))
    return {};
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = ::read(child.out_fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0 && out.size() < 4096) out.append(buf, static_cast<size_t>(n));
  ::close(child.out_fd);
  int status = wait_for(child.pid, std::chrono::seconds(5));
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\r'))
    out.pop_back();
  return status == 0 ? out : std::string();
}

#endif

}  // namespace

bool open_url(std::string_view url, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string scheme = scheme_of(url);
  if (scheme.empty()) return fail("not a link (no scheme)");
  std::string link(url);
  if (link.find('\0') != std::string::npos) return fail("link holds a NUL byte");
#if defined(__EMSCRIPTEN__)
  return web::open_link(link, error);
#elif defined(_WIN32) || defined(__ANDROID__)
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
    if (default_handler(query, scheme).empty())
      return fail("no application is registered for " + scheme + ":// links");
  }
  Child child;
  std::string why;
  if (!spawn({opener, link}, false, child, &why)) return fail(why);
  // xdg-open returns once the handler is launched, with a non-zero status
  // when nothing could take the link; a handler that keeps it waiting past
  // the limit has taken it.
  int status = wait_for(child.pid, std::chrono::seconds(3));
  if (status > 0) return fail(opener + " failed with status " + std::to_string(status));
  return true;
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
