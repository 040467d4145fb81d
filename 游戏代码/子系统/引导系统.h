// The first minute's guidance. A hand points at the first rock on a first
// run and goes with the first break, never to come back (a first run is read
// from what the save already holds: nothing broken, earned or found, so no
// new key is saved). A sign at the foot of the drawer's card column says
// that more cards lie below the fold. Neither takes a tap or a random number,
// and neither changes a rule or a timing: they only hear events and look.
#pragma once

#include "engine/core/control.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"

namespace eng {
class ScrollContainer;
}  // namespace eng

// A cartoon hand pointing down, its fingertip at the node's origin, bobbing.
class 引导手 : public eng::Control {
 public:
  引导手();
  const char* type_name() const override { return "引导手"; }
  static constexpr float 起伏 = 14;        // px the hand bobs by
  static constexpr double 起伏周期 = 0.9;  // s
  // The rock pointed at: the first live rock, followed as the field moves.
  eng::Control* 目标() const { return _目标.get(); }
  void process(double dt) override;
  void draw(eng::Canvas& cv) override;

 private:
  eng::Weak<eng::Control> _目标;
  double _时 = 0;
};

// A fade into the drawer's colour and a chevron over the lower edge of the
// card column, shown while cards lie below what it shows.
class 滚动提示 : public eng::Control {
 public:
  滚动提示(eng::ScrollContainer* 滚动, eng::Color 底色);
  const char* type_name() const override { return "滚动提示"; }
  static constexpr float 高 = 64;
  // Looks again at the column (place and what lies below).
  void 看一眼();
  void process(double) override { 看一眼(); }
  void draw(eng::Canvas& cv) override;

 private:
  eng::Weak<eng::ScrollContainer> _滚动;
  eng::Color _底色;
};

class 引导系统 : public 子系统 {
 public:
  explicit 引导系统(游戏主界面& 屏);
  // Nothing broken, no coins, the first floor and an empty encyclopedia.
  static bool 是头一回(const 游戏状态& s);

  void 启动() override;
  void 量好了() override;

  引导手* 手() const { return _手.get(); }
  滚动提示* 提示() const { return _提示.get(); }

  struct 部件 {
    eng::Control* 菜单背景 = nullptr;
    eng::ScrollContainer* 滚动 = nullptr;
  } 部件;

 private:
  void _收手();
  void _刷手();

  eng::Weak<引导手> _手;
  eng::Weak<滚动提示> _提示;
  bool _抽屉开 = false;
};
