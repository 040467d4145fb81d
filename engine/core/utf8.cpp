#include "engine/core/utf8.h"

namespace eng {

namespace {

// Length of the blank starting at s[i] (0 when none).
size_t blank_at(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (s.substr(i, 2) == "\xC2\xA0") return 2;
  if (s.substr(i, 3) == "\xE3\x80\x80") return 3;
  return 0;
}

// Length of the blank ending just before s[end] (0 when none).
size_t blank_before(std::string_view s, size_t end) {
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}})
    if (end >= n && blank_at(s, end - n) == n) return n;
  return 0;
}

}  // namespace

std::string trim_blanks(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to)
    if (size_t n = blank_at(s, from))
      from += n;
    else
      break;
  while (to > from)
    if (size_t n = blank_before(s, to))
      to -= n;
    else
      break;
  return std::string(s.substr(from, to - from));
}

}  // namespace eng
