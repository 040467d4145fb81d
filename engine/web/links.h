// Links in the browser build.
#pragma once

#include <string>

namespace eng::web {

// Opens the link in a new tab (or the app it names). False, with the reason,
// when the browser blocked the window: pop-ups are let through only while a
// tap is being handled.
bool open_link(const std::string& url, std::string* error);

}  // namespace eng::web
