#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "游戏代码/规则/数字格式.h"

namespace {

struct 例 {
  int64_t 值;
  const char* 文字;
};

TEST(数字格式, 短) {
  const 例 表[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1K"},
      {1500, "1.5K"},
      {12345, "12.3K"},
      {123456, "123K"},
      {999999, "1M"},  // 999.999K rounds to 1000K: the next unit
      {2500000, "2.5M"},
      {-2500, "-2.5K"},
      // Exact halves go away from zero; printf would round these to even.
      {1250, "1.3K"},
      {2250, "2.3K"},
      {-1250, "-1.3K"},
      {100500, "101K"},
      {999499, "999K"},
      {999500, "1M"},
      {99950, "100K"},  // tenths round up to 100.0: shown whole
      {1049, "1K"},     // 1.049 → 1.0, the ".0" dropped
      {1'000'000'000'000'000, "1P"},
      {1'000'000'000'000'000'000, "1000P"},  // no unit above P
      {999'999'999'999'999'999, "1000P"},
      {std::numeric_limits<int64_t>::max(), "9223P"},
      {std::numeric_limits<int64_t>::min(), "-9223P"},
  };
  for (const 例& 项 : 表) EXPECT_EQ(数字格式::短(项.值), 项.文字) << 项.值;
}

TEST(数字格式, 三位在比例的边界上) {
  EXPECT_EQ(数字格式::_三位(1000, 1000), "1");
  EXPECT_EQ(数字格式::_三位(99949, 1000), "99.9");
  EXPECT_EQ(数字格式::_三位(std::numeric_limits<uint64_t>::max(), 1), "18446744073709551615");
  // Tenths of a magnitude that does not fit ten times in 64 bits.
  EXPECT_EQ(数字格式::_三位(std::numeric_limits<uint64_t>::max(), 1ull << 60), "16");
}

}  // namespace
