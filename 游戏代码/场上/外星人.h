// 外星人: the alien air-strike ship. Once set up it flies onto the rock
// field, hovers near the top, fires up to four lasers one after another at
// rocks (hard ones first, never one rock twice), each striking every rock
// within its radius, then flies away and removes itself. Its strikes are
// non-player: no combo, no crit, no extra coins.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/core/weak.h"

class 石头;
namespace eng {
class TextureRect;
}

class 外星人 : public eng::Control {
 public:
  const char* type_name() const override { return "外星人"; }

  static constexpr eng::Vec2 机体尺寸{112, 84};
  static constexpr double 飞入时长 = 0.7, 飞出时长 = 0.55;
  static constexpr double 浮幅 = 4, 浮周期 = 1.5;
  static constexpr double 悬停下沉 = 22;   // hover y on the field
  static constexpr double 悬停横晃 = 110;  // hover x spread around the field's middle
  static constexpr int 激光道数 = 4;
  static constexpr double 激光间隔 = 0.28, 激光时长 = 0.22;
  static constexpr double 激光宽度 = 11, 命中闪径 = 60, 引擎光径 = 54;
  static constexpr int64_t 硬石门槛 = 20;              // base hardness of a rock shot first
  static constexpr double 落点时刻 = 0.3;              // of the laser time, when the strike lands
  static constexpr double 飞入歪斜 = 4, 飞出歪斜 = 9;  // degrees

  // Starts the run at once, from where the ship stands on its field.
  void 设置(eng::Vec2 入场, eng::Vec2 悬停, eng::Vec2 出场, int64_t 力度, double 半径);
  static eng::Vec2 节点大小(const eng::Node* 元素);

  int64_t 力度() const { return _力度; }
  double 半径() const { return _半径; }
  eng::Vec2 入场点() const { return _入场; }
  eng::Vec2 悬停点() const { return _悬停; }
  eng::Vec2 出场点() const { return _出场; }
  bool 飞走中() const { return _飞走中; }
  int 打了几道() const { return _打了; }

  // A laser left for this rock (valid during the emission only).
  eng::Signal<石头*> 开火;

 protected:
  void on_ready() override;

 private:
  bool _还在场上() const;
  // A continuation after a wait, run only while the ship is still on its field.
  void _等(double 秒, std::function<void()> 接着);
  void _浮起来();
  void _打第(int 道);
  石头* _挑目标();
  void _开火(石头* 目标);
  void _落下(eng::Vec2 场上点);
  void _飞走();
  std::vector<石头*> _场上石头() const;

  eng::TextureRect* _机体 = nullptr;
  eng::TextureRect* _引擎光 = nullptr;
  eng::Weak<eng::Node> _场;
  std::vector<eng::Weak<石头>> _打过;
  std::shared_ptr<eng::Tween> _浮动;
  eng::Vec2 _入场, _悬停, _出场;
  int64_t _力度 = 1;
  double _半径 = 10;
  int _打了 = 0;
  bool _设好了 = false;
  bool _飞走中 = false;
};
