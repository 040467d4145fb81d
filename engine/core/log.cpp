#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace eng::log {
namespace {
Sink& sink() {
  static Sink s;
  return s;
}
// Workers log too (the save writer, the loader): one line at a time, so a
// sink need not be thread-safe. Recursive: a sink may log.
std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}
bool g_verbose = false;
int g_quiet_depth = 0;
// The terminal's stderr while libraries are kept quiet: the game's lines go there.
FILE* g_terminal = nullptr;

void emit(Level level, std::string_view line) {
  std::lock_guard guard(lock());
  if (sink()) {
    sink()(level, line);
    return;
  }
  FILE* out = level == Level::info ? stdout : g_terminal ? g_terminal : stderr;
  const char* prefix = level == Level::info      ? ""
                       : level == Level::warning ? "WARNING: "
                                                 : "ERROR: ";
  std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  std::fflush(out);
}
}  // namespace

void info(std::string_view line) { emit(Level::info, line); }
void warn(std::string_view line) { emit(Level::warning, line); }
void error(std::string_view line) { emit(Level::error, line); }
void tagged(std::string_view area, std::string_view text) {
  std::string s;
  s.reserve(area.size() + text.size() + 3);
  s += '[';
  s += area;
  s += "] ";
  s += text;
  emit(Level::info, s);
}
void set_sink(Sink s) {
  std::lock_guard guard(lock());
  sink() = std::move(s);
}

void set_verbose(bool on) {
  std::lock_guard guard(lock());
  g_verbose = on;
}
bool verbose() {
  std::lock_guard guard(lock());
  return g_verbose;
}

QuietLibraries::QuietLibraries() {
  std::lock_guard guard(lock());
  if (g_verbose) return;
  if (g_quiet_depth > 0) {
    ++g_quiet_depth;
    active_ = true;
    return;
  }
  // Anything that fails here leaves stderr as it was: noise beats silence.
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  FILE* terminal = saved >= 0 ? ::fdopen(saved, "w") : nullptr;
  std::fflush(stderr);
  if (null < 0 || !terminal || ::dup2(null, STDERR_FILENO) < 0) {
    if (terminal)
      std::fclose(terminal);
    else if (saved >= 0)
      ::close(saved);
    if (null >= 0) ::close(null);
    return;
  }
  ::close(null);
  g_terminal = terminal;
  g_quiet_depth = 1;
  active_ = true;
}

QuietLibraries::~QuietLibraries() {
  if (!active_) return;
  std::lock_guard guard(lock());
  if (--g_quiet_depth > 0) return;
  std::fflush(stderr);
  std::fflush(g_terminal);
  ::dup2(::fileno(g_terminal), STDERR_FILENO);
  std::fclose(g_terminal);
  g_terminal = nullptr;
}

}  // namespace eng::log
