// 广告: the rewarded-video service, one node under the tree's root for the
// whole run. It wraps the ad network's plugin, keeps the cooldown between
// requests and turns the plugin's outcomes into one event, 广告看完. Without
// the plugin (every desktop build) it stays not ready and every request is
// refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace eng::plugins {
class Ads;
}

class 广告 : public eng::Node {
 public:
  static constexpr const char* 服务名 = "广告";
  static constexpr double 冷却秒 = 60.0;

  // Looks for the plugin now; initialising waits for 启动.
  广告();
  const char* type_name() const override { return "广告"; }
  static 广告* 找(const eng::Node* 谁);

  // The build's settings, read at creation; tests may change them before 启动.
  int64_t 媒体ID = 0;
  std::string 媒体名;
  int64_t 激励视频位 = 0;
  bool 调试模式 = false;
  // Where the secret media key comes from, asked only when it is handed to
  // the plugin; tests give their own.
  std::function<std::string()> 取密钥;

  void 启动();
  bool 可用() const { return 就绪; }
  bool 位已配() const { return 激励视频位 > 0; }
  bool 能看广告() const;
  int 冷却剩几秒() const;
  // Whether a video was asked for; the outcome comes later as 广告看完.
  bool 看激励视频(const std::string& 奖励名 = "金币", int 数量 = 100);

  bool 就绪 = false;
  eng::Signal<bool, const std::string&> 初始化完了;  // success, message
  eng::Signal<bool> 广告看完;                        // rewarded

 private:
  eng::plugins::Ads* _插件() const;
  bool _有插件 = false;
  int64_t _下次可看 = 0;  // monotonic ms
};
