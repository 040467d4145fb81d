// The short text with units in which every amount of coins is shown.
#pragma once

#include <cstdint>
#include <string>

namespace 数字格式 {

// 999, 1K, 1.5K, 12.3K, 123K, 1M ... up to P; no unit above P (10^18 is "1000P").
std::string 短(int64_t 值);

// One step of `短`: 量 / 比例 with three significant digits, halves away from zero.
// Both are magnitudes, so the most negative number needs no special case.
std::string _三位(uint64_t 量, uint64_t 比例);

}  // namespace 数字格式
