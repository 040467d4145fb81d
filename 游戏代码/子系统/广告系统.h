// Rewarded videos on the main screen: the one pending-video marker every
// feature shares, the dispatch of the outcome to the feature that asked
// (广告结果), the start of the ad service and the double-coin card.
#pragma once

#include <string>

#include "游戏代码/主界面/子系统.h"

class 广告;
namespace eng {
class Control;
class Label;
class Timer;
}  // namespace eng

class 广告系统 : public 子系统 {
 public:
  explicit 广告系统(游戏主界面& 屏);
  static constexpr double 翻倍时长 = 120.0;
  static constexpr double 开广告延后 = 1.0;

  广告* _广告() const;  // the service, or null
  void _接广告信号(广告* 服务);
  bool 有广告在等() const;
  // Sets the marker and asks for a video; false, and the marker cleared,
  // when the service refused.
  bool 请求视频(const std::string& 标记, const std::string& 奖励名, int 数量);
  void _广告看完(bool 看完);

  void _点翻倍钮();
  void _刷翻倍钮();
  void _广告翻倍结果(bool 看完);
  bool _翻倍中() const;
  std::string _翻倍状态字() const;

  void 重置(保留 留) override;
  void 启动() override;
  void 量好了() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;
    eng::Label* 状态 = nullptr;
  } 部件;

 private:
  eng::Timer* _刷新计时 = nullptr;
};
