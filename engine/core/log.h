// Plain console lines tagged by area, and warnings. Nothing goes to a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { info, warning, error };

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);
// "[area] text" as the game's lines look.
void tagged(std::string_view area, std::string_view text);

// Tests capture lines instead of printing them; pass nullptr to restore.
using Sink = std::function<void(Level, std::string_view)>;
void set_sink(Sink sink);

// Libraries print lines of their own while they start (ALSA looking for a
// card, Wayland for its runtime folder, Mesa for a driver), which read as
// errors to a player. While a QuietLibraries lives, whatever is written to
// the process's stderr is dropped and only the game's own lines show; with
// set_verbose(true) (the binary's --verbose) nothing is dropped.
void set_verbose(bool on);
bool verbose();
class QuietLibraries {
 public:
  QuietLibraries();
  ~QuietLibraries();
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;

 private:
  bool active_ = false;
};

}  // namespace eng::log
