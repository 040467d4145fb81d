#include "engine/core/log.h"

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
void emit(Level level, std::string_view line) {
  std::lock_guard guard(lock());
  if (sink()) {
    sink()(level, line);
    return;
  }
  FILE* out = level == Level::info ? stdout : stderr;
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

}  // namespace eng::log
