// Junk: the drop from broken rocks once scavenging is learned, the things
// lying on the field (the thrower and its cap, the landing search), picking
// up, the unit price and selling by kind. Cherries, keys, mystery items and
// treasures are thrown through the same node and thrower.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/仓库列表.h"
#include "游戏代码/场上/杂物.h"

namespace eng {
class Control;
}

// How a thing is thrown when it is not plain junk: its own lifetime on
// the ground (0: the layout's), and whether the cap makes room for it as
// it lands (a mystery item joins the list without; it counts from then on).
struct 杂物抛法 {
  double 存活 = 0;
  bool 放时封顶 = true;
};

class 杂物系统 : public 子系统 {
 public:
  explicit 杂物系统(游戏主界面& 屏);
  static constexpr float 落点边距 = 44;
  using 捡起处理 = std::function<void(const std::string& 名字, eng::Vec2 屏幕位置)>;
  using 地上列 = std::vector<eng::Weak<杂物>>;

  int64_t 数(std::string_view 名字) const;

  // Rolled for every broken rock, at its centre on screen.
  void _撒落杂物(eng::Vec2 屏幕位置);
  // Without a colour (or a transparent one) the junk quality colour of the
  // name; without a handler the pick-up goes to _拾起杂物. Null when nothing
  // could be thrown.
  杂物* _抛出杂物(const 地上物行& 行, eng::Vec2 屏幕位置, std::optional<eng::Color> 颜色 = {},
                  捡起处理 捡起时 = {}, 杂物抛法 法 = {});
  // The landing centre on the field: a little below and beside the point,
  // away from what lies there already (this list and the treasures').
  eng::Vec2 _地上落点(eng::Vec2 屏幕位置, eng::Vec2 大小) const;
  // The treasures lying on the field, kept by a later subsystem, which lends
  // the list for every landing to keep clear of them too.
  void 也避开(eng::Node* 主人, const 地上列& 列);
  void _拾起杂物(const std::string& 名字, eng::Vec2 屏幕位置);
  int64_t _杂物单价(std::string_view 名字) const;
  std::vector<仓库杂物> _仓库杂物() const;
  void _on_仓库卖出多件(const std::vector<std::string>& 名字们);
  void _到账卖杂物(int64_t 收入);
  // Everything on the ground expires, lost (a floor change, a rebirth).
  void _收走地上杂物();
  const 地上列& 地上() const { return _杂物类.列; }

  // One kind of thing lying on the field: its layout, what lies there
  // (oldest first).
  struct 地上一类 {
    std::shared_ptr<eng::LayoutPackage> 包;
    bool 没有场景 = false;  // its layout failed once: that kind stops dropping
    地上列 列;
  };
  // A new ground node of that kind on the field, once the gone ones are
  // pruned and the cap is met (the oldest fades out uncollected); null when
  // its layout cannot be made. The caller sets it up and then lists it (its
  // landing spot must not avoid itself). 场景名 and 不掉什么 word the warnings.
  杂物* _放到地上(地上一类& 类, const std::string& 场景, int 上限, const char* 场景名,
                  const char* 不掉什么);
  static void _清掉没了的(地上列& 列);

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _上次存的.同(状态().杂物); }

  struct 部件 {
    eng::Control* 矿场 = nullptr;  // 石头刷新区域
  } 部件;
  // The rock field things are thrown on; null when missing.
  eng::Control* 场地() const { return 部件.矿场; }

 private:
  地上一类 _杂物类;
  eng::Weak<eng::Node> _宝藏主人;
  const 地上列* _宝藏列 = nullptr;  // read only while its owner lives
  上次存的<杂物状态> _上次存的;
};
