/*
 * Fills the dialog with the time away and the coins earned, and reports which button was pressed.
 * _找部件 does the lookup and the connecting once, from whichever comes first, on_enter or 设值. Taking
 * the coins emits 收下 and then frees the dialog; asking for the video only locks both buttons and
 * emits 看广告.
 */
#include "游戏代码/界面/离线结算.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/规则/数字格式.h"

void 离线结算::on_enter() {
  eng::Control::on_enter();
  _找部件();
}

void 离线结算::_找部件() {
  if (_找过) return;
  _找过 = true;
  const char* 内容 = "面板背景/内容/";
  auto 找 = [&]<class T>(T*& 到, const char* 名) {
    到 = get<T>(std::string(内容) + 名);
    // A missing part is logged and left null, so each later use tests its pointer.
    if (!到) eng::log::warn(std::string("离线结算缺少「") + 名 + "」");
  };
  找(_时长, "时长");
  找(_金币, "金币");
  找(_备注, "备注");
  找(_看广告, "按钮行/看广告");
  找(_收下, "按钮行/收下");
  if (_收下)
    _收下->pressed.connect(this, [this] {
      收下.emit();
      关掉();
    });
  if (_看广告)
    _看广告->pressed.connect(this, [this] {
      // The video is on its way: nothing more to press until it answers.
      if (_收下) _收下->set_disabled(true);
      _看广告->set_disabled(true);
      _看广告->set_text("正在加载广告…");
      看广告.emit();
    });
}

std::string 离线结算::时长字(int64_t 秒) {
  // 5400 s gives 1 hour and 30 minutes; 45 s gives 0 minutes, raised to 1.
  const int64_t 时 = 秒 / 3600, 分 = (秒 % 3600) / 60;
  if (时 > 0) return std::to_string(时) + " 小时 " + std::to_string(分) + " 分";
  return std::to_string(std::max<int64_t>(分, 1)) + " 分钟";
}

void 离线结算::设值(int64_t 离开秒数, int64_t 金币, bool 能看广告, const std::string& 备注) {
  _找部件();
  if (_时长) _时长->set_text("你离开了 " + 时长字(离开秒数));
  if (_金币) _金币->set_text("+ " + 数字格式::短(金币));
  显示广告钮(能看广告);
  // An empty note leaves the layout's own text in place.
  if (_备注 && !备注.empty()) _备注->set_text(备注);
}

void 离线结算::显示广告钮(bool 显示) {
  if (_看广告) _看广告->set_visible(显示);
}

void 离线结算::关掉() {
  if (!is_queued_for_deletion()) queue_free();
}
