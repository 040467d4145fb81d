// The state the rules read, copied out of the main screen: plain data, so
// every formula is a pure function of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

struct 游戏状态 {
  int64_t 金币 = 0;
  int 层数 = 1;
  int 矿石等级 = 1;
  int 转生次数 = 0;
  int 连击 = 0;

  std::set<std::string, std::less<>> 科技{};              // owned tech ids
  std::map<std::string, int, std::less<>> 天赋{};         // talent id → level
  std::map<std::string, double, std::less<>> 特殊加成{};  // bonus key → sum

  // The current floor's bonuses.
  int 敲击加成 = 0;
  int 金币加成 = 0;
  int 石头加成 = 0;

  // The rock field, in pixels.
  double 区域宽 = 640;
  double 区域高 = 815;

  // Tunables of the main screen.
  int 石头数量 = 3;
  double 补石间隔 = 6;
  double 连击窗口 = 1.2;
};
