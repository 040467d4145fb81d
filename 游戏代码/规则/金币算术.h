// Coin amounts stay within ±(2^53 − 1): every one is exact as a double and in
// the save, and no product of rebirth multipliers can overflow 64 bits.
// Conversions and sums saturate at the bounds; NaN counts as no coins.
#pragma once

#include <cmath>
#include <cstdint>

namespace 金币算术 {

inline constexpr int64_t 金币上限 = (int64_t{1} << 53) - 1;
// Debts are never kept, but differences of two amounts must fit as well.
inline constexpr int64_t 金币下限 = -金币上限;

constexpr int64_t 夹住(int64_t 值) {
  return 值 > 金币上限 ? 金币上限 : (值 < 金币下限 ? 金币下限 : 值);
}

// Real to coins for a value already rounded to a whole number (or ±inf, NaN).
inline int64_t 整数化(double 整值) {
  if (std::isnan(整值)) return 0;
  if (整值 >= static_cast<double>(金币上限)) return 金币上限;
  if (整值 <= static_cast<double>(金币下限)) return 金币下限;
  return static_cast<int64_t>(整值);
}

inline int64_t 取下整(double 值) { return 整数化(std::floor(值)); }
// Halves away from zero.
inline int64_t 取最近(double 值) { return 整数化(std::round(值)); }
inline int64_t 取截断(double 值) { return 整数化(std::trunc(值)); }

constexpr int64_t 相加(int64_t 甲, int64_t 乙) {
  // Both inside the bounds first, so the sum itself cannot overflow.
  return 夹住(夹住(甲) + 夹住(乙));
}

constexpr int64_t 相减(int64_t 甲, int64_t 乙) { return 夹住(夹住(甲) - 夹住(乙)); }

constexpr int64_t 相乘(int64_t 甲, int64_t 乙) {
  int64_t 积 = 0;
  甲 = 夹住(甲);
  乙 = 夹住(乙);
  if (__builtin_mul_overflow(甲, 乙, &积)) return (甲 < 0) != (乙 < 0) ? 金币下限 : 金币上限;
  return 夹住(积);
}

}  // namespace 金币算术
