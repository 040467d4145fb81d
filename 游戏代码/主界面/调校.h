// The main screen's tunables, read once from its layout with their defaults
// here and nowhere else.
#pragma once

#include <string>

#include "engine/core/node.h"

struct 主界面调校 {
  std::string 石头场景 = "游戏布局/石头";
  int 石头数量 = 3;
  double 补石间隔 = 6;
  double 连击窗口 = 1.2;
  int 矿石最高等级 = 30;
  double 升级基础花费 = 30;
  int 花钱金币枚数 = 4;
  double 金币飞行时长 = 0.8;
  double 金币旋转圈数 = 2.5;
  int 撒币上限 = 30;
  int 科技树花费 = 150;
  bool 显示刷新区域 = false;
  double 抽屉弹性 = 180;  // "stiffness"
  double 抽屉阻尼 = 17;   // "damping"
  std::string 杂物场景 = "游戏布局/杂物";
  int 地上杂物上限 = 12;
  std::string 宝藏场景 = "游戏布局/宝藏";
  int 地上宝藏上限 = 4;

  // Unknown keys and values of the wrong type are warned about.
  static 主界面调校 读(const eng::Json& 调校);
};
