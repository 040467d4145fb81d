/*
 * Queues one tween step per table row, so row order decides what follows or overlaps what.
 */
#include "游戏代码/主界面/关键帧.h"

#include "engine/core/math.h"

void 播放关键帧(eng::Tween& t, eng::Node* 节点, std::span<const 关键帧> 表,
                std::span<const double> 基准) {
  for (const 关键帧& k : 表) {
    // An index past the end falls back to 0, making the value absolute.
    double 基 = k.基准 > 0 && static_cast<size_t>(k.基准) < 基准.size() ? 基准[k.基准] : 0;
    // Scale and rotation ignore the base; otherwise base 100 with x -20 ends at 80.
    eng::Value 到 = k.属性 == eng::Prop::scale      ? eng::Value(k.值)
                    : k.属性 == eng::Prop::rotation ? eng::Value(eng::deg_to_rad(k.值.x))
                                                    : eng::Value(基 + k.值.x);
    eng::Tween& 段 = k.同时 ? t.parallel() : t;
    auto& 步 = 段.tween_property(节点, k.属性, 到, k.时长);
    步.set_trans(k.过渡).set_ease(k.缓动);
    if (k.延迟 > 0) 步.set_delay(k.延迟);
  }
}
