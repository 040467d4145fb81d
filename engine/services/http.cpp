// The address-free helpers of the HTTP service, the same on every platform.
#include "engine/services/http.h"

namespace eng::http {
namespace {

// The result is a view into the caller's characters and must not outlive them. CR and LF are cut
// only at the back.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, so the result does not depend on the locale.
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

std::optional<std::string> header_value(const std::vector<std::string>& headers,
                                        std::string_view name) {
  for (const auto& line : headers) {
    // Splitting at the first colon keeps later ones in the value, such as those in a time of day.
    // Lines without a colon are passed over.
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
  // Rounds down for negative years too: -1 belongs to era -1, where plain division would give 0
  // and a negative year of era.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // March becomes 0 and February 11; December is (12 + 9) % 12 = 9.
  int64_t mp = (month + 9) % 12;
  // The fraction gives the days before the month, counted from 1 March. For 24 December it is (153
  // * 9 + 2) / 5 = 275, plus 23, so 298.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 24 December 2024, era 5 and year 24 give doe 9064, and 730485 + 9064 - 719468 = 20081
  // days.
  int64_t days = era * 146097 + doe - 719468;
  // Day and time are added without checks, so an excess carries over: 30 February 2024 comes out
  // as 1 March.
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
  // "Tue, 24 Dec 2024 17:20:00 GMT" splits into six pieces. The first is never looked at, and
  // whatever follows the time is ignored.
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
  // A missing first colon is passed on as npos, so testing c2 alone covers both colons.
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
