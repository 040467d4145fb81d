#include "游戏代码/子系统/外星人系统.h"

#include "engine/services/json.h"
#include "游戏代码/存档.h"
#include "游戏代码/游戏主界面.h"

外星人系统::外星人系统(游戏主界面& 主屏) : 子系统(主屏) { set_name("外星人系统"); }

void 外星人系统::读档(const eng::Json* o) {
  if (!o) return;
  状态().外星人._外星人已购买 = 存档::读开关(eng::json::find(*o, "外星人"));
}

void 外星人系统::写档(eng::Json& o) const { o["外星人"] = 状态().外星人._外星人已购买; }
