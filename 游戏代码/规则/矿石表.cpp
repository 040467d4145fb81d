/*
 * Works out which ore kinds turn up on which floors and builds the card for a newly found kind.
 * 新矿提示文字 joins the steps: it looks the kind up, gets its debut floor by scanning the given floors
 * with _本层点到名, and has 新矿详情 write the last line.
 */
#include "游戏代码/规则/矿石表.h"

#include "游戏代码/规则/按名找.h"

#include <algorithm>

namespace 矿石表 {

const 矿种* _找矿种(std::string_view 名字) { return 按名找(表, 名字); }

bool _本层点到名(const 楼层行& 层, std::string_view 名字) {
  if (层.权重)
    for (const auto& [名, 重] : *层.权重)
      if (名 == 名字 && 重 > 0) return true;
  for (const auto& [名, 千分] : 层.稀有率)
    if (名 == 名字 && 千分 > 0) return true;
  return false;
}

int _矿种登场层(std::string_view 名字, std::span<const 楼层行> 楼层表) {
  for (size_t i = 0; i < 楼层表.size(); ++i)
    if (_本层点到名(楼层表[i], 名字)) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<std::string> _浅层矿种(int 层数, std::span<const 楼层行> 楼层表) {
  std::vector<std::string> 名单;
  // A negative depth becomes 0 before the cast, which would otherwise make it a huge size; one
  // past the table stops at its end.
  const size_t 层 = std::min(static_cast<size_t>(std::max(层数, 0)), 楼层表.size());
  for (size_t i = 0; i < 层; ++i) {
    if (!楼层表[i].权重) continue;
    for (const auto& [名, 重] : *楼层表[i].权重) {
      if (重 <= 0) continue;
      const 矿种* 种 = _找矿种(名);
      // A name without a row in the table stays in; only known rare kinds drop out.
      if (种 && 种->稀有) continue;
      if (std::find(名单.begin(), 名单.end(), 名) == 名单.end()) 名单.push_back(名);
    }
  }
  return 名单;
}

std::string 新矿详情(const 矿种& 种, int 登场层) {
  std::string 文字 = "硬度 " + std::to_string(种.硬度) + " · " + std::to_string(种.金币) + " 金币";
  if (登场层 > 0) 文字 += " · 第 " + std::to_string(登场层) + " 层起出现";
  return 文字;
}

std::optional<新矿提示> 新矿提示文字(std::string_view 名字, std::span<const 楼层行> 楼层表) {
  const 矿种* 种 = _找矿种(名字);
  if (!种) return std::nullopt;
  return 新矿提示{std::string(新矿标题), std::string(种->名字),
                  新矿详情(*种, _矿种登场层(名字, 楼层表))};
}

}  // namespace 矿石表
