// The page's clipboard. Writing wants a tap not long before (the browser's
// user activation, which a tap handled in the next frame still has), reading
// wants the player's permission. A write the async clipboard turns down is
// tried once more through a hidden textarea and the old copy command, which
// some phone browsers still take when the async one is refused.
#include "engine/web/clipboard.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/core/main_queue.h"

namespace eng::web {
namespace {

std::unordered_map<int, clipboard::Done>& pending() {
  static std::unordered_map<int, clipboard::Done> p;
  return p;
}
int g_next_id = 1;

// Answers through kd_clipboard_answered: 0 done (with the text read), 1
// refused, 2 failed (with why).
// clang-format off
EM_JS(void, kd_clipboard_write, (int id, const char* text), {
  const t = UTF8ToString(text);
  const answer = (kind, why) => {
    const n = lengthBytesUTF8(why) + 1;
    const p = _malloc(n);
    stringToUTF8(why, p, n);
    _kd_clipboard_answered(id, kind, p);
  };
  const byCommand = (why) => {
    let ok = false;
    const was = document.activeElement;
    try {
      const area = document.createElement("textarea");
      area.value = t;
      area.setAttribute("readonly", "");
      area.style.cssText = "position:fixed;left:-9999px;top:0;opacity:0";
      document.body.appendChild(area);
      area.select();
      area.setSelectionRange(0, t.length);
      ok = document.execCommand("copy");
      document.body.removeChild(area);
    } catch (e) {
      why += "; copy command: " + e;
    }
    if (was && was.focus) was.focus();
    if (ok) answer(0, "");
    else answer(1, why + "; the copy command was refused");
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(t).then(() => answer(0, ""),
                                          (e) => byCommand((e && e.name) + " " + (e && e.message)));
  } else {
    byCommand("no navigator.clipboard");
  }
});

EM_JS(void, kd_clipboard_read, (int id), {
  const answer = (kind, s) => {
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    _kd_clipboard_answered(id, kind, p);
  };
  if (!navigator.clipboard || !navigator.clipboard.readText) {
    answer(1, "this browser lets no page read the clipboard");
    return;
  }
  navigator.clipboard.readText().then((t) => answer(0, t), (e) => {
    const name = (e && e.name) || "";
    const refused = name === "NotAllowedError" || name === "SecurityError";
    answer(refused ? 1 : 2, name + " " + ((e && e.message) || e));
  });
});
// clang-format on

class WebClipboard : public clipboard::Backend {
 public:
  void write(std::string text, clipboard::Done done) override {
    int id = g_next_id++;
    pending()[id] = std::move(done);
    kd_clipboard_write(id, text.c_str());
  }
  void read(clipboard::Done done) override {
    int id = g_next_id++;
    pending()[id] = std::move(done);
    kd_clipboard_read(id);
  }
};

}  // namespace

clipboard::Backend* clipboard() {
  static WebClipboard c;
  return &c;
}

}  // namespace eng::web

// The page's answer to a write or read; the game hears it at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void kd_clipboard_answered(int id, int kind, char* text) {
  std::string s = text ? text : "";
  std::free(text);
  auto it = eng::web::pending().find(id);
  if (it == eng::web::pending().end()) return;
  eng::clipboard::Done done = std::move(it->second);
  eng::web::pending().erase(it);
  eng::clipboard::Outcome o;
  o.ok = kind == 0;
  o.refused = kind == 1;
  (o.ok ? o.text : o.error) = std::move(s);
  eng::MainQueue::instance().post([done = std::move(done), o = std::move(o)] { done(o); });
}
