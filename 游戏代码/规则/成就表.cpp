/*
 * Translates a saved achievement code into its reported id, and proves two achievements from the
 * state: 科技全 needs every listed tech, 天赋满 just one listed talent at 天赋上限.
 */
#include "游戏代码/规则/成就表.h"

#include <algorithm>

#include "游戏代码/主界面/游戏状态.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/科技表.h"

namespace 成就表 {

std::string_view id(std::string_view 代号) {
  for (const 成就& 行 : 表)
    if (行.代号 == 代号) return 行.id;
  return {};
}

bool 科技全(const 游戏状态& s) {
  return std::all_of(std::begin(全科技), std::end(全科技),
                     [&](std::string_view 号) { return 数值::_科(s, 号); });
}

bool 天赋满(const 游戏状态& s) {
  return std::any_of(std::begin(满级天赋), std::end(满级天赋), [&](std::string_view 号) {
    return 数值::_天赋等级(s, 号) >= 科技表::天赋上限;
  });
}

}  // namespace 成就表
