/*
 * Looks items up by name; an unknown name or a feeding time not above 0 yields 默认喂多久.
 */
#include "游戏代码/规则/物品表.h"

#include "游戏代码/规则/按名找.h"

namespace 物品表 {

const 物品* 找(std::string_view 名字) { return 按名找(表, 名字); }

std::string 贴图(std::string_view 名字) {
  return "游戏图片/道具图片/" + std::string(名字) + ".png";
}

double 喂多久(std::string_view 名字) {
  const 物品* 行 = 找(名字);
  return 行 && 行->喂多久 > 0 ? 行->喂多久 : 默认喂多久;
}

}  // namespace 物品表
