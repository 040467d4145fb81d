/*
 * Looks up junk and its quality, draws a random piece, and prices it from the player's talents,
 * treasures and techs. A draw has two stages, quality by weight and then an even pick among that
 * quality's rows.
 */
#include "游戏代码/规则/杂物表.h"

#include "游戏代码/规则/按名找.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏状态.h"
#include "游戏代码/规则/玩家天赋.h"
#include "游戏代码/规则/金币算术.h"

namespace 杂物表 {

const 杂物行* 找(std::string_view 名字) { return 按名找(表, 名字); }

const 品质行* 找品质(std::string_view 品质名) { return 按名找(品质表, 品质名); }

const 品质行* 杂物品质(std::string_view 名字) {
  const 杂物行* 行 = 找(名字);
  return 行 ? 找品质(行->品质) : nullptr;
}

eng::Color 品质颜色(std::string_view 名字) {
  const 品质行* 品 = 杂物品质(名字);
  return 品 ? 品->色 : 暖白;
}

std::string 贴图(std::string_view 名字) {
  return "游戏图片/杂物图片/" + std::string(名字) + ".png";
}

int64_t 总权重() {
  int64_t 总 = 0;
  for (const 品质行& 行 : 品质表) 总 += std::max(行.权重, 0);
  return 总;
}

// With weights 50, 30, 15 and 5, r = 81 drops to 31, then to 1, and lands on 精良.
const 品质行& 按数取品质(int64_t r) {
  for (const 品质行& 行 : 品质表) {
    int64_t 权 = std::max(行.权重, 0);
    if (权 >= r) return 行;
    r -= 权;
  }
  return 品质表[0];
}

const 品质行& 抽品质() {
  int64_t 总 = 总权重();
  if (总 <= 0) return 品质表[0];
  return 按数取品质(eng::rng().integer(1, 总));
}

// Adding a row to a quality thins out its siblings but leaves other qualities' odds alone: each of
// the two 稀罕 rows has 2.5%.
const 杂物行* 抽一件() {
  const 品质行& 品 = 抽品质();
  std::vector<const 杂物行*> 同品;
  for (const 杂物行& 行 : 表)
    if (行.品质 == 品.名字) 同品.push_back(&行);
  if (同品.empty()) return nullptr;
  return 同品[eng::rng().index(同品.size())];
}

int64_t 单价(const 游戏状态& s, std::string_view 名字) {
  const 杂物行* 行 = 找(名字);
  if (!行) return 0;
  // Talent and treasure bonuses add up first; the appraisal tech then multiplies their sum.
  double 倍 = 1 + 玩家天赋::算回收(数值::_天赋等级(s, "junkprice")) * 数值::_天赋共鸣倍(s) +
              数值::_特殊加成(s, "卖价");
  if (数值::_科(s, "appraise")) 倍 *= 1.25;
  // A product meant to be whole must not lose a coin to binary rounding.
  return std::max<int64_t>(金币算术::取下整(static_cast<double>(行->价) * 倍 + 1e-9), 1);
}

}  // namespace 杂物表
