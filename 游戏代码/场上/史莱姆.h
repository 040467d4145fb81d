// 史莱姆: a slime of the mutation land. It crawls to the nearest rock whose
// shield is not full and coats it with goo, or bites an assistant that comes
// near; a friendly one strikes the rock instead. A press pops one hit point
// off it; at none it melts and reports its bounty. Placed by 史莱姆系统.
#pragma once

#include <cstdint>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"

class 石头;
class 助手;
namespace eng {
class AnimatedSprite;
class TextureRect;
class Panel;
}  // namespace eng

class 史莱姆 : public eng::Control {
 public:
  const char* type_name() const override { return "史莱姆"; }

  static constexpr float 速度 = 54;
  static constexpr float 啃距离 = 112;
  static constexpr float 贴身距离 = 72;
  static constexpr int64_t 啃伤害 = 3;
  static constexpr double 啃间隔 = 1.1;
  static constexpr double 喘气概率 = 0.35;
  static constexpr double 喘气时长 = 1.6;
  static constexpr float 扑龙距离 = 190;
  static constexpr float 追丢距离 = 扑龙距离 * 1.5f;
  static constexpr double 减速时长 = 6.0;
  static constexpr int64_t 粘液量 = 4;
  static constexpr float 挨打退 = 14;

  enum class 朝向 { 下, 上, 左, 右 };

  // --- operations ---
  void 设置悬赏(int64_t 血量, int64_t 金币);
  void 出生在(eng::Vec2 左上);  // field coordinates
  void 变友军();
  void 设巨型();
  void 挨咬(int64_t 伤害 = 1);

  // --- state ---
  int64_t 血上限 = 5;
  int64_t 血 = 5;
  int64_t 掉钱 = 7;
  bool 死了 = false;
  bool 巨型 = false;
  bool 友军 = false;
  朝向 面朝 = 朝向::下;

  eng::Control* 目标() const { return _目标.get(); }
  bool 盯着助手() const { return _盯助手 && _目标; }
  double 喘气剩() const { return _喘气剩; }
  double 挨打剩() const { return _挨打剩; }
  // Top-left + half the drawn size, in field coordinates.
  eng::Vec2 中心() const;

  // The centre of its rectangle on screen, and its bounty.
  eng::Signal<eng::Vec2, int64_t> 掉了;

  void process(double dt) override;
  void gui_input(const eng::InputEvent& e) override;

 protected:
  void on_ready() override;

 private:
  void _选目标();
  void _啃();
  void _咬中();
  void _被点();
  void _化掉();
  void _刷血条();
  void _播(const char* 动画, bool 重来 = false);
  void _播待机();
  void _播受击();
  double _受击时长() const;
  void _夹在场内();
  eng::Vec2 _场大小() const;

  eng::AnimatedSprite* _精灵 = nullptr;
  eng::TextureRect* _影子 = nullptr;
  eng::Panel* _血条 = nullptr;
  eng::Panel* _填充 = nullptr;

  eng::Weak<eng::Control> _目标;
  bool _盯助手 = false;
  double _冷却 = 0;
  double _喘气剩 = 0;
  double _挨打剩 = 0;
  int _上次帧 = 0;
};
