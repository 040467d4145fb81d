// 科技表: the tech tree's 62 nodes (plain techs bought once, talents trained
// level by level) and the rules over them — visibility, prerequisites,
// buyability, talent prices, automatic selection, the layout, the effect
// texts and the reading of saved tech state. Plain data and pure functions:
// the owned techs and the talent levels live in the main screen's state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace 科技表 {

struct 节点 {
  std::string_view id{};
  std::string_view name{};
  std::string_view desc{};
  int64_t cost = 0;         // plain techs only
  std::string_view from{};  // the prerequisite; empty for a root
  eng::Vec2 pos{};          // tree units; the root at (0, 0), one step 210
  std::string_view icon{};  // an icon key (图标路径)
  bool talent = false;
  std::string_view 分支{};  // a named branch that can be collapsed; empty: none
  bool 异化 = false;        // exists only once the mutation branch is open
  std::string_view 互斥{};  // the node that excludes this one
  bool 不连线 = false;      // no connector from the prerequisite
  bool done = true;         // false: shown as not implemented, never bought
  bool 有位置 = true;       // false: placed by the free-spot search, pos unused
};

inline constexpr int 节点数 = 62;
extern const std::array<节点, 节点数> 表;  // in table order

inline constexpr int 天赋上限 = 20;
inline constexpr double 天赋基础花费 = 45;

using 名集 = std::set<std::string, std::less<>>;
using 等级表 = std::map<std::string, int, std::less<>>;

const 节点* _找(std::string_view id);  // null for an id no node has
// The picture of an icon key; empty for an unknown key.
std::string_view 图标路径(std::string_view 图标);
inline constexpr std::string_view 锁图 = "游戏图片/UI图片/锁锁上.png";

// Talent prices. L is the current level, clamped to 0..20.
double 天赋加价(std::string_view id);  // 5 for the alien talents, else 1
int64_t 天赋价格(std::string_view id, int L);
int64_t 天赋已花(std::string_view id, int L);  // levels 0..L−1
int64_t 天赋全价(std::string_view id);         // levels 0..19

// What the tree looks like now: what the rules below read.
struct 树况 {
  const 名集& 已有;    // owned plain techs
  const 等级表& 天赋;  // talent levels as stored
  const 名集& 收起分支;
  bool 异化开 = false;
};
int 等级(const 树况& 况, std::string_view id);  // stored level clamped to 0..20
// Owned for drawing, connectors and prerequisites: a plain tech in the set,
// or a talent at level 1 or more.
bool 算拥有(const 树况& 况, std::string_view id);
bool 可见(const 树况& 况, const 节点& n);
bool 前置满足(const 树况& 况, const 节点& n);
bool 可买(const 树况& 况, const 节点& n, int64_t 金币);  // a plain tech
bool 可练(const 树况& 况, const 节点& n, int64_t 金币);  // a talent
// The node the screen selects by itself: the current one while it is not
// owned, else the first qualifying row in table order; else the current.
std::string 自动选中(const 树况& 况, std::string_view 当前);

// Owned from the start (every root: `core`).
名集 默认节点();
// The saved "科技" list: known plain techs only ("dino_pick" → "dino_loot"),
// with the defaults added.
名集 读科技(const eng::Json* 列表);
// The saved "助手天赋" dictionary: known talent ids with a number, truncated
// and clamped to 0..20; anything else is dropped.
等级表 读天赋(const eng::Json* 字典);

// Tree-unit coordinates of every node, by id (pos where given, else the
// free-spot search around the prerequisite).
std::map<std::string, eng::Vec2, std::less<>> 布局();
// The same for any rows (the search's steps: 210 across, 200 down).
std::map<std::string, eng::Vec2, std::less<>> 布局(std::span<const 节点> 行);

// The detail window's effect line of a talent at a level (values without
// the talent resonance); empty for talents that have none.
std::string 效果文字(std::string_view id, int 级);

}  // namespace 科技表
