// The opening lock: while a prize is presented (a chest opening, later a
// mystery reveal) a full-screen blocker on top of the effects layer takes
// every tap, and the bomb drag ignores input. Each lock starts its own
// fallback, which releases only that lock: a fallback left from an earlier
// opening never unlocks a later one.
#pragma once

#include <cstdint>

#include "游戏代码/主界面/子系统.h"

namespace eng {
class Control;
}  // namespace eng

class 开箱锁系统 : public 子系统 {
 public:
  explicit 开箱锁系统(游戏主界面& 屏);
  static constexpr double 开箱锁兜底秒 = 15.0;

  // Locking again while locked restarts the fallback.
  void _上开箱锁();
  void _解上箱锁();
  bool _开箱锁着() const { return _开箱锁着_; }

 private:
  eng::Control* _开箱锁 = nullptr;  // made on first use
  bool _开箱锁着_ = false;
  uint64_t _开箱锁号 = 0;
};
