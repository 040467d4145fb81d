#include "engine/services/http.h"

#include <curl/curl.h>

#include <atomic>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/main_queue.h"
#include "engine/core/node.h"

namespace eng::http {
namespace {

// Owns the worker threads. At exit it aborts transfers still running and
// joins them, so no worker outlives the queue it posts to.
class Workers {
 public:
  static Workers& instance() {
    static Workers w;
    return w;
  }

  using Job = std::function<void(const std::atomic<bool>& stopping)>;
  bool start(Job job) {
    std::lock_guard lock(mutex_);
    reap_finished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
      std::thread t([this, job = std::move(job), done] {
        job(stopping_);
        done->store(true);
      });
      threads_.push_back({std::move(t), done});
    } catch (const std::system_error&) {
      return false;  // no thread to be had
    }
    return true;
  }

  bool ready() const { return curl_ok_; }

  ~Workers() {
    stopping_.store(true);
    std::list<Worker> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(threads_);
    }
    for (auto& w : all)
      if (w.thread.joinable()) w.thread.join();
    if (curl_ok_) curl_global_cleanup();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  Workers() {
    // The queue must outlive us: constructing it first destroys it last.
    MainQueue::instance();
    curl_ok_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }
  void reap_finished() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::list<Worker> threads_;
  std::atomic<bool> stopping_{false};
  bool curl_ok_ = false;
};

struct Transfer {
  Response response;
  const std::atomic<bool>* stopping = nullptr;
  bool too_big = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > kMaxBody) {
    t->too_big = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();  // a new response (after 1xx) starts over
  } else if (!line.empty()) {
    t->response.headers.push_back(std::move(line));
  }
  return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->stopping->load() ? 1 : 0;
}

// The checks that can fail at once, before any thread starts.
int check_url(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return kOutOfMemory;
  int rc = kOk;
  char* scheme = nullptr;
  if (url.empty() ||
      curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    rc = kBadAddress;
  } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    rc = kBadAddress;
  } else if (std::string_view(scheme) != "http" && std::string_view(scheme) != "https") {
    rc = kUnsupportedProtocol;
  }
  curl_free(scheme);
  curl_url_cleanup(u);
  return rc;
}

Response run(const std::string& url, long timeout_ms, const std::atomic<bool>& stopping) {
  Transfer t;
  t.stopping = &stopping;
  CURL* h = curl_easy_init();
  if (!h) {
    t.response.result = kFailedInit;
    return t.response;
  }
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // required with threads
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

  CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  t.response.result = static_cast<int>(rc);
  t.response.status = status;
  return std::move(t.response);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Digits only, at most 9 of them (so no overflow).
std::optional<int> small_number(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

int get(const Node* owner, std::string_view url_view, double timeout_seconds, Completion done) {
  if (!owner || !(timeout_seconds > 0) || !std::isfinite(timeout_seconds) || !done)
    return kBadArgument;
  std::string url(url_view);
  Workers& workers = Workers::instance();
  if (!workers.ready()) return kFailedInit;
  if (int rc = check_url(url); rc != kOk) return rc;
  long timeout_ms = static_cast<long>(std::ceil(std::min(timeout_seconds, 86400.0) * 1000.0));
  // The worker only carries the anchor; it is read on the main loop alone.
  bool started = workers.start([url = std::move(url), timeout_ms, done = std::move(done),
                                anchor = owner->anchor()](const std::atomic<bool>& stop) mutable {
    Response r = run(url, timeout_ms, stop);
    if (stop.load()) return;  // shutting down: nobody is listening
    MainQueue::instance().post(
        [done = std::move(done), anchor = std::move(anchor), r = std::move(r)] {
          if (anchor->node) done(r);
        });
  });
  return started ? kOk : kFailedInit;
}

std::string result_text(int code) { return curl_easy_strerror(static_cast<CURLcode>(code)); }

std::optional<std::string> header_value(const std::vector<std::string>& headers,
                                        std::string_view name) {
  for (const auto& line : headers) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string_view view(line);
    if (iequals(trim(view.substr(0, colon)), name))
      return std::string(trim(view.substr(colon + 1)));
  }
  return std::nullopt;
}

std::optional<int64_t> utc_to_unix(int year, int month, int day, int hour, int minute, int second) {
  if (month < 1 || month > 12) return std::nullopt;
  // Days from 1970-01-01 in the proleptic Gregorian calendar, counting
  // years from March so the leap day is the last day of the year.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 +
         second;
}

std::optional<int64_t> parse_http_date(std::string_view value) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  auto is_sep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (i < value.size()) {
    while (i < value.size() && is_sep(value[i])) ++i;
    size_t start = i;
    while (i < value.size() && !is_sep(value[i])) ++i;
    if (i > start) pieces.push_back(value.substr(start, i - start));
  }
  if (pieces.size() < 5) return std::nullopt;
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (iequals(pieces[2], kMonths[m])) month = m + 1;
  auto day = small_number(pieces[1]);
  auto year = small_number(pieces[3]);
  std::string_view t = pieces[4];
  auto c1 = t.find(':');
  auto c2 = c1 == std::string_view::npos ? c1 : t.find(':', c1 + 1);
  if (!day || !year || month == 0 || c2 == std::string_view::npos) return std::nullopt;
  auto hh = small_number(t.substr(0, c1));
  auto mm = small_number(t.substr(c1 + 1, c2 - c1 - 1));
  auto ss = small_number(t.substr(c2 + 1));
  if (!hh || !mm || !ss) return std::nullopt;
  if (*day < 1 || *day > 31 || *year < 1970 || *hh > 23 || *mm > 59 || *ss > 60)
    return std::nullopt;
  return utc_to_unix(*year, month, *day, *hh, *mm, *ss);
}

}  // namespace eng::http
