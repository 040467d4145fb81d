// The game's entry points that the binary calls at start-up.
#pragma once

namespace 游戏 {
// Registers the game's classes with the layout loader.
void 注册();
}  // namespace 游戏
