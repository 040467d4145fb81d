// The rock field: spawning, the ore-kind roll, placement, foot sort, breaks,
// refill, clearing on a floor change and auto-mining.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/timer.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/规则/矿石表.h"

class 石头;
namespace eng {
class Control;
}

class 矿场系统 : public 子系统 {
 public:
  explicit 矿场系统(游戏主界面& 屏);
  static constexpr float 石头最小间距 = 8;
  static constexpr double 自动挖矿间隔 = 4.0;

  void _刷新石头();
  // The setting: every rock's hit-point bar, with the techs that draw on it.
  void 设血条可见(bool 可见);
  石头* _生成一颗石头(std::optional<eng::Vec2> 中心 = std::nullopt);
  const 矿石表::矿种& _随机矿种();
  const 矿石表::矿种* _掷稀有矿();
  const 矿石表::矿种* _掷余脉();
  int64_t _本层矿权重(const 矿石表::矿种& 行) const;
  // The rock being placed is already on the field; it does not count.
  eng::Vec2 _随机落点(eng::Vec2 大小, const eng::Node* 不算 = nullptr) const;
  static double _矩形间隙(eng::Vec2 候选, eng::Vec2 大小, const eng::Control* 另一块);
  static double _矩形间隙(eng::Vec2 候选, eng::Vec2 大小, eng::Vec2 另左上, eng::Vec2 另大小);
  void 按脚底重排();
  void _清空石头();
  void _布置矿场();
  void _刷新自动挖矿();
  void _应用科技到石头();  // every live rock takes the current tech values
  std::vector<石头*> _活石头() const;
  eng::Vec2 _到场上(eng::Vec2 屏幕位置) const;
  // The next rock made stands here (a meteor's transform), in field coordinates.
  eng::Vec2 _待变身位置{-1, -1};

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;
  void 量好了() override;

  struct 部件 {
    eng::Control* 矿场 = nullptr;  // 石头刷新区域
  } 部件;
  // The rock field everything on it is placed on; null when missing.
  eng::Control* 场地() const { return 部件.矿场; }

 private:
  void _on_石头被打碎(eng::Vec2 中心, int64_t 金币, 石头* 石);
  void _on_自动挖矿到时();
  void _收走地上掉落();

  std::shared_ptr<eng::LayoutPackage> _石头包;
  eng::Timer* _自动挖矿计时 = nullptr;
  // Kept between calls for the room they have: a rock is placed and sorted
  // every few frames.
  struct _框 {
    eng::Vec2 p, s;
  };
  mutable std::vector<_框> _框们;
  std::vector<eng::Control*> _排;
  std::vector<eng::Node*> _余;
};
