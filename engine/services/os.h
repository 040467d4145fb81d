// Operating-system services: opening links, and what platform and build
// this is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng::os {

// Hands a link (https://…, or an app link such as a store client's
// "scheme://…") to the system and says truthfully whether something took
// it. On Linux a non-web scheme counts only when xdg-mime names a handler
// for it; the opener runs with an argument vector, never through a shell.
// `error` gets the reason on failure.
// It may take seconds (the handler query, the opener's answer): the frame
// loop uses open_url_async.
bool open_url(std::string_view url, std::string* error = nullptr);

// open_url on a worker thread; `done` runs on the main loop (MainQueue) with
// the outcome and the reason on failure. Builds without threads open at once
// and call `done` before returning: a browser lets a page open a window only
// while a tap is being handled, and there opening is immediate anyway.
using OpenDone = std::function<void(bool ok, std::string error)>;
void open_url_async(std::string url, OpenDone done);

// "Android" on Android builds, "Linux" on Linux, … ; tests can force it.
std::string platform_name();
bool is_android();
void set_platform_override(std::optional<std::string> name);

// True in builds without NDEBUG.
bool is_debug_build();

// The programs open_url() runs on Linux ("xdg-open", "xdg-mime" by default,
// looked up on PATH). Tests point them at stand-ins; empty restores.
void set_url_programs(std::string opener, std::string query);

}  // namespace eng::os
