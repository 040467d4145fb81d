// GET through libcurl, one worker thread per transfer.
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
  // Built on the first get() and destroyed at program exit, where the destructor ends and joins
  // the workers.
  static Workers& instance() {
    static Workers w;
    return w;
  }

  using Job = std::function<void(const std::atomic<bool>& stopping)>;
  // Returns false only when the system can't create a thread; the job is then dropped without
  // having run.
  bool start(Job job) {
    std::lock_guard lock(mutex_);
    // Finished threads are joined here, on the next start, so the list doesn't grow with every
    // transfer.
    reap_finished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
      std::thread t([this, job = std::move(job), done] {
        job(stopping_);
        // Must stay the last step: once it is true, reap_finished joins this thread while holding
        // the mutex, and that join has to be short.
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
    // Raised before the joins, so on_progress aborts running transfers instead of the exit waiting
    // for their timeouts.
    stopping_.store(true);
    std::list<Worker> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(threads_);
    }
    for (auto& w : all)
      if (w.thread.joinable()) w.thread.join();
    // Only after the joins, because libcurl's global state must not go while a transfer still uses
    // it.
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
  // Goes from false to true once and is never reset; workers read it without the mutex, hence
  // atomic.
  std::atomic<bool> stopping_{false};
  bool curl_ok_ = false;
};

std::mutex g_trust_mutex;
std::string g_trust_file;  // empty: the system's store

std::string trust_file() {
  std::lock_guard lock(g_trust_mutex);
  return g_trust_file;
}

// Lives on run()'s stack and reaches the three curl callbacks as their user pointer. They run
// inside curl_easy_perform on the same thread, so the response needs no lock.
struct Transfer {
  Response response;
  const std::atomic<bool>* stopping = nullptr;
  bool too_big = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body of exactly kMaxBody bytes still passes; the block that would exceed it is refused
  // whole.
  if (t->response.body.size() + n > kMaxBody) {
    t->too_big = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

// Called once per header line. Line endings are trimmed, and the blank line that ends a header
// block is not stored.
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

// A non-zero return makes curl abort the transfer.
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

// Blocks the calling worker until the transfer ends, fails, times out or is aborted through
// `stopping`.
Response run(const std::string& url, long timeout_ms, const std::string& trust,
             const std::atomic<bool>& stopping) {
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
  // Limits the whole transfer, connecting included.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout_ms);
  // A redirect is handed back as the response, with its 3xx status and headers.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!trust.empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, trust.c_str());
    // Clears the default certificate directory, so it isn't consulted beside the given file.
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  // Curl leaves progress calls off by default; without this on_progress would never run and exit
  // could not cut a transfer short.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

  CURLcode rc = curl_easy_perform(h);
  // Stays 0 when no response arrived.
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  // The curl code is passed on as a plain number, which result_text can turn back into words.
  t.response.result = static_cast<int>(rc);
  t.response.status = status;
  return std::move(t.response);
}

}  // namespace

// Anything but kOk means that nothing was started and `done` will never be called.
int get(const Node* owner, std::string_view url_view, double timeout_seconds, Completion done) {
  // Written as !(x > 0) so that NaN is refused as well as zero and negatives.
  if (!owner || !(timeout_seconds > 0) || !std::isfinite(timeout_seconds) || !done)
    return kBadArgument;
  std::string url(url_view);
  Workers& workers = Workers::instance();
  if (!workers.ready()) return kFailedInit;
  if (int rc = check_url(url); rc != kOk) return rc;
  // Rounds up because curl takes 0 as no timeout: 0.0004 s becomes 1 ms. The cap of one day,
  // 86,400,000 ms, also fits a 32-bit long.
  long timeout_ms = static_cast<long>(std::ceil(std::min(timeout_seconds, 86400.0) * 1000.0));
  // The worker only carries the anchor; it is read on the main loop alone.
  bool started =
      workers.start([url = std::move(url), timeout_ms, trust = trust_file(), done = std::move(done),
                     anchor = owner->anchor()](const std::atomic<bool>& stop) mutable {
        Response r = run(url, timeout_ms, trust, stop);
        if (stop.load()) return;  // shutting down: nobody is listening
        MainQueue::instance().post(
            [done = std::move(done), anchor = std::move(anchor), r = std::move(r)] {
              if (anchor->node) done(r);
            });
      });
  return started ? kOk : kFailedInit;
}

// Applies to later get() calls; each one copies the path when it starts, so running transfers keep
// theirs.
void set_trusted_certificates(std::string pem_path) {
  std::lock_guard lock(g_trust_mutex);
  g_trust_file = std::move(pem_path);
}

std::string result_text(int code) { return curl_easy_strerror(static_cast<CURLcode>(code)); }

}  // namespace eng::http
