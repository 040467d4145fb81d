// The game's entry points that the binary calls at start-up.
#pragma once

namespace eng {
class SceneTree;
}

namespace 游戏 {
// Registers the game's classes with the layout loader.
void 注册();
// The services that live beside the screens for the whole run: the clock
// (asking its server only when 联网) and the rewarded videos.
void 开服务(eng::SceneTree& 树, bool 联网 = true);
// Offline earnings on for this run, whatever the build's switch.
void 开离线收益();
// Before the process ends: waits for the last save to reach the disk.
void 收尾();
}  // namespace 游戏
