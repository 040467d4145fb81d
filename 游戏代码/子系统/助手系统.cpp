#include "游戏代码/子系统/助手系统.h"

#include "engine/services/json.h"
#include "游戏代码/存档.h"
#include "游戏代码/游戏主界面.h"

助手系统::助手系统(游戏主界面& 主屏) : 子系统(主屏) { set_name("助手系统"); }

void 助手系统::读档(const eng::Json*) {}

void 助手系统::写档(eng::Json&) const {}
