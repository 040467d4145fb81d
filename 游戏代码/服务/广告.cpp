/*
 * Connects the ad plugin's signals to this node's own events and puts each video request behind
 * readiness, a configured slot and a cooldown. Construction connects the signals, 启动 later passes
 * the settings and key to the plugin, and the plugin's initialized signal then sets 就绪, which
 * 看激励视频 requires. A true return from a request says only that it was made; the outcome arrives
 * through 广告看完.
 */
#include "游戏代码/服务/广告.h"

#include <array>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/services/os.h"
#include "engine/services/plugins.h"
#include "游戏代码/服务/构建设置.h"

using eng::plugins::Ads;

广告::广告()
    : 媒体ID(构建设置::广告媒体ID()),
      媒体名(构建设置::广告媒体名()),
      激励视频位(构建设置::激励视频位()),
      调试模式(eng::os::is_debug_build()),
      取密钥(构建设置::广告媒体密钥) {
  set_name(服务名);
  Ads* p = eng::plugins::Registry::instance().ads();
  // Both early returns leave _有插件 false, so _插件() gives null and 启动 and 看激励视频 stop at their first
  // check.
  if (!p) {
    eng::log::warn("广告：找不到广告插件（插件没启用，或者不是安卓），广告功能都关着");
    return;
  }
  if (!p->supported()) {
    eng::log::warn("广告：当前平台不支持（桌面/编辑器里正常）");
    return;
  }
  _有插件 = true;
  // The plugin answers on the main loop (plugins.h): nothing here is locked.
  p->initialized.connect(this, [this] {
    就绪 = true;
    eng::log::info("[广告] ✓ 初始化成功");
    初始化完了.emit(true, "成功");
  });
  p->init_failed.connect(this, [this](int 码, const std::string& 话) {
    就绪 = false;
    eng::log::info("[广告] 初始化失败 " + std::to_string(码) + "：" + 话);
    初始化完了.emit(false, std::to_string(码) + " " + 话);
  });
  p->reward_verified.connect(this, [this](bool 通过, int 数量, const std::string& 名字) {
    eng::log::info(std::string("[广告] 奖励校验：通过=") + (通过 ? "true" : "false") +
                   " 数量=" + std::to_string(数量) + " 名字=" + 名字);
    // A failed check emits nothing here. Closing emits false even when a passed check has emitted
    // true, so one video can produce both values.
    if (通过) 广告看完.emit(true);
  });
  p->closed.connect(this, [this] {
    eng::log::info("[广告] 视频关闭");
    广告看完.emit(false);
  });
  p->error.connect(this, [this](int 码, const std::string& 话) {
    eng::log::info("[广告] 视频出错 " + std::to_string(码) + "：" + 话);
    广告看完.emit(false);
  });
  p->shown.connect(this, [] { eng::log::info("[广告] 视频开始播放"); });
  p->clicked.connect(this, [] { eng::log::info("[广告] 点了广告"); });
  eng::log::info("[广告] 单例已接上，等主界面就绪后再初始化");
}

广告* 广告::找(const eng::Node* 谁) {
  const eng::SceneTree* t = 谁 ? 谁->tree() : nullptr;
  return t ? dynamic_cast<广告*>(t->service(服务名)) : nullptr;
}

Ads* 广告::_插件() const {
  // The registry owns it: looked up again, never kept across a change.
  return _有插件 ? eng::plugins::Registry::instance().ads() : nullptr;
}

void 广告::启动() {
  Ads* p = _插件();
  if (!p) return;
  if (!p->supported()) {
    eng::log::warn("广告：当前平台不支持，不初始化（桌面 / 编辑器里正常现象）");
    return;
  }
  // The key is handed to the plugin and nowhere else: never logged.
  std::string 密钥 = 取密钥 ? 取密钥() : std::string();
  if (媒体ID <= 0 || 媒体名.empty() || 密钥.empty()) {
    eng::log::warn("广告：MEDIA_ID / MEDIA_NAME / MEDIA_KEY 没填全，这次不初始化");
    return;
  }
  p->set_privacy({false, false, true, false, true, false});
  p->set_personalized(true);
  eng::log::info("[广告] 开始初始化：media_id=" + std::to_string(媒体ID) + " name=" + 媒体名);
  p->init(媒体ID, 媒体名, 密钥, 调试模式);
}

bool 广告::能看广告() const { return eng::clock::monotonic_ms() >= _下次可看; }

int 广告::冷却剩几秒() const {
  int64_t 剩 = _下次可看 - eng::clock::monotonic_ms();
  if (剩 <= 0) return 0;
  // Rounds up so a partial second still counts: 1 ms left gives (1 + 999) / 1000 = 1, and 1001 ms
  // gives 2. Zero is therefore returned only when the wait is over.
  return static_cast<int>((剩 + 999) / 1000);
}

bool 广告::看激励视频(const std::string& 奖励名, int 数量) {
  Ads* p = _插件();
  // Each refusal returns before _下次可看 is set, so a request turned away here starts no cooldown.
  if (!就绪 || !p) {
    eng::log::warn("广告：还没初始化好，点早了");
    return false;
  }
  if (!位已配()) {
    eng::log::warn("广告：激励视频位 ID 没填");
    return false;
  }
  if (!能看广告()) {
    eng::log::warn("广告：冷却中，还剩 " + std::to_string(冷却剩几秒()) + " 秒");
    return false;
  }
  // The cooldown counts from the request, whatever the video's outcome.
  _下次可看 = eng::clock::monotonic_ms() + static_cast<int64_t>(冷却秒 * 1000);
  eng::log::info("[广告] 请求激励视频 space=" + std::to_string(激励视频位) + "（冷却 " +
                 std::to_string(static_cast<int>(冷却秒)) + " 秒）");
  p->show_reward_video(激励视频位, "", 奖励名, 数量, "");
  return true;
}
