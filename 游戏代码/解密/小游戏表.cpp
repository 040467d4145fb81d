#include <utility>

#include "engine/core/log.h"
#include "游戏代码/解密/小游戏.h"
#include "游戏代码/解密/连点.h"

namespace {

// One line per game.
const std::pair<std::string_view, 小游戏工厂> 表[] = {
    {"连点", [](解密场地& 场) { return std::make_unique<连点>(场); }},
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
