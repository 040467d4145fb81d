/*
 * Registers ground things in one group and searches it for assistants.
 */
#include "游戏代码/场上/地上可捡.h"

#include "engine/core/tree.h"

void 地上可捡::入组(eng::Node& 自己, int 顺位, bool 路过就捡) {
  _捡顺位 = 顺位;
  _路过就捡 = 路过就捡;
  自己.add_to_group(组);
}

// The strict comparison keeps the earlier member on a tie: orders 3, 1, 1 yield the second.
地上可捡* 地上可捡::先捡(eng::SceneTree& 树) {
  地上可捡* 先 = nullptr;
  for (eng::Node* n : 树.group(组))
    if (auto* g = dynamic_cast<地上可捡*>(n); g && g->可捡() && (!先 || g->_捡顺位 < 先->_捡顺位))
      先 = g;
  return 先;
}

地上可捡* 地上可捡::路过捡(eng::SceneTree& 树, eng::Vec2 心, float 距离) {
  for (eng::Node* n : 树.group(组))
    if (auto* g = dynamic_cast<地上可捡*>(n);
        g && g->_路过就捡 && g->可捡() && g->中心().distance_to(心) <= 距离)
      return g;
  return nullptr;
}
