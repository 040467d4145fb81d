// The dinosaur lent for a rewarded video: its card, the loan's end (saved,
// on the device clock), its expiry and the yellow nameless assistant that
// the assistants place after the hired ones.
#pragma once

#include <string>

#include "游戏代码/主界面/子系统.h"

namespace eng {
class Control;
class Label;
class Timer;
}  // namespace eng

class 临时恐龙系统 : public 子系统 {
 public:
  explicit 临时恐龙系统(游戏主界面& 屏);
  static constexpr double 临时恐龙时长 = 30 * 60;

  bool _有临时恐龙() const;
  void _刷临时恐龙卡();
  void _点临时恐龙卡();
  void _临时恐龙结果(bool 看完);
  // "剩 m:ss" for the seconds left.
  static std::string 剩余字(double 秒);

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;
    eng::Label* 状态 = nullptr;
  } 部件;

 private:
  eng::Timer* _刷新计时 = nullptr;
};
