/*
 * Maps each game's name to a factory and builds the game for one attempt. Both public functions
 * use the same lookup, so they agree on which names exist.
 */
#include <utility>

#include "engine/core/log.h"
#include "游戏代码/解密/倒水.h"
#include "游戏代码/解密/切蛋挞.h"
#include "游戏代码/解密/小游戏.h"
#include "游戏代码/解密/小羊.h"
#include "游戏代码/解密/打地鼠.h"
#include "游戏代码/解密/掷骰.h"
#include "游戏代码/解密/接星星.h"
#include "游戏代码/解密/校准.h"
#include "游戏代码/解密/梯子.h"
#include "游戏代码/解密/泡泡.h"
#include "游戏代码/解密/猜蘑菇.h"
#include "游戏代码/解密/玩具枪.h"
#include "游戏代码/解密/连点.h"

namespace {

// Needs a constructor taking just the play area, which a game can inherit from 小游戏.
template <class G>
std::unique_ptr<小游戏> 造(解密场地& 场) {
  return std::make_unique<G>(场);
}

// One line per game.
const std::pair<std::string_view, 小游戏工厂> 表[] = {
    {"连点", 造<连点>},     {"打地鼠", 造<打地鼠游戏>}, {"接星星", 造<接星星游戏>},
    {"泡泡", 造<泡泡游戏>}, {"玩具枪", 造<玩具枪游戏>}, {"小羊", 造<小羊游戏>},
    {"掷骰", 造<掷骰>},     {"猜蘑菇", 造<猜蘑菇>},     {"校准", 造<校准>},
    {"倒水", 造<倒水>},     {"切蛋挞", 造<切蛋挞>},     {"梯子", 造<梯子>},
};

const 小游戏工厂* 找(std::string_view 玩法) {
  for (const auto& [名, 工厂] : 表)
    if (工厂 && 名 == 玩法) return &工厂;
  return nullptr;
}

}  // namespace

bool 有小游戏(std::string_view 玩法) { return 找(玩法) != nullptr; }

std::unique_ptr<小游戏> 造小游戏(std::string_view 玩法, 解密场地& 场) {
  const 小游戏工厂* 造 = 找(玩法);
  if (!造) {
    // An empty name falls back silently; only a name that matches nothing is logged.
    if (!玩法.empty()) eng::log::warn("没有这种解密玩法，改玩连点: " + std::string(玩法));
    造 = 找("连点");
  }
  return 造 ? (*造)(场) : nullptr;
}
