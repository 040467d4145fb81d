// Small UTF-8 helpers for text the player types or a save holds.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Without the blanks around it: ASCII white space, no-break space (U+00A0)
// and the ideographic space (U+3000) a Chinese input method types.
std::string trim_blanks(std::string_view s);

}  // namespace eng
