/*
 * Puts a full-screen control that stops input over the effects layer and takes it away again, with
 * a flag and a running number that let each timed fallback recognise its own lock.
 */
#include "游戏代码/子系统/开箱锁系统.h"

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "游戏代码/主界面/游戏主界面.h"

开箱锁系统::开箱锁系统(游戏主界面& 屏) : 子系统(屏) { set_name("开箱锁系统"); }

void 开箱锁系统::_上开箱锁() {
  if (!_开箱锁) {
    auto 幕 = std::make_unique<eng::Control>();
    幕->set_name("开箱锁");
    幕->set_mouse_filter(eng::MouseFilter::stop);
    eng::Node* 父 = 屏._特效层 ? 屏._特效层 : static_cast<eng::Node*>(&屏);
    _开箱锁 = 父->add(std::move(幕));
  }
  if (_开箱锁) {
    // The effects layer sits at the screen's origin; the size follows the screen.
    _开箱锁->set_position({0, 0});
    _开箱锁->set_size(屏._屏幕大小());
    _开箱锁->move_to_front();
    _开箱锁->show();
  }
  _开箱锁着_ = true;
  uint64_t 号 = ++_开箱锁号;
  if (eng::SceneTree* t = tree())
    t->after(this, 开箱锁兜底秒, [this, 号] {
      // If lock 1 is released and lock 2 follows within 15 s, the first callback compares 1 with 2
      // and leaves.
      if (!_开箱锁着_ || 号 != _开箱锁号) return;
      eng::log::warn("开箱输入锁超时自动解开（展示页没能正常收场？）");
      _解上箱锁();
    });
}

void 开箱锁系统::_解上箱锁() {
  _开箱锁着_ = false;
  if (_开箱锁) _开箱锁->hide();
}
