// One floor of the mine as the rules read it. Plain data: the floor table is
// generated elsewhere from the vein tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

// Name → value in a fixed order: the weighted picks walk them in that order.
using 矿权重表 = std::vector<std::pair<std::string, int>>;
using 稀有千分表 = std::vector<std::pair<std::string, double>>;

struct 楼层行 {
  std::string 名字;  // the belt's name
  int64_t 花费 = 0;  // travel cost from the floor above
  // Absent: the ore table's own fallback weights apply. Present but summing to
  // 0: only the first kind turns up.
  std::optional<矿权重表> 权重;
  稀有千分表 稀有率;  // per-mille per rock
  int 余脉率 = 0;     // residual-vein per-mille per rock
  int 敲击加成 = 0;
  int 金币加成 = 0;
  int 石头加成 = 0;
  eng::Color 深度色;
  bool operator==(const 楼层行&) const = default;
};
