// The game's entry points that the binary calls at start-up.
#pragma once

namespace eng {
class SceneTree;
}

namespace 游戏 {
// Registers the game's classes with the layout loader.
void 注册();
// The services that live beside the screens for the whole run: the clock
// and the rewarded videos.
void 开服务(eng::SceneTree& 树);
// Before the process ends: waits for the last save to reach the disk.
void 收尾();
}  // namespace 游戏
