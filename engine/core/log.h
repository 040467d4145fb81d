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

}  // namespace eng::log
