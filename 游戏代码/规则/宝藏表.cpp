/*
 * Finds treasure rows and grades, adds up the drop chance, and draws a treasure by weight before
 * pricing and grading it. The total and the weighted walk share 可掉, so a roll within the total
 * lands on a row.
 */
#include "游戏代码/规则/宝藏表.h"

#include "游戏代码/规则/按名找.h"

#include <algorithm>

#include "engine/core/random.h"
#include "游戏代码/规则/玩家天赋.h"

namespace 宝藏表 {

const 宝藏* _找宝藏(std::string_view 名字) { return 按名找(表, 名字); }

const 成色* _成色段(std::string_view 名字) {
  if (名字.empty()) return nullptr;
  return 按名找(成色段, 名字);
}

eng::Color _成色颜色(std::string_view 名字) {
  const 成色* 段 = _成色段(名字);
  return 段 ? 段->色 : 未检查色;
}

// Bands run from the highest threshold down, so the first match is the best one: 270 in 金杯's 120
// to 420 sits at 0.5, giving 不错. A range of one price counts as position 0.
const 成色& _宝藏成色(const 宝藏& 行, int64_t 价) {
  const int64_t 低 = 行.下限, 高 = std::max(行.上限, 行.下限);
  double 位置 = 0;
  if (高 > 低)
    位置 = std::clamp(static_cast<double>(价 - 低) / static_cast<double>(高 - 低), 0.0, 1.0);
  for (const 成色& 段 : 成色段)
    if (段.从 <= 位置) return 段;
  return 成色段.back();
}

double _掉率(int 探宝级, double 共鸣倍, double 掉落加成, bool 有藏宝图) {
  return 宝藏掉率 + 玩家天赋::算探宝宝藏(探宝级) * 共鸣倍 + 掉落加成 +
         (有藏宝图 ? 藏宝图加掉率 : 0.0);
}

namespace {
bool 可掉(const 宝藏& 行, int 层) { return 行.楼层 <= 层 && 行.权重 > 0; }
}  // namespace

int64_t _候选总权重(int 层) {
  int64_t 总 = 0;
  for (const 宝藏& 行 : 表)
    if (可掉(行, 层)) 总 += 行.权重;
  return 总;
}

// On floor 2 the weights are 30 and 26: 第几 = 31 passes 金币堆, leaving 1, and picks 金杯.
const 宝藏* _按权重挑(int 层, int64_t 第几) {
  for (const 宝藏& 行 : 表) {
    if (!可掉(行, 层)) continue;
    if (行.权重 >= 第几) return &行;
    第几 -= 行.权重;
  }
  return nullptr;
}

const 宝藏* _抽一件宝藏(int 层, eng::Random& 随机) {
  int64_t 总 = _候选总权重(层);
  if (总 <= 0) return nullptr;
  return _按权重挑(层, 随机.integer(1, 总));
}

鉴定 _掷成色(const 宝藏& 行, eng::Random& 随机) {
  const int64_t 低 = std::max<int64_t>(行.下限, 0), 高 = std::max(行.上限, 低);
  鉴定 出;
  出.价 = 随机.integer(低, 高);
  出.段 = &_宝藏成色(行, 出.价);
  return 出;
}

}  // namespace 宝藏表
