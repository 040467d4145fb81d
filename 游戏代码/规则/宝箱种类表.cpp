#include "游戏代码/规则/宝箱种类表.h"

#include "游戏代码/规则/按名找.h"

namespace 宝箱种类表 {

const 宝箱种类* 找(std::string_view 箱名) { return 按名找(表, 箱名); }

const 宝箱种类* 按钥匙找(std::string_view 钥匙名) {
  for (const 宝箱种类& 种 : 表)
    if (种.钥匙 == 钥匙名) return &种;
  return nullptr;
}

std::string_view 配对钥匙名(std::string_view 箱名) {
  const 宝箱种类* 种 = 找(箱名);
  return 种 ? 种->钥匙 : std::string_view{};
}

namespace {
// A prize found once is found for good: its kind is over in every later life.
bool 还在这层之下(const 宝箱种类& 种, const 情形& 况) {
  return !况.宝贝已发现 && (!种.要异化 || 况.已异化) && 况.层数 >= 种.层;
}
}  // namespace

bool 箱能掉(const 宝箱种类& 种, const 情形& 况) {
  return 还在这层之下(种, 况) && !况.开过 && 况.持有箱 <= 0 && !况.地上有;
}

bool 钥匙能掉(const 宝箱种类& 种, const 情形& 况) {
  return 还在这层之下(种, 况) && !况.钥匙掉过 && !况.开过;
}

保底 算保底(const 宝箱种类& 种, const 情形& 况) {
  if (况.宝贝已发现) return 保底::不管;
  if (种.首次保底 <= 0 || 况.保底定过 || 况.层数 < 种.首次保底) return 保底::不管;
  if (况.开过 || 况.持有箱 > 0 || 况.地上有) return 保底::定了不发;
  return 保底::发一只;
}

}  // namespace 宝箱种类表
