#include "游戏代码/游戏.h"

namespace 游戏 {
void 注册() {}
}  // namespace 游戏
