#include "游戏代码/规则/数字格式.h"

#include <array>
#include <string_view>

namespace 数字格式 {
namespace {

constexpr std::array<std::string_view, 6> 单位{"", "K", "M", "B", "T", "P"};
constexpr int 最高档 = 5;

// Rounded in whole numbers: going through a double and printf would turn
// 1.25K into "1.2K" (ties to even) and misround values near the halves.
uint64_t 四舍五入除(uint64_t 被除数, uint64_t 除数) {
  uint64_t 商 = 被除数 / 除数;
  uint64_t 余 = 被除数 % 除数;
  if (余 >= 除数 - 余) ++商;
  return 商;
}

}  // namespace

std::string _三位(uint64_t 量, uint64_t 比例) {
  if (比例 == 0) return "0";
  if (量 / 比例 >= 100) return std::to_string(四舍五入除(量, 比例));
  // 量 < 100 × 比例 here, so the tenths are below 1000 and only the product needs the width.
  __extension__ using 宽 = unsigned __int128;
  const 宽 十倍 = static_cast<宽>(量) * 10;
  uint64_t 十分 = static_cast<uint64_t>(十倍 / 比例);
  const 宽 余 = 十倍 % 比例;
  if (余 >= 比例 - 余) ++十分;
  std::string 文字 = std::to_string(十分 / 10);
  if (十分 % 10 != 0) 文字 += "." + std::to_string(十分 % 10);
  return 文字;
}

std::string 短(int64_t 值) {
  const bool 负 = 值 < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN defined.
  const uint64_t 量 = 负 ? 0 - static_cast<uint64_t>(值) : static_cast<uint64_t>(值);
  if (量 < 1000) return std::to_string(值);

  int 档 = 0;
  uint64_t 比例 = 1;
  while (档 < 最高档 && 量 >= 比例 * 1000) {
    比例 *= 1000;
    ++档;
  }
  // A whole-number quotient of 1000 or more means rounding reached the next unit.
  if (档 < 最高档 && 四舍五入除(量, 比例) >= 1000) {
    比例 *= 1000;
    ++档;
  }
  std::string 结果 = 负 ? "-" : "";
  结果 += _三位(量, 比例);
  结果 += 单位[档];
  return 结果;
}

}  // namespace 数字格式
