#include "游戏代码/子系统/道具系统.h"

#include <algorithm>

#include "engine/services/json.h"
#include "游戏代码/存档.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/物品表.h"
#include "游戏代码/金币算术.h"

道具系统::道具系统(游戏主界面& 主屏) : 子系统(主屏) { set_name("道具系统"); }

int64_t 道具系统::数(std::string_view 名字) const {
  const auto& 表 = 状态().道具._道具;
  auto it = 表.find(名字);
  return it == 表.end() ? 0 : it->second;
}

void 道具系统::_加道具(std::string_view 名字, int64_t 个) {
  if (!物品表::找(名字) || 个 <= 0) return;
  int64_t& 有 = 状态().道具._道具[std::string(名字)];
  有 = 金币算术::相加(有, 个);
  屏._保存();
}

bool 道具系统::_取一个(std::string_view 名字) {
  auto& 表 = 状态().道具._道具;
  auto it = 表.find(名字);
  if (it == 表.end() || it->second <= 0) return false;
  if (--it->second == 0) 表.erase(it);
  屏._保存();
  return true;
}

void 道具系统::读档(const eng::Json* o) {
  if (!o) return;
  auto& 表 = 状态().道具._道具;
  表.clear();
  const eng::Json* 存 = eng::json::find(*o, "道具");
  if (!eng::json::is_object(存)) return;
  for (const auto& 行 : 物品表::表) {
    int64_t n = std::max<int64_t>(存档::_整数(eng::json::find(*存, std::string(行.名字)), 0), 0);
    if (n <= 0) continue;
    表[std::string(行.名字)] = 金币算术::夹住(n);
    if (!行.科技.empty()) 状态().科技.已有.insert(std::string(行.科技));
  }
}

void 道具系统::写档(eng::Json& o) const {
  eng::Json 出 = eng::Json::object();
  // In catalogue order, so the file reads like the warehouse.
  for (const auto& 行 : 物品表::表)
    if (int64_t n = 数(行.名字); n > 0) 出[std::string(行.名字)] = n;
  o["道具"] = std::move(出);
}
