// The game's entry points that the binary calls at start-up.
#pragma once

namespace 游戏 {
// Registers the game's classes with the layout loader.
void 注册();
// Before the process ends: waits for the last save to reach the disk.
void 收尾();
}  // namespace 游戏
