#include <utility>

#include "engine/core/log.h"
#include "游戏代码/解密/小游戏.h"
#include "游戏代码/解密/小羊.h"
#include "游戏代码/解密/打地鼠.h"
#include "游戏代码/解密/接星星.h"
#include "游戏代码/解密/泡泡.h"
#include "游戏代码/解密/玩具枪.h"

namespace {

template <class G>
std::unique_ptr<小游戏> 造一个(解密场地& 场) {
  return std::make_unique<G>(场);
}

// One line per game.
const std::pair<std::string_view, 小游戏工厂> 表[] = {
    {"", nullptr},  // 待建: the games arrive with the decryption window
    {"打地鼠", 造一个<打地鼠游戏>},
    {"接星星", 造一个<接星星游戏>},
    {"泡泡", 造一个<泡泡游戏>},
    {"玩具枪", 造一个<玩具枪游戏>},
    {"小羊", 造一个<小羊游戏>},
};

const 小游戏工厂* 找(std::string_view 玩法) {
  for (const auto& [名, 造] : 表)
    if (造 && 名 == 玩法) return &造;
  return nullptr;
}

}  // namespace

bool 有小游戏(std::string_view 玩法) { return 找(玩法) != nullptr; }

std::unique_ptr<小游戏> 造小游戏(std::string_view 玩法, 解密场地& 场) {
  const 小游戏工厂* 造 = 找(玩法);
  if (!造) {
    if (!玩法.empty()) eng::log::warn("没有这种解密玩法，改玩连点: " + std::string(玩法));
    造 = 找("连点");
  }
  return 造 ? (*造)(场) : nullptr;
}
