// A stand-in for the decryption window, for testing one game in a real tree
// without the window: it records the endings and the floating texts and
// runs the shared countdown as the window does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/control.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "游戏代码/解密/小游戏.h"

class 解密场地替身 : public 解密场地 {
 public:
  explicit 解密场地替身(eng::Vec2 大小 = {496, 384}, uint64_t 种子 = 7) : _大小(大小), _随机(种子) {
    eng::clock::use_virtual(true);
    eng::register_ui_types();
    树 = std::make_unique<eng::SceneTree>();
    树->set_screen_size({720, 1280});
    auto 根 = std::make_unique<eng::Control>();
    auto 区 = std::make_unique<eng::Control>();
    区->set_position({112, 448});
    区->set_size(大小);
    区->set_mouse_filter(eng::MouseFilter::ignore);
    _区 = 区.get();
    根->add(std::move(区));
    树->change_scene(std::move(根));
  }
  // Builds the game and starts it as the window's start button does.
  template <class G>
  G& 开(std::unique_ptr<G> g) {
    _进行中 = true;
    _剩余 = g->限时();
    游戏 = g.get();
    _区->add(std::move(g));
    游戏->开局();
    return *static_cast<G*>(游戏);
  }
  // One frame as the window runs it: the game's step, then the countdown.
  void 帧(double dt) {
    if (_进行中 && 游戏) {
      游戏->每帧(dt);
      if (_进行中 && 游戏->限时() > 0) {
        _剩余 -= dt;
        if (_剩余 <= 0) 失败("时间到了");
      }
    }
    树->frame(dt);
  }

  eng::Control& 区() override { return *_区; }
  eng::Vec2 区大小() const override { return _大小; }
  bool 进行中() const override { return _进行中; }
  double 剩余() const override { return _剩余; }
  void 成功() override {
    _进行中 = false;
    ++成功次数;
  }
  void 失败(std::string 原因) override {
    _进行中 = false;
    失败原因.push_back(std::move(原因));
  }
  void 刷倒计时() override { ++刷倒计时次数; }
  void 飘字小(eng::Vec2, std::string 字, eng::Color) override { 飘字.push_back(std::move(字)); }
  void 铺钮(eng::Button&, int) override {}
  void 设说明(std::string 字) override { 说明 = std::move(字); }
  eng::Vec2 指针() const override { return 指针位置; }
  eng::Random& 随机() override { return _随机; }

  std::unique_ptr<eng::SceneTree> 树;
  小游戏* 游戏 = nullptr;
  int 成功次数 = 0;
  std::vector<std::string> 失败原因;
  std::vector<std::string> 飘字;
  int 刷倒计时次数 = 0;
  std::string 说明;
  eng::Vec2 指针位置{};

 private:
  eng::Vec2 _大小;
  eng::Random _随机;
  eng::Control* _区 = nullptr;
  bool _进行中 = false;
  double _剩余 = 0;
};
