/*
 * Generates the floor rows from the vein table. Most curves are powers of 深度, which clamps the
 * floor into 1..100, so they flatten outside that range. _生成楼层 first fills each row's weights and
 * bonuses, then prices travel in a second pass, because _层路费 reads those finished fields through
 * _每轮收益.
 */
#include "游戏代码/规则/楼层表.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "游戏代码/规则/矿石表.h"
#include "游戏代码/规则/金币算术.h"

namespace 楼层表 {
namespace {

using 金币算术::取最近;

int 夹层(int 层) { return std::clamp(层, 1, 总层数); }

int 最近(double 值) { return static_cast<int>(取最近(值)); }

bool 深渊矿(std::string_view 名字) {
  return 名字 == "虫石" || 名字 == "血矿石" || 名字 == "金矿" || 名字 == "黑金石";
}

}  // namespace

double 深度(int 层) { return (夹层(层) - 1) / 99.0; }

double _矿脉形状(int 层, const 矿脉表::矿脉行& 行) {
  if (层 < 行.登场 || 层 >= 行.退场) return 0;
  if (层 >= 行.巅峰) {
    if (行.退场 <= 行.巅峰) return 0;
    return static_cast<double>(行.退场 - 层) / (行.退场 - 行.巅峰);
  }
  if (行.巅峰 - 行.登场 <= 0) return 1;
  return 0.35 + 0.65 * (层 - 行.登场) / (行.巅峰 - 行.登场);
}

矿权重表 _生成权重(int 层, std::span<const 矿脉表::矿脉行> 矿脉, bool 深渊运气) {
  矿权重表 权重;
  for (const 矿脉表::矿脉行& 行 : 矿脉) {
    double v = 行.峰值 * _矿脉形状(层, 行);
    if (深渊运气 && 深渊矿(行.名字)) v *= 1.4;
    // Tested after the 1.4 boost, so a deep ore at 0.3 becomes 0.42 and stays in, with weight 4.
    if (v <= 0.4) continue;
    权重.emplace_back(std::string(行.名字), 最近(v * 10));
  }
  return 权重;
}

double _陨石千分(int 层) { return 0.5 + 59.5 * std::pow(深度(层), 1.5); }

int _余脉千分(int 层) {
  // The two top floors have nothing shallower worth a residue.
  if (层 <= 2) return 0;
  return 最近(150 * std::pow(深度(层), 0.7));
}

// Floor 100 would reach 7; the clamp keeps it at 6.
int _层敲击加成(int 层) { return std::clamp(static_cast<int>(std::floor(深度(层) * 7)), 0, 6); }
int _层金币加成(int 层) { return 最近(40 * std::pow(深度(层), 2.5)); }
int _层石头加成(int 层) { return 最近(6 * std::pow(深度(层), 1.3)); }

std::string_view _矿带名(int 层) {
  return 矿带[static_cast<size_t>(std::clamp((层 - 1) * 10 / 100, 0, 9))].名字;
}

// Blends towards the next band's colour: floor 16 lies halfway between the second and third. The
// last band blends with itself and stays constant.
eng::Color _层深度色(int 层) {
  double 位 = (层 - 1) / 10.0;
  int 带 = std::clamp(static_cast<int>(std::trunc(位)), 0, 9);
  double t = 位 - std::trunc(位);
  const eng::Color& 本 = 矿带[static_cast<size_t>(带)].深度色;
  const eng::Color& 下 = 矿带[static_cast<size_t>(std::min(带 + 1, 9))].深度色;
  return 本.lerp(下, static_cast<float>(t));
}

int _下潜轮数(int 层) { return 2 + 最近(4 * std::pow(深度(层), 1.4)); }
int _预算等级加成(int 层) { return 最近(基准满级加成 * std::pow(深度(层), 0.5)); }

// Rocks on the field times the weighted average coin value. Kinds absent from the ore table count
// in neither sum, so they don't dilute the average.
double _每轮收益(const 楼层行& 行, int 层) {
  if (!行.权重) return 0;
  double W = 0, C = 0;
  for (const auto& [名, 重] : *行.权重) {
    const 矿石表::矿种* 种 = 矿石表::_找矿种(名);
    if (!种) continue;
    W += 重;
    C += 重 * static_cast<double>(种->金币 + 行.金币加成);
  }
  if (W <= 0) return 0;
  return (基准石头数 + 行.石头加成 + _预算等级加成(层)) * C / W;
}

int64_t _层路费(const 楼层行& 行, int 层) {
  return _取整价(_每轮收益(行, 层) * _下潜轮数(层) * (1 + 1.6 * std::pow(深度(层), 1.5)));
}

// Rounds up to two leading digits: 1234 has step 100 and becomes 1300. Infinity must leave before
// the logarithm.
int64_t _取整价(double 值) {
  if (!(值 > 10)) return std::max<int64_t>(金币算术::整数化(std::ceil(值)), 1);
  if (std::isinf(值)) return 金币算术::金币上限;
  int64_t 步 = std::max<int64_t>(取最近(std::pow(10.0, std::floor(std::log10(值)) - 1)), 1);
  double 份 = std::ceil(值 / static_cast<double>(步));
  return 金币算术::整数化(份 * static_cast<double>(步));
}

std::vector<楼层行> _生成楼层(std::span<const 矿脉表::矿脉行> 矿脉, bool 深渊运气) {
  std::vector<楼层行> 表;
  表.reserve(总层数);
  for (int n = 1; n <= 总层数; ++n) {
    楼层行 行;
    行.名字 = std::string(_矿带名(n));
    行.权重 = _生成权重(n, 矿脉, 深渊运气);
    行.稀有率 = {{"陨石", _陨石千分(n)}};
    行.余脉率 = _余脉千分(n);
    行.敲击加成 = _层敲击加成(n);
    行.金币加成 = _层金币加成(n);
    行.石头加成 = _层石头加成(n);
    行.深度色 = _层深度色(n);
    表.push_back(std::move(行));
  }
  // Starts at 2 so that floor 1 keeps its cost of 0.
  for (int n = 2; n <= 总层数; ++n) 表[n - 1].花费 = _层路费(表[n - 1], n);
  return 表;
}

}  // namespace 楼层表
