// The item catalogue: the usable goods (bombs, fruit, chests, keys) whose
// counts make up the inventory. Rows are looked up by their exact name, first
// match winning; the warehouse lists them in this order.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace 物品表 {

struct 物品 {
  std::string_view 名字;
  std::string_view 场景;  // the thrown object's layout; empty: cannot be dropped on the field
  std::string_view 科技;  // unlocks the item's card; empty: none needed
  int64_t 价格 = 0;
  double 范围 = 0;  // blast radius, field pixels
  int64_t 伤害 = 0;
  double 冷却 = 0;  // buy cooldown, seconds
  bool 喂助手 = false;
  double 喂多久 = 0;      // seconds; 0: not given
  std::string_view 口诀;  // empty: "按住拖走"
  bool 能拖出 = true;
  bool 能使用 = false;
  std::string_view 介绍;
};

inline constexpr std::string_view 樱桃 = "樱桃";
inline constexpr std::string_view 魔能香蕉 = "魔能香蕉";
inline constexpr std::string_view 星能苹果 = "星能苹果";
inline constexpr double 默认喂多久 = 30.0;

// clang-format off
inline constexpr std::array<物品, 13> 表{{
    {"普通炸弹", "游戏布局/炸弹", "bomb", 20, 200.0, 15, 300, false, 0, {}, true, false, {}},
    {"高能炸弹", "游戏布局/高能炸弹", "bomb_heavy", 120, 340.0, 30, 1200, false, 0, {}, true, false, {}},
    {"樱桃", {}, {}, 0, 0, 0, 0, true, 30.0, "拖给恐龙", true, false, {}},
    {"木头宝箱", {}, {}, 0, 0, 0, 0, false, 0, "点一下打开", false, true, {}},
    {"木头钥匙", {}, {}, 0, 0, 0, 0, false, 0, "开箱子要用", false, false,
     "敲碎矿石时偶尔会掉一把。木头宝箱得用钥匙才开得了：箱子捡进背包后，点它一下就开。"},
    {"铁质宝箱", {}, {}, 0, 0, 0, 0, false, 0, "点一下打开", false, true, {}},
    {"铁制钥匙", {}, {}, 0, 0, 0, 0, false, 0, "开铁箱要用", false, false,
     "20 层往后敲碎矿石会碰到一把，铁质宝箱得用它才开得了。"},
    {"黄金宝箱", {}, {}, 0, 0, 0, 0, false, 0, "点一下打开", false, true, {}},
    {"黄金钥匙", {}, {}, 0, 0, 0, 0, false, 0, "开金箱要用", false, false,
     "异化之地第 5 层往后敲碎矿石会碰到一把，黄金宝箱得用它才开得了。"},
    {"冰晶宝箱", {}, {}, 0, 0, 0, 0, false, 0, "点一下打开", false, true, {}},
    {"冰晶钥匙", {}, {}, 0, 0, 0, 0, false, 0, "开晶箱要用", false, false,
     "20 层往后敲碎矿石会碰到一把，冰晶宝箱得用它才开得了。"},
    {"魔能香蕉", {}, {}, 0, 0, 0, 0, true, 30.0, "拖给恐龙", true, false, {}},
    {"星能苹果", {}, {}, 0, 0, 0, 0, true, 1.0, "拖给恐龙", true, false, {}},
}};
// clang-format on

// The row of that name, or null.
const 物品* 找(std::string_view 名字);
// "游戏图片/道具图片/<名字>.png"
std::string 贴图(std::string_view 名字);
// Feeding time of a food item: its own, 30 s when not given.
double 喂多久(std::string_view 名字);

}  // namespace 物品表
