/*
 * Answers lookups, counts and bonus sums over the two constant treasure tables and keeps no state
 * of its own: the caller passes in the sets of found and decrypted names. What covers both tables
 * goes through the special rows first. The encyclopedia list and both totals share the filter 算数,
 * so they agree on which rows wait for the mutated land.
 */
#include "游戏代码/规则/特殊宝藏表.h"

#include "游戏代码/规则/按名找.h"

#include <span>

namespace 特殊宝藏表 {

const 特殊宝藏* _找特殊宝藏(std::string_view 名字) {
  if (const 特殊宝藏* 行 = 按名找(表, 名字)) return 行;
  return 按名找(交互宝藏表::表, 名字);
}

bool _是交互宝藏(std::string_view 名字) { return 按名找(交互宝藏表::表, 名字) != nullptr; }

double _特殊加成(const 名字集& 已发现, const 名字集& 解密过, std::string_view 键) {
  double 和 = 0;
  for (const 特殊宝藏& 行 : 表)
    if (行.加成键 == 键 && 已发现.contains(行.名字)) 和 += 行.加成值;
  for (const 特殊宝藏& 行 : 交互宝藏表::表)
    if (行.加成键 == 键 && 解密过.contains(行.名字)) 和 += 行.加成值;
  return 和;
}

std::map<std::string, double, std::less<>> _算特殊加成(const 名字集& 已发现, const 名字集& 解密过) {
  std::map<std::string, double, std::less<>> 出;
  // A key whose sum is 0 gets no entry, so a reader must take a missing key as 0.
  for (std::string_view 键 : 加成键们)
    if (double 和 = _特殊加成(已发现, 解密过, 键); 和 != 0) 出[std::string(键)] = 和;
  return 出;
}

int _数特殊宝藏(const 名字集& 已发现, std::string_view 效果) {
  int n = 0;
  // Bonus rows have an empty effect, so without the first test an empty query would count each one
  // found.
  for (const 特殊宝藏& 行 : 表) n += !效果.empty() && 行.效果 == 效果 && 已发现.contains(行.名字);
  return n;
}

std::map<std::string, std::string, std::less<>> _宝藏贴图表() {
  std::map<std::string, std::string, std::less<>> 出;
  for (const 特殊宝藏& 行 : 表) 出.emplace(行.名字, 行.贴图);
  for (const 特殊宝藏& 行 : 交互宝藏表::表) 出.emplace(行.名字, 行.贴图);
  return 出;
}

namespace {
bool 算数(std::string_view 名字, bool 异化) { return 异化 || !是异化图鉴项(名字); }
}  // namespace

std::vector<图鉴宝藏> _图鉴宝藏项(bool 异化) {
  std::vector<图鉴宝藏> 出;
  for (std::span<const 特殊宝藏> 行们 :
       {std::span<const 特殊宝藏>(表), std::span<const 特殊宝藏>(交互宝藏表::表)})
    for (const 特殊宝藏& 行 : 行们)
      if (算数(行.名字, 异化))
        出.push_back({std::string(行.名字), std::string(行.贴图), std::string(行.说明)});
  return 出;
}

int _已发现特殊数(const 名字集& 已发现, bool 异化) {
  int n = 0;
  for (const 特殊宝藏& 行 : 表) n += 算数(行.名字, 异化) && 已发现.contains(行.名字);
  return n;
}

int _应有特殊数(bool 异化) {
  int n = 0;
  for (const 特殊宝藏& 行 : 表) n += 算数(行.名字, 异化);
  return n;
}

}  // namespace 特殊宝藏表
