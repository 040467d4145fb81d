// The alien ship: its card, the run clock, and the ship launched onto the
// rock field every period once bought.
#pragma once

#include <memory>

#include "engine/core/layout.h"
#include "游戏代码/主界面/子系统.h"

class 外星人;
namespace eng {
class Control;
class Timer;
}  // namespace eng

class 外星人系统 : public 子系统 {
 public:
  explicit 外星人系统(游戏主界面& 屏);
  static constexpr int64_t 外星人价格 = 550;
  static constexpr double 外星人首趟延迟 = 3.0;
  static constexpr const char* 外星人场景 = "游戏布局/外星人";

  // The card's tap.
  void _尝试购买外星人();
  // The run clock follows the purchase and the alien_freq level; a running
  // clock keeps its countdown and takes a new period from its next round.
  void _刷新外星人();
  void _on_外星人到时();
  外星人* _放一架外星人();
  // The ship on the field that is not about to be removed, if any.
  外星人* 场上的外星人() const;
  eng::Timer* _外星人计时 = nullptr;

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;  // 外星人
  } 部件;

 private:
  void _买下();
  bool _已购买() const;
  bool _有包();  // the ship layout, read once

  std::shared_ptr<eng::LayoutPackage> _外星人包;
  bool _包读过 = false;
};
