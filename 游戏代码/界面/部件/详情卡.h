// 详情卡: the small card beside what was tapped — a picture, a name, a few
// lines and its buttons, the last one "知道了". It pops open, shrinks away when
// closed, and is placed again beside its anchor when its content changes size.
// What it shows is its owner's: the owner adds the lines, sets the height
// (定高) and says where the anchor is.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"

namespace eng {
class Button;
}

class 详情卡 : public eng::Panel {
 public:
  struct 样子 {
    float 宽 = 330;
    float 底透明 = 1;    // the card's fill
    float 影浓 = 0.55f;  // its shadow
    eng::Color 知道字色{1, 0.98f, 0.9f, 1};
  };
  // Where it may go inside its parent: not above 顶, 边距 from the edges,
  // 间距 beside its anchor.
  struct 版位 {
    float 顶 = 0, 边距 = 12, 间距 = 26;
  };
  // When the right of the anchor has no room: the side that hides less of
  // the anchor (a cell), or simply the left (a point).
  enum class 放不下 { 挡得少的一边, 放左边 };
  // The anchor's corners in the parent's coordinates; none: the card is centred.
  struct 锚区 {
    eng::Vec2 左上, 右下;
  };

  详情卡(样子 样, 版位 位, 放不下 规则);

  // "知道了", which closes the card; added after the owner's own children so
  // it comes last.
  eng::Button* 加知道钮();
  eng::Button* 知道钮() const { return _知道钮; }
  std::function<std::optional<锚区>()> 锚;

  void 定高(float 高);  // the width stays, the pivot is the centre
  void 弹出();          // placed, then grows in
  void 收起();          // shrinks and fades, then hides
  void 藏();            // at once
  bool 开着() const { return visible() && !_收中; }
  void 放();

  eng::Signal<> 要收起;  // a close begins (its button or 收起)
  eng::Signal<> 藏了;

 private:
  样子 _样;
  版位 _位;
  放不下 _规则;
  bool _收中 = false;
  eng::Button* _知道钮 = nullptr;
  std::weak_ptr<eng::Tween> _动画;
};
