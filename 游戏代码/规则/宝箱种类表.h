// The four kinds of chest, each with its own key and prize, and the rules of
// their drops and of the wooden chest's pity hand-out, as plain functions of
// what the screen knows at the moment.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace 宝箱种类表 {

struct 宝箱种类 {
  std::string_view 名字;  // the chest, an item of the catalogue
  std::string_view 钥匙;
  int 层 = 1;  // drops only from here down
  double 箱掉率 = 0;
  double 钥匙掉率 = 0;
  std::string_view 宝贝;  // the prize, a special treasure
  eng::Color 光色{1.0f, 0.86f, 0.42f};
  int 首次保底 = 0;  // entering this floor or deeper hands one out; 0: never
  bool 要异化 = false;
};

// clang-format off
inline constexpr std::array<宝箱种类, 4> 表{{
    {"木头宝箱", "木头钥匙", 5, 0.03, 0.03, "恐龙蛋", {1.0f, 0.82f, 0.45f}, 5, false},
    {"铁质宝箱", "铁制钥匙", 20, 0.012, 0.012, "飞船碎片", {0.62f, 0.82f, 1.0f}, 0, false},
    {"黄金宝箱", "黄金钥匙", 5, 0.02, 0.02, "魔能香蕉", {1.0f, 0.85f, 0.35f}, 0, true},
    {"冰晶宝箱", "冰晶钥匙", 20, 0.012, 0.012, "星能苹果", {0.55f, 0.9f, 1.0f}, 0, false},
}};
// clang-format on

const 宝箱种类* 找(std::string_view 箱名);
const 宝箱种类* 按钥匙找(std::string_view 钥匙名);
// The key that opens that chest; empty when it is no chest.
std::string_view 配对钥匙名(std::string_view 箱名);

// What a drop or the pity looks at, for one kind.
struct 情形 {
  bool 宝贝已发现 = false;
  bool 已异化 = false;
  int 层数 = 1;
  bool 开过 = false;      // this life
  int64_t 持有箱 = 0;     // chests of the kind held
  bool 地上有 = false;    // one lies on the field (or is being opened)
  bool 钥匙掉过 = false;  // this life
  bool 保底定过 = false;  // this life
};

// Everything but the roll: whether a chest of the kind may drop now.
bool 箱能掉(const 宝箱种类& 种, const 情形& 况);
bool 钥匙能掉(const 宝箱种类& 种, const 情形& 况);

enum class 保底 {
  不管,      // nothing happens, nothing is marked
  定了不发,  // the pity is decided, nothing handed out
  发一只,    // decided, and a chest handed out
};
保底 算保底(const 宝箱种类& 种, const 情形& 况);

}  // namespace 宝箱种类表
