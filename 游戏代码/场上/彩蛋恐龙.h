// 彩蛋恐龙: the dinosaur hiding in the cave mouth of the background. Now and
// then it peeks out; a tap while it is out hits it and pays a few coins.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/control.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class AnimatedSprite;
class AudioPlayer;
}  // namespace eng

class 彩蛋恐龙 : public eng::Control {
 public:
  const char* type_name() const override { return "彩蛋恐龙"; }

  static constexpr float 点框边 = 72;
  static constexpr eng::Vec2 点框偏{-36, -45};  // from the sprite's position

  // Tunables (the layout may override them).
  eng::Vec2 躲藏位置{111, 131};
  eng::Vec2 露出位置{146, 144};
  double 探出间隔 = 7.0;
  double 露头时长 = 5.0;
  double 探头时长 = 0.35;
  double 挨打后躲多久 = 8.0;
  double 掉币延迟 = 0.12;
  bool 躲藏时隐身 = true;

  void 挨一下();
  void 禁用();
  void 启用();
  // Back into hiding as if nothing happened: a hit under way pays nothing
  // (a new life), and the peeking starts over when enabled.
  void 重来();

  bool 可点() const { return _可点; }
  bool 挨打中() const { return _挨打中; }
  bool 露着() const { return _露着; }
  bool 启用着() const { return _启用; }
  eng::AnimatedSprite* 精灵() const { return _恐龙; }

  eng::Signal<eng::Vec2> 被敲中;  // screen position of its sprite

  void gui_input(const eng::InputEvent& e) override;

 protected:
  void on_ready() override;

 private:
  void _开始探头();
  void _探一轮(uint64_t 号);
  void _滑到(eng::Vec2 点, std::function<void()> 到了);
  void _藏好();
  std::shared_ptr<eng::Tween> _换动画();

  eng::AnimatedSprite* _恐龙 = nullptr;
  eng::AudioPlayer* _挨打音效 = nullptr;
  std::shared_ptr<eng::Tween> _动画;  // the slide or the hop now running
  // Its own draws: when it peeks is scenery, and must not shift the draws
  // the game's rules make from the run's generator.
  eng::Random _随机;
  点按识别 _点按;
  uint64_t _演出号 = 0;
  bool _挨打中 = false;
  bool _露着 = false;
  bool _可点 = false;
  bool _启用 = true;
};
