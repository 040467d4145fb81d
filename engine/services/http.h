// HTTP(S) GET off the main loop, and the date helpers its users need.
//
// get() checks the address and starts a worker; the answer (or the failure,
// or the time-out) comes back later on the main loop through
// eng::MainQueue, and only while the node that asked is still alive, like
// every other continuation. The request sends no headers of ours, verifies TLS
// certificates and host names (there is no switch to turn that off),
// follows no redirects and is bounded by a total time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Node;
}

namespace eng::http {

// Result codes are libcurl's (CURLcode) so logs match its documentation.
constexpr int kOk = 0;
constexpr int kUnsupportedProtocol = 1;
constexpr int kBadAddress = 3;
constexpr int kCouldNotConnect = 7;
constexpr int kTimedOut = 28;
constexpr int kAborted = 42;
constexpr int kTlsFailed = 35;
constexpr int kOutOfMemory = 27;
constexpr int kFailedInit = 2;
constexpr int kBadArgument = 43;

struct Response {
  int result = kOk;                  // transfer result; kOk when an answer arrived
  long status = 0;                   // HTTP status, 0 when none
  std::vector<std::string> headers;  // "Name: value", in order, no line ends
  std::string body;
};
using Completion = std::function<void(const Response&)>;

// Bodies larger than this end the transfer with an error.
constexpr size_t kMaxBody = 8u << 20;

// Starts a GET of an http:// or https:// address for `owner`. Returns kOk
// when the request is on its way (`done` then runs at most once, on the main
// loop: not if the owner is gone by then or the program exits first),
// otherwise an error code at once (kBadAddress, kUnsupportedProtocol,
// kBadArgument for a time-out that is not above 0 or no owner, kFailedInit)
// and `done` never runs.
int get(const Node* owner, std::string_view url, double timeout_seconds, Completion done);

// Trusts only the certificates in this PEM file instead of the system's
// store, for tests that run their own HTTPS server; empty gives the system's
// store back. Verification itself stays on. Requests already started keep
// what they began with.
void set_trusted_certificates(std::string pem_path);

// Short English text for a result code, for logs.
std::string result_text(int code);

// Value of the first header named `name` (case-insensitive), trimmed.
std::optional<std::string> header_value(const std::vector<std::string>& headers,
                                        std::string_view name);

// Unix seconds of a UTC calendar time, like timegm(). Seconds may be 60 (a
// leap second counts as the next minute's first). No range checks beyond
// what keeps the arithmetic defined: months outside 1..12 give nullopt.
std::optional<int64_t> utc_to_unix(int year, int month, int day, int hour, int minute, int second);

// An HTTP Date value (RFC 7231 IMF-fixdate, "Tue, 24 Dec 2024 17:20:00 GMT";
// month names in any case, the weekday and zone not checked). nullopt when
// it is not that shape or a field is out of range (day 1..31, year >= 1970,
// hour 0..23, minute 0..59, second 0..60).
std::optional<int64_t> parse_http_date(std::string_view value);

}  // namespace eng::http
