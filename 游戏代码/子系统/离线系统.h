// The calibrated clock's start and offline earnings: at start-up the clock
// is calibrated, and where the build switch is on, a player who was away
// for a minute or more is offered part of what the mine would have earned,
// taken as it is or doubled by a video.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"

#include "游戏代码/界面/离线结算.h"

class 离线系统 : public 子系统 {
 public:
  explicit 离线系统(游戏主界面& 屏);

  static constexpr int64_t 离线上限 = 8 * 3600;
  static constexpr double 离线免费系数 = 0.35;
  static constexpr int 离线折扣起始层 = 10;
  static constexpr double 离线折扣底线 = 0.2;
  static constexpr double 离线折扣曲线 = 2.0;
  static constexpr int64_t 最短离线 = 60;

  // The build switch, or this run's (tests, a development build's option).
  static inline bool _这次开启 = false;
  static bool 开着();

  // The offer's arithmetic, pure: the coins for a rate, a gap (already
  // capped) and a floor; the floor's discount and the note under the offer.
  static int64_t 离线金币(double 每秒, int64_t 秒, int 层);
  static double 层数折扣(int 层);
  static std::string 备注(int 层);

  void _启动时间校准();
  void _算离线收益();
  double _离线层数折扣() const;
  std::string _离线备注() const;
  void _弹离线结算();
  void _离线收下();
  void _离线看广告();
  void _离线广告结果(bool 看完);
  void _关离线窗();
  void _领离线(int 倍);
  离线结算* 窗() const { return _离线窗.get(); }

  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 量好了() override;

 private:
  void _接着算();
  void _广告初始化完了(bool 成功, const std::string& 话);
  eng::Weak<离线结算> _离线窗;
};
