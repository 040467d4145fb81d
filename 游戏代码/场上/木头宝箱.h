// 木头宝箱: a chest on the rock field (every kind uses this node, with its
// own picture). Thrown out of a broken rock it lands and waits, with no
// lifetime, to be picked up once by a tap or an assistant. Placed for an
// opening it charges up, bursts and pops its prize out, then waits for the
// screen to say it may leave.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/texture.h"
#include "engine/core/tween.h"
#include "游戏代码/场上/地上可捡.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class TextureRect;
}

class 木头宝箱 : public eng::Control, public 地上可捡 {
 public:
  木头宝箱();
  ~木头宝箱() override;
  const char* type_name() const override { return "木头宝箱"; }

  static constexpr float 抛出弧高 = -150.0f;
  static constexpr double 抛出时长 = 0.7;
  static constexpr eng::Vec2 落地压扁{1.28f, 0.76f};
  static constexpr float 捡起飞高 = 46.0f;
  static constexpr eng::Vec2 按扁{0.92f, 0.9f};
  static constexpr double 按压时长 = 0.18;
  static constexpr float 影子沿比 = 0.845f, 影子宽比 = 0.94f, 影子扁比 = 0.3f, 影子陷入 = 3.0f;
  static constexpr float 影子浓度 = 0.45f;
  static constexpr float 蓄力高度 = 16.0f;
  static constexpr double 蓄力时长 = 0.45;
  static constexpr float 蓄力抖动 = 2.6f, 蓄力频率 = 26.0f, 蓄力收光 = 0.34f;
  static constexpr float 光环终径 = 340.0f;
  static constexpr double 光环时长 = 0.55;
  static constexpr float 蛋冒高 = 120.0f;
  static constexpr double 蛋停时长 = 0.7;
  static constexpr int 弹跳次数 = 3;
  static constexpr float 弹跳高度 = 26.0f;
  static constexpr double 开箱前停 = 0.2;  // after the entrance starts

  // Start and landing are top-left positions on the field.
  void 落到矿场(eng::Vec2 起点, eng::Vec2 落点, const std::string& 贴图);
  // Centred on the point (field coordinates); opens by itself shortly after.
  void 摆出来开箱(eng::Vec2 中心, const std::string& 箱贴图, const std::string& 宝贝贴图);
  void 开箱(const std::string& 宝贝贴图);
  // The screen is done presenting the prize: it leaves.
  void 该收场了();
  void 蛋收场();
  // By a tap or an assistant; false when it was gone already.
  bool 捡起() override;
  bool 可捡() const override { return !_没了 && !is_queued_for_deletion(); }
  // On the field for the assistants to fetch (see 地上可捡).
  void 可捡入组(int 顺位) { 入组(*this, 顺位, false); }

  eng::Signal<eng::Vec2> 被捡起;  // the screen position of its centre
  eng::Signal<> 蛋冒出来了;

  bool 没了() const { return _没了; }
  bool 开了() const { return _开了; }
  eng::Vec2 中心() const override { return position() + size() * 0.5f; }  // on the field
  eng::TextureRect* 图标() const { return _图标; }
  eng::TextureRect* 影子() const { return _影子; }
  eng::Control* 光晕() const { return _光晕; }
  eng::TextureRect* 宝贝() const { return _宝贝; }
  // Fits the shadow under the picture as drawn.
  void _贴影子();
  // The burst ring's picture, made once.
  static eng::TextureRef 光环贴图();

  void gui_input(const eng::InputEvent& e) override;

 protected:
  void on_ready() override;

 private:
  void _找部件();
  void _设图(const std::string& 贴图);
  void _落地();
  void _爆开();
  void _冒蛋();
  void _离场();
  void _停掉动画();
  std::shared_ptr<eng::Tween> _新动画();

  eng::Control* _光晕 = nullptr;
  eng::TextureRect* _影子 = nullptr;
  eng::TextureRect* _图标 = nullptr;
  eng::TextureRect* _宝贝 = nullptr;
  eng::Vec2 _图标原位;
  std::string _宝贝贴图;
  bool _没了 = false;  // picked up, or taken for an opening: no more taps
  bool _开了 = false;
  bool _蛋出了 = false;
  bool _要收场 = false;
  bool _收场了 = false;
  std::vector<std::weak_ptr<eng::Tween>> _动画们;
  点按识别 _点按;
};
