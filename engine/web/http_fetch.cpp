// GET through the browser's fetch. The browser decides what a page may read:
// a same-origin answer shows every header, another origin only those its
// server exposes (the time service needs `Date` exposed). Redirects are not
// followed, as on the desktop, and the time-out aborts the transfer.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/main_queue.h"
#include "engine/core/node.h"
#include "engine/services/http.h"

namespace eng::http {
namespace {

struct Pending {
  Completion done;
  AnchorRef anchor;
};
std::unordered_map<int, Pending>& pending() {
  static std::unordered_map<int, Pending> p;
  return p;
}
int g_next_id = 1;

// clang-format off
EM_JS(void, kd_fetch_start, (int id, const char* url, int timeout_ms, int max_body), {
  const ctl = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; ctl.abort(); }, timeout_ms);
  const give = (result, status, headers, body) => {
    clearTimeout(timer);
    const hn = lengthBytesUTF8(headers) + 1;
    const hp = _malloc(hn);
    stringToUTF8(headers, hp, hn);
    const bp = _malloc(body.length || 1);
    HEAPU8.set(body, bp);
    _kd_fetch_done(id, result, status, hp, bp, body.length);
  };
  fetch(UTF8ToString(url), {redirect: "manual", signal: ctl.signal, credentials: "omit",
                            cache: "no-store"})
    .then(async (r) => {
      let headers = "";
      r.headers.forEach((v, k) => { headers += k + ": " + v + "\n"; });
      const body = new Uint8Array(await r.arrayBuffer());
      // 23: curl's write error, which the desktop reports for a body too big.
      if (body.length > max_body) give(23, r.status, headers, new Uint8Array(0));
      else give(0, r.status, headers, body);
    })
    .catch(() => give(timedOut ? 28 : 7, 0, "", new Uint8Array(0)));
});
// clang-format on

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The checks that can fail at once, before anything is sent.
int check_url(std::string_view url) {
  if (starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://"))
    return url.find_first_of(" \t\r\n") == std::string_view::npos && url.find("//") + 2 < url.size()
               ? kOk
               : kBadAddress;
  auto colon = url.find(':');
  return colon != std::string_view::npos && colon > 0 ? kUnsupportedProtocol : kBadAddress;
}

}  // namespace

int get(const Node* owner, std::string_view url, double timeout_seconds, Completion done) {
  if (!owner || !(timeout_seconds > 0) || !std::isfinite(timeout_seconds) || !done)
    return kBadArgument;
  if (int rc = check_url(url); rc != kOk) return rc;
  int timeout_ms = static_cast<int>(std::ceil(std::min(timeout_seconds, 86400.0) * 1000.0));
  int id = g_next_id++;
  pending()[id] = Pending{std::move(done), owner->anchor()};
  kd_fetch_start(id, std::string(url).c_str(), timeout_ms, static_cast<int>(kMaxBody));
  return kOk;
}

// The browser decides whom it trusts.
void set_trusted_certificates(std::string) {}

std::string result_text(int code) {
  switch (code) {
    case kOk:
      return "No error";
    case kUnsupportedProtocol:
      return "Unsupported protocol";
    case kBadAddress:
      return "URL using bad/illegal format or missing URL";
    case kCouldNotConnect:
      return "Couldn't connect to server";
    case 23:
      return "Failed writing received data to disk/application";
    case kTimedOut:
      return "Timeout was reached";
    case kBadArgument:
      return "A libcurl function was given a bad argument";
    default:
      return "Unknown error";
  }
}

}  // namespace eng::http

// The page calls this when a transfer ends; the answer waits for the next
// frame, like answers from a desktop worker.
extern "C" EMSCRIPTEN_KEEPALIVE void kd_fetch_done(int id, int result, int status, char* headers,
                                                   char* body, int body_size) {
  using namespace eng::http;
  auto it = pending().find(id);
  Response r;
  r.result = result;
  r.status = status;
  std::string_view h(headers);
  while (!h.empty()) {
    auto nl = h.find('\n');
    std::string_view line = h.substr(0, nl);
    if (!line.empty()) r.headers.emplace_back(line);
    if (nl == std::string_view::npos) break;
    h.remove_prefix(nl + 1);
  }
  r.body.assign(body, static_cast<size_t>(body_size));
  std::free(headers);
  std::free(body);
  if (it == pending().end()) return;
  Pending p = std::move(it->second);
  pending().erase(it);
  eng::MainQueue::instance().post(
      [done = std::move(p.done), anchor = std::move(p.anchor), r = std::move(r)] {
        if (anchor->node) done(r);
      });
}
