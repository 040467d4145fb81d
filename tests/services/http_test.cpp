/*
 * Checks the HTTP client over real loopback sockets, so no outside host is needed, and the helpers
 * that turn dates into Unix seconds. A request is started with an owner node, and its answer comes
 * back as a job on the main queue, so a test must drain that queue for the completion to run. The
 * small server handles connections one after another on its own thread and records each request
 * under a mutex for the test to inspect. The date tests need neither the server nor the queue.
 */
#include "engine/services/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/core/node.h"

namespace {
namespace http = eng::http;

// A tiny HTTP/1.1 server on 127.0.0.1 with canned answers by path:
//   /date    200, Date header, body "ok"
//   /304     304 with Date
//   /404     404
//   /move    302 to /date (must not be followed)
//   /hang    reads the request and never answers
class LocalServer {
 public:
  LocalServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel runs do not collide; the choice is read
    // back below.
    a.sin_port = 0;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts last, when the socket is listening and the port is known. A client that
    // connects at once simply waits in the backlog.
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalServer() {
    ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
    // The thread must have ended before the sockets are closed. It uses fd_ and adds to held_
    // without a lock, and a descriptor number closed too early could be reused under it.
    thread_.join();
    ::close(fd_);
    for (int c : held_) ::close(c);
  }
  std::string url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string last_request() {
    // The server's thread writes this string, so it is copied under the lock and the caller gets
    // its own copy.
    std::lock_guard lock(mutex_);
    return last_request_;
  }

 private:
  void serve() {
    for (;;) {
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      // A failing accept is the only way out of the loop, and the destructor's shutdown brings it
      // about.
      if (c < 0) return;
      std::string req;
      char buf[1024];
      // A request may arrive in several pieces, so reading goes on until the blank line that ends
      // the headers. A GET has no body after it.
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
      {
        std::lock_guard lock(mutex_);
        // Stored before the answer goes out, so once a fetch has its reply, last_request() already
        // returns the request that caused it.
        last_request_ = req;
      }
      // Takes the text between the first two spaces. In "GET /date HTTP/1.1" the path starts at
      // index 4 and the next space is at 9, so 5 characters are kept.
      std::string path = req.substr(4, req.find(' ', 4) - 4);
      if (path == "/hang") {
        // Keeping the socket open matters: a close would end the request at once, and the client's
        // own time-out would not be tested.
        held_.push_back(c);  // closed when the server goes
        continue;
      }
      std::string out;
      const char* date = "Date: Tue, 24 Dec 2024 17:20:00 GMT\r\n";
      if (path == "/date")
        out = std::string("HTTP/1.1 200 OK\r\n") + date + "Content-Length: 2\r\n\r\nok";
      else if (path == "/304")
        out = std::string("HTTP/1.1 304 Not Modified\r\n") + date + "\r\n";
      else if (path == "/move")
        out = "HTTP/1.1 302 Found\r\nLocation: /date\r\nContent-Length: 0\r\n\r\n";
      else
        out = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope";
      ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<int> held_;
  std::mutex mutex_;
  std::string last_request_;
};

// Starts a GET and runs the main queue until its completion has run. The
// wait is on real I/O; curl's own time-out bounds it.
http::Response fetch(const std::string& url, double timeout = 5.0) {
  http::Response got;
  bool done = false;
  // The owner has to live until the loop below ends. The answer to a dead owner is dropped, so
  // done would never be set.
  eng::Node owner;
  int rc = http::get(&owner, url, timeout, [&](const http::Response& r) {
    got = r;
    done = true;
  });
  EXPECT_EQ(rc, http::kOk);
  // A request refused at the start never completes, so waiting for it would loop for ever.
  if (rc != http::kOk) return got;
  while (!done) {
    // A zero means that no job has run yet, so the thread gives up its turn before asking again.
    if (eng::MainQueue::instance().drain() == 0) std::this_thread::yield();
  }
  return got;
}

TEST(Http, OkWithDateHeaderAndBody) {
  LocalServer server;
  auto r = fetch(server.url("/date"));
  EXPECT_EQ(r.result, http::kOk);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok");
  // Header names are matched without regard to case: both spellings find the server's "Date".
  EXPECT_EQ(http::header_value(r.headers, "date"), "Tue, 24 Dec 2024 17:20:00 GMT");
  EXPECT_EQ(http::header_value(r.headers, "DATE"), "Tue, 24 Dec 2024 17:20:00 GMT");
  ASSERT_FALSE(r.headers.empty());
  // The list starts with the first real header. The status line is not in it, and the line end has
  // been cut off.
  EXPECT_EQ(r.headers[0], "Date: Tue, 24 Dec 2024 17:20:00 GMT");
  // The request is a bare GET: only what HTTP/1.1 itself needs.
  std::string req = server.last_request();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(req.rfind("GET /date HTTP/1.1\r\n", 0), 0u) << req;
  EXPECT_EQ(req.find("User-Agent"), std::string::npos) << req;
  EXPECT_EQ(req.find("Cookie"), std::string::npos) << req;
}

TEST(Http, StatusesAreReportedNotFollowed) {
  LocalServer server;
  struct Case {
    const char* path;
    long status;
  } cases[] = {{"/304", 304}, {"/404", 404}, {"/move", 302}};
  // The result says whether an exchange took place and the status says what the server answered,
  // so a 404 still comes with kOk.
  for (const auto& c : cases) {
    auto r = fetch(server.url(c.path));
    EXPECT_EQ(r.result, http::kOk) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
  }
  // The redirect is the last case, so a client that followed it would have left a request for
  // /date here.
  EXPECT_EQ(server.last_request().rfind("GET /move ", 0), 0u);  // no second request
}

TEST(Http, NoAnswerEndsWithTheTimeOut) {
  LocalServer server;
  // The short limit keeps the test quick. A status of 0 below means that no answer was received.
  auto r = fetch(server.url("/hang"), 0.3);
  EXPECT_EQ(r.result, http::kTimedOut) << http::result_text(r.result);
  EXPECT_EQ(r.status, 0);
}

TEST(Http, RefusedConnection) {
  // A port that was just free and has no listener.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The port has to be read while the socket is still open; after the close there is nothing left
  // to ask.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  auto r = fetch("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/");
  EXPECT_EQ(r.result, http::kCouldNotConnect) << http::result_text(r.result);
  EXPECT_EQ(r.status, 0);
}

TEST(Http, ImmediateFailuresReturnACodeAndNeverComplete) {
  eng::Node owner;
  struct Case {
    const char* url;
    double timeout;
    int want;
    // The owner is set per row because the last row checks that a request without one is refused.
    const eng::Node* owner;
  } cases[] = {
      {"", 5, http::kBadAddress, &owner},
      {"not a url", 5, http::kBadAddress, &owner},
      {"ftp://127.0.0.1/x", 5, http::kUnsupportedProtocol, &owner},
      {"file:///etc/passwd", 5, http::kUnsupportedProtocol, &owner},
      {"ozvik://openforumdetail?forumId=1", 5, http::kUnsupportedProtocol, &owner},
      {"http://127.0.0.1/", 0, http::kBadArgument, &owner},
      {"http://127.0.0.1/", -1, http::kBadArgument, &owner},
      {"http://127.0.0.1/", 5, http::kBadArgument, nullptr},  // every answer needs an owner
  };
  bool called = false;
  for (const auto& c : cases)
    EXPECT_EQ(http::get(c.owner, c.url, c.timeout, [&](const http::Response&) { called = true; }),
              c.want)
        << c.url;
  // A completion would arrive through the queue, so the flag proves nothing until the queue has
  // been drained.
  eng::MainQueue::instance().drain();
  EXPECT_FALSE(called);
}

// The answer reaches the main loop after its owner died: it is dropped there.
TEST(Http, AnAnswerWhoseOwnerDiedIsDropped) {
  LocalServer server;
  // Held by pointer so that the test can end its life while the request is under way.
  auto owner = std::make_unique<eng::Node>();
  bool called = false;
  ASSERT_EQ(http::get(owner.get(), server.url("/date"), 5.0,
                      [&](const http::Response&) { called = true; }),
            http::kOk);
  // The completion can run only inside a drain on this thread. With the owner destroyed before the
  // first drain, the order is certain however fast the server answers.
  owner.reset();
  // Nothing else posts here, so the first job to run is the answer.
  while (eng::MainQueue::instance().drain() == 0) std::this_thread::yield();
  EXPECT_FALSE(called);
}

TEST(Http, UtcCalendarToUnixSeconds) {
  // The leap day row traced: 30 years from 1970 make 10957 days, seven of them leap days, and 59
  // more reach 29 February. That gives 11016 days, and 11016 x 86400 = 951782400.
  struct Case {
    int y, mo, d, h, mi, s;
    int64_t want;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {2024, 12, 24, 17, 20, 0, 1735060800},
      {2024, 12, 24, 17, 20, 60, 1735060860},  // second 60
      {2000, 2, 29, 0, 0, 0, 951782400},       // leap day
      {2100, 3, 1, 0, 0, 0, 4107542400},       // 2100 is not a leap year
      {1969, 12, 31, 23, 59, 59, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(http::utc_to_unix(c.y, c.mo, c.d, c.h, c.mi, c.s), c.want) << c.y << "-" << c.mo;
  // Months 0 and 13 lie just outside the valid range on either side and are refused.
  EXPECT_FALSE(http::utc_to_unix(2024, 13, 1, 0, 0, 0));
  EXPECT_FALSE(http::utc_to_unix(2024, 0, 1, 0, 0, 0));
}

TEST(Http, DateHeaderValues) {
  // The parser is lenient about letter case, the space after the comma and a missing zone, but
  // strict about ranges. Second 60 passes as a leap second and 61 does not. Years before 1970 are
  // refused here although utc_to_unix accepts them. The optional keeps the valid answer 0 apart
  // from a refusal.
  struct Case {
    const char* text;
    std::optional<int64_t> want;
  } cases[] = {
      {"Tue, 24 Dec 2024 17:20:00 GMT", 1735060800},
      {"Tue, 24 DEC 2024 17:20:00 GMT", 1735060800},
      {"tue,24 dec 2024 17:20:60 gmt", 1735060860},
      {"Tue, 24 Dec 2024 17:20:00", 1735060800},  // zone missing
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Tue, 24 Dez 2024 17:20:00 GMT", std::nullopt},
      {"Tue, 24 Dec 1969 17:20:00 GMT", std::nullopt},
      {"Tue, 24 Dec 2024 24:00:00 GMT", std::nullopt},
      {"Tue, 24 Dec 2024 23:60:00 GMT", std::nullopt},
      {"Tue, 24 Dec 2024 23:00:61 GMT", std::nullopt},
      {"Tue, 24 Dec 2024 17:20 GMT", std::nullopt},
      {"Tue, 00 Dec 2024 17:20:00 GMT", std::nullopt},
      {"Tue, 24 Dec 2024", std::nullopt},
      {"", std::nullopt},
      {"Tue, 24 Dec 99999999999 17:20:00 GMT", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(http::parse_http_date(c.text), c.want) << c.text;
}

}  // namespace
