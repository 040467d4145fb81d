// The held items (bombs, fruit, chests, keys): counts by catalogue name, the
// two item cards in the drawer with their buy cooldowns, and the list the
// warehouse shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/timer.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/仓库列表.h"
#include "游戏代码/规则/物品表.h"

namespace eng {
class Control;
class Label;
}  // namespace eng

class 道具系统 : public 子系统 {
 public:
  explicit 道具系统(游戏主界面& 屏);
  static constexpr double 道具卡刷新间隔 = 0.5;

  int64_t 数(std::string_view 名字) const;
  void _加道具(std::string_view 名字, int64_t 个 = 1);
  // One fewer; false (and nothing taken) when none is held.
  bool _取一个(std::string_view 名字);

  // --- the item cards ---
  struct 道具卡 {
    size_t 行 = 0;  // row of the catalogue
    eng::Control* 卡 = nullptr;
    eng::Label* 数量 = nullptr;
    eng::Label* 价字 = nullptr;
  };
  bool _道具露面(std::string_view 名字) const;
  // Whole seconds left before the item can be bought again, truncated.
  int64_t _冷却剩(std::string_view 名字) const;
  void _刷新道具卡();
  void _刷新一张道具卡(const 道具卡& 卡);
  void _尝试买道具(const 道具卡& 卡);
  const std::vector<道具卡>& 道具卡们() const { return _道具卡; }

  std::vector<仓库道具> _仓库道具() const;
  // A rebirth empties the inventory; the cooldowns stay.

  // Loaded after the techs: an item held marks the tech of its card owned.
  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _上次存的.同(状态().道具); }
  void 启动() override;

 private:
  std::vector<道具卡> _道具卡;
  eng::Timer* _卡计时 = nullptr;
  上次存的<道具状态> _上次存的;
};
