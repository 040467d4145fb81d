// 助手: a dinosaur assistant on the rock field. It walks to the nearest rock
// no other assistant works on, pecks it at its own rhythm, rests now and then,
// and eats what it is fed. The field places it and pushes the talents in;
// everything on the element itself is temporary (not saved).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/core/weak.h"

class 石头;
namespace eng {
class AnimatedSprite;
class TextureRect;
class Label;
}  // namespace eng

class 助手 : public eng::Control {
 public:
  助手();
  ~助手() override;
  const char* type_name() const override { return "助手"; }

  static constexpr double 最快摆腿 = 2.2;
  static constexpr float 啄距离 = 44;
  static constexpr double 偷懒概率 = 0.5;
  static constexpr double 偷懒时长 = 8.0;
  static constexpr int 金币每到 = 3;
  static constexpr double 樱桃速度倍 = 1.7;
  static constexpr int64_t 樱桃多掉 = 2;
  static constexpr double 休息速度倍 = 0.4;
  static constexpr double 减速倍 = 0.25;
  static constexpr float 猎黏距离 = 56;

  // --- operations (the field, the main screen, slimes) ---
  void 设置天赋(int 腿脚, int 手速, int 蛮力);
  void 设置特殊加成(double 效率, double 增益);
  void 设啄伤害(int64_t 伤害);
  void 设置咬伤(int64_t 伤害);
  void 设置名字(const std::string& 名字);  // trimmed; the plate hides when empty
  void 喂樱桃(double 秒);
  void 吃香蕉(double 秒);
  void 吃苹果();  // red for good (nothing when already red)
  void 设黄皮();  // the temporary dinosaur's skin
  void 让他休息(double 秒);
  void 挨一下();           // poked by the player: the hit animation, no more laziness
  void 被打中(double 秒);  // a slime's hit: slowed unless banana-immune
  石头* 盯着的矿() const;

  // --- state (read by the main screen) ---
  double 速度 = 70;
  double 间隔 = 1.0;
  int64_t 多掉 = 0;
  int64_t 啄伤害 = 5;
  double 休息到 = 0;  // clock seconds (eng::clock::monotonic_seconds)
  double 减速到 = 0;
  double 免减速到 = 0;
  double 效率加成 = 0;
  double 增益加成 = 0;
  double _樱桃剩 = 0;
  bool _红皮 = false;
  bool _黄皮 = false;
  int64_t _咬伤 = 1;
  bool 临时 = false;  // the ad-lent dinosaur
  std::string 名字;

  // Centre on the field (its parent), in field coordinates.
  eng::Vec2 中心() const;
  // The field's foot sort, set by whoever places it.
  std::function<void()> 重排脚底;

  eng::Signal<> 变红了;  // ate its first star apple

  // --- read-only, for the screen's checks and the tests ---
  double 偷懒剩() const;
  double 挨打剩() const;
  bool 朝右() const;

  void process(double dt) override;

 protected:
  void on_ready() override;

 private:
  void _on_矿碎了(eng::Vec2 中心, int64_t 金币);
  bool _猎史莱姆(double dt);
  void _重算();
  void _播放(const char* 动画, bool 重来 = false);
  void _挨打();
  void _换皮(const char* 图);
  void _选目标();
  void _啄中();
  void _走向(eng::Vec2 点, double dt, double 今);
  void _排前后();
  bool _减速中(double 今) const;
  void _刷新颜色(double 今);
  void _刷新樱桃外观();
  void _摆名字牌(double dt = 0);

  // The remaining pieces are the implementation's own.
  struct 内部;
  std::unique_ptr<内部> _内;
};
