#include "engine/web/links.h"

#include <emscripten.h>

namespace eng::web {
namespace {

// Opened with an opener so that a blocked window shows as null, which a
// "noopener" window always is; the link then loses its hold on us.
EM_JS(int, kd_open_link, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank");
  if (!w) return 0;
  try {
    w.opener = null;
  } catch (e) {
  }
  return 1;
});

}  // namespace

bool open_link(const std::string& url, std::string* error) {
  if (kd_open_link(url.c_str())) return true;
  if (error) *error = "the browser blocked the new window";
  return false;
}

}  // namespace eng::web
