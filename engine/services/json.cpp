#include "engine/services/json.h"

#include <cmath>
#include <limits>

namespace eng::json {
namespace {

// Bracket depth outside strings; the parser itself would accept any depth.
bool depth_ok(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  if (!depth_ok(text)) return std::nullopt;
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
