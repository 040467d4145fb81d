#include "engine/services/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace eng::json {
namespace {

// The index of the quote that closes the string opened at `i` (the end of
// the text when none does).
size_t string_end(std::string_view text, size_t i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i;
  }
  return text.size();
}

// Bracket depth outside strings; the parser itself would accept any depth.
bool depth_ok(std::string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      i = string_end(text, i);
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// Whether a number token is beyond the double range. Only a token whose
// decimal exponent reaches 308 can be, so most are settled by counting.
bool overflows(std::string_view num) {
  size_t i = num[0] == '-' ? 1 : 0;
  int64_t exp10 = -1;  // of the leading digit
  bool seen_digit = false, in_fraction = false;
  for (; i < num.size() && num[i] != 'e' && num[i] != 'E'; ++i) {
    if (num[i] == '.') {
      in_fraction = true;
    } else if (num[i] != '0' || seen_digit) {
      if (!seen_digit) seen_digit = true;
      if (!in_fraction && exp10 < 400) ++exp10;
    } else if (in_fraction) {
      if (exp10 > -400) --exp10;
    }
  }
  if (!seen_digit) return false;  // zero, whatever its exponent
  if (i < num.size()) {
    std::optional<int64_t> e = parse_integer(num.substr(i + 1));
    if (!e) return false;  // not a number: the parser refuses it anyway
    exp10 += std::clamp<int64_t>(*e, -100000, 100000);
  }
  if (exp10 < 308) return false;
  if (exp10 > 308) return true;
  // strtod, not from_chars: the browser build's libc++ has no floating-point
  // from_chars. At this exponent only an overflow is out of range, and it
  // gives an infinity.
  const std::string digits(num);
  return std::isinf(std::strtod(digits.c_str(), nullptr));
}

// JSON's grammar bounds no number, a double does: a number beyond its range
// (1e400, an integer of 400 digits) would make the parser refuse the whole
// text. It reads as the largest double of its sign instead, so each reader
// clamps or drops it by its own rule. `text` itself when there is none.
std::string_view tame_overflow(std::string_view text, std::string& copy) {
  size_t kept = 0;  // of `text`, already in `copy`
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      i = string_end(text, i);
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    size_t end = i + 1;
    while (end < text.size() && is_number_char(text[end])) ++end;
    std::string_view num = text.substr(i, end - i);
    if (overflows(num)) {
      copy.append(text.substr(kept, i - kept));
      copy.append(num[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308");
      kept = end;
    }
    i = end - 1;
  }
  if (kept == 0) return text;
  copy.append(text.substr(kept));
  return copy;
}

}  // namespace

std::optional<Json> parse(std::string_view text_in) {
  if (!depth_ok(text_in)) return std::nullopt;
  std::string tamed;
  std::string_view text = tame_overflow(text_in, tamed);
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                       /*ignore_comments=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

const Json* find(const Json& v, std::string_view key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
const Json* find(const Json* v, std::string_view key) { return v ? find(*v, key) : nullptr; }

bool is_object(const Json* v) { return v && v->is_object(); }
bool is_array(const Json* v) { return v && v->is_array(); }
bool is_bool(const Json* v) { return v && v->is_boolean(); }
bool is_number(const Json* v) { return v && v->is_number(); }
bool is_text(const Json* v) { return v && v->is_string(); }

bool is_integer_numeral(std::string_view s) {
  size_t i = 0;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) i = 1;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::optional<int64_t> parse_integer(std::string_view s) {
  if (!is_integer_numeral(s)) return std::nullopt;
  bool negative = s[0] == '-';
  size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  // Accumulate toward the sign so that INT64_MIN is reachable.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = s[i] - '0';
    if (negative) {
      if (v < (kMin + d) / 10) return kMin;
      v = v * 10 - d;
    } else {
      if (v > (kMax - d) / 10) return kMax;
      v = v * 10 + d;
    }
  }
  return v;
}

int64_t saturating_int64(double d) {
  if (std::isnan(d)) return 0;
  // 2^63 is exact as a double; every double below it truncates into range.
  constexpr double kLimit = 9223372036854775808.0;
  if (d >= kLimit) return std::numeric_limits<int64_t>::max();
  if (d < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);  // truncates toward zero
}

int64_t truncate_number(const Json* v, int64_t fallback) {
  if (!v) return fallback;
  if (v->is_number_unsigned()) {
    uint64_t u = v->get<uint64_t>();
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return u > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
  }
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) return saturating_int64(v->get<double>());
  return fallback;
}

int64_t to_integer(const Json* v, int64_t fallback) {
  if (!v) return fallback;
  if (v->is_number()) return truncate_number(v, fallback);
  if (v->is_string()) return parse_integer(v->get_ref<const std::string&>()).value_or(fallback);
  return fallback;
}

double to_real(const Json* v, double fallback) {
  if (!v || !v->is_number()) return fallback;
  return v->get<double>();
}

bool to_bool(const Json* v, bool fallback) {
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string to_text(const Json* v, std::string_view fallback) {
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(fallback);
}

std::string dump(const Json& v) {
  return v.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace eng::json
