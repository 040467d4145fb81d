// Slimes of the mutation land: the spawn clock, at most three ordinary ones on
// the field, the giant one on floor 100 (once a life, never again once
// killed), their bounties and what the giant leaves behind.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"

class 史莱姆;
namespace eng {
class Control;
class Timer;
}  // namespace eng

// Plain formulas, tested without a tree.
namespace 史莱姆数值 {
// 16 − 10 × t^0.7 s, t = floor / 100 clamped to 0..1.
double 刷怪间隔(int 层);
struct 悬赏 {
  int64_t 血 = 5;
  int64_t 金币 = 7;
};
// An ordinary slime's bounty on that floor; the hunting tech makes them weaker and richer.
悬赏 普通悬赏(int 层, bool 猎手);
}  // namespace 史莱姆数值

class 史莱姆系统 : public 子系统 {
 public:
  explicit 史莱姆系统(游戏主界面& 屏);
  static constexpr int 史莱姆上限 = 3;
  static constexpr int64_t 巨型血 = 120;
  static constexpr int64_t 巨型金币 = 200;
  static constexpr const char* 史莱姆场景 = "游戏布局/史莱姆";
  static constexpr const char* 史莱姆液 = "史莱姆液";

  double _当前刷怪间隔() const;
  void _刷史莱姆();
  void _史莱姆掉钱(eng::Vec2 屏幕位置, int64_t 金币);
  void _金光();
  // Frees every slime and empties the list.
  void _清史莱姆();
  // Neither appeared in this life nor ever killed.
  bool _巨史莱姆待出() const;
  // The listed slimes still on the field.
  std::vector<史莱姆*> _史莱姆们() const;

  eng::Timer* _刷怪计时 = nullptr;  // exists from start-up on

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;
  void 量好了() override;

 private:
  史莱姆* _放一只(double 留边, int64_t 血, int64_t 金币, bool 巨型);
  void _查巨史莱姆();
  bool _有包();
  bool _有史莱姆液() const;
  // Into the mystery items, to be examined in the warehouse.
  void _加进神秘物品(const std::string& 名字);

  std::vector<eng::Weak<史莱姆>> _列表;
  std::shared_ptr<eng::LayoutPackage> _包;
  bool _包读过 = false;
};
