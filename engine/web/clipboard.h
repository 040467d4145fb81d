// The browser's clipboard (navigator.clipboard, which answers later).
#pragma once

#include "engine/services/clipboard.h"

namespace eng::web {

// The one browser clipboard, for the platform to hand out.
clipboard::Backend* clipboard();

}  // namespace eng::web
