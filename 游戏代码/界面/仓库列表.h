// What the warehouse shows, as the main screen hands it over: plain lists of
// what is held, built by the subsystems that hold it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/math.h"

// What the lists hold, one struct per kind of cell.
struct 仓库道具 {
  std::string 名字, 贴图;
  int64_t 数量 = 0;
  std::string 用法, 介绍;
  bool 能拖出 = false, 能使用 = false;
};
struct 仓库杂物 {
  std::string 名字, 贴图;
  int64_t 数量 = 0;
  std::string 品质;
  eng::Color 颜色{1, 1, 1, 1};
  int64_t 单价 = 0;
};
struct 仓库宝藏 {
  int 序号 = -1;
  std::string 名字, 贴图;
  bool 已检查 = false;
  std::string 成色;
  int64_t 价 = 0;
  eng::Color 颜色{0.66f, 0.64f, 0.6f, 1};
};
struct 仓库神秘物品 {
  std::string 名字, 贴图;
  int 件数 = 1;
  bool 已揭晓 = false, 已解开 = false;
};
// Special-treasure name → picture, for a mystery entry without one.
using 仓库图表 = std::map<std::string, std::string, std::less<>>;
