#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
Sink& sink() {
  static Sink s;
  return s;
}
void emit(Level level, std::string_view line) {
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
void set_sink(Sink s) { sink() = std::move(s); }

}  // namespace eng::log
