// Rebirth: the tech-core card, the rebirth window and the new life. A new
// life is one step: the count moves, every subsystem resets its own state
// (the screen's 重开, lasting parts kept) and the one save of that frame
// holds the old life or the new one, never a mix.
#pragma once

#include <cstdint>

#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/异化窗.h"
#include "游戏代码/界面/转生确认窗.h"

namespace eng {
class Control;
}

class 转生系统 : public 子系统 {
 public:
  explicit 转生系统(游戏主界面& 屏);

  static constexpr int64_t 核心价格 = 400000;
  static constexpr int64_t 异化价格 = 500000;
  static constexpr int64_t 苹果价格们[] = {1000, 2500};  // the first and second of a life

  // The core card's tap: buy a core without one, else ask to rebirth. At
  // every count alike: mutation has its own card.
  void _点核心();
  // Opens the window (once); a mutation needs no core.
  void _开转生(bool 异化 = false);
  void _关转生窗();
  转生确认窗* 窗() const { return _转生窗.get(); }
  // Pays, then starts the new life; refuses with a toast and changes
  // nothing without a core (rebirth) or the coins (mutation).
  void _转生();

  // The mutation card (from the first rebirth on, until mutated; only in a
  // build with the mutated land) opens its window; a mutation is the same
  // new life paid with coins, and ends with the explanation window.
  bool 异化卡可见() const;
  void _开异化();
  void _关异化();
  void _弹异化说明();
  异化确认窗* 异化窗() const { return _异化窗.get(); }
  异化说明窗* 说明窗() const { return _异化说明.get(); }

  void 重置(保留 留) override;
  // The count and the mark, read before every section: the floors read them.
  void 先读档(const eng::Json* 存档) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;

  struct {
    eng::Control* 卡 = nullptr;
    eng::Control* 异化卡 = nullptr;
    eng::Control* 苹果卡 = nullptr;
  } 部件;

 private:
  bool _这次异化 = false;
  eng::Weak<转生确认窗> _转生窗;
  eng::Weak<异化确认窗> _异化窗;
  eng::Weak<异化说明窗> _异化说明;
};
