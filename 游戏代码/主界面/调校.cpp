/*
 * Fills a fresh 主界面调校 from the layout's JSON, key by key, over the defaults its fields start with.
 */
#include "游戏代码/主界面/调校.h"

#include "engine/core/tunables.h"

主界面调校 主界面调校::读(const eng::Json& 调校) {
  主界面调校 t;
  eng::TunableReader r(调校, "游戏主界面");
  r.read("石头场景", t.石头场景);
  r.read("石头数量", t.石头数量);
  r.read("补石间隔", t.补石间隔);
  r.read("连击窗口", t.连击窗口);
  r.read("矿石最高等级", t.矿石最高等级);
  r.read("升级基础花费", t.升级基础花费);
  r.read("花钱金币枚数", t.花钱金币枚数);
  r.read("金币飞行时长", t.金币飞行时长);
  r.read("金币旋转圈数", t.金币旋转圈数);
  r.read("撒币上限", t.撒币上限);
  r.read("科技树花费", t.科技树花费);
  r.read("显示刷新区域", t.显示刷新区域);
  // These two keys are spelled unlike their fields; the string must match the layout's key.
  r.read("stiffness", t.抽屉弹性);
  r.read("damping", t.抽屉阻尼);
  r.read("杂物场景", t.杂物场景);
  r.read("地上杂物上限", t.地上杂物上限);
  r.read("宝藏场景", t.宝藏场景);
  r.read("地上宝藏上限", t.地上宝藏上限);
  return t;
}
