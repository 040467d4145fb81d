// A subsystem of the main screen: its state lives in the screen's 游戏状态,
// its timers and waits are its own children (they die with it), its layout
// parts are looked up once in its constructor, and it reads and writes only
// its own save keys.
//
// A subsystem may call the operations of those built before it (coins are
// built first, so everything may spend); it reaches later ones only through
// the screen's events.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "游戏代码/主界面/游戏状态.h"

class 游戏主界面;

// The state a saved section was last made from, compared whole: a field
// added to the struct later counts without anyone remembering to. For a
// section of bounded size; one that grows with the hoard uses 存档标记.
template <class T>
class 上次存的 {
 public:
  // Whether s equals the state of the last call; s is kept for the next.
  bool 同(const T& s) {
    if (有_ && 值_ == s) return true;
    值_ = s;
    有_ = true;
    return false;
  }

 private:
  T 值_{};
  bool 有_ = false;
};

// Whether a section that grows with the hoard changed since the last save,
// marked by the event that announces every change of it: an unchanged one is
// neither compared nor written again.
class 存档标记 {
 public:
  void 变了() { 脏_ = true; }
  // Whether nothing changed since the last call.
  bool 同() { return !std::exchange(脏_, false); }

 private:
  bool 脏_ = true;
};

class 子系统 : public eng::Node {
 public:
  explicit 子系统(游戏主界面& 屏) : 屏(屏) {}

  // Starts this subsystem's state anew, and takes away what its nodes hold
  // of the old: nothing kept for a new game, the lasting parts for a rebirth
  // (see 游戏状态.h). The screen resets every subsystem in start-up order,
  // then raises 开局了, on which the refreshes run.
  virtual void 重置(保留 留) {}
  // What the screen calls for a new life or game: this life's waits are
  // dropped first (see _本局等), then the subsystem resets.
  void 开新局(保留 留) {
    for (eng::WaitHandle& h : _本局等待) h.cancel();
    _本局等待.clear();
    重置(留);
  }
  // The save, read after the reset of a new game. 读档 gets null for a new
  // game (nothing to read). 先读档 runs over every subsystem before any
  // 读档: what others read while they load (the rebirth count shapes the
  // floor table) is read there by its owner, wherever it is built.
  virtual void 先读档(const eng::Json* 存档) {}
  virtual void 读档(const eng::Json* 存档) {}
  virtual void 写档(eng::Json& 存档) const {}
  // A section that is costly to write is left as the last save wrote it
  // while the state it is made from compares equal (see 上次存的). Such a
  // subsystem answers whether its state is as at the last call, and its
  // 写档 reads nothing else; the others answer none and write every save.
  virtual std::optional<bool> 存档同上次() { return std::nullopt; }
  // Such a section may instead hand over the text of each of its keys
  // ("key":value, as eng::json::dump writes them) when it can make them more
  // cheaply than 写档 and a dump; false leaves it to 写档. The object the
  // next save starts from then keeps the values 写档 last put there.
  using 段文 = std::vector<std::pair<std::string, std::string>>;
  virtual bool 写档文(段文& 出) { return false; }
  // Start-up: the first frame after the save is read, then the frame after,
  // when the layout's sizes are final.
  virtual void 启动() {}
  virtual void 量好了() {}

 protected:
  游戏状态& 状态() const;
  // A part of the screen's layout; null when missing, with the warning given.
  template <class T>
  T* 找(std::string_view 路径, const char* 缺失提示 = nullptr) const {
    T* p = dynamic_cast<T*>(找节点(路径));
    if (!p && 缺失提示) eng::log::warn(缺失提示);
    return p;
  }
  eng::Node* 找节点(std::string_view 路径) const;
  // A repeating timer of this subsystem (it dies with it), not yet started.
  eng::Timer* _计时器(std::string 名, double 秒, std::function<void()> 到时) {
    auto t = std::make_unique<eng::Timer>();
    t->set_name(std::move(名));
    t->set_wait_time(秒);
    t->timeout.connect(this, std::move(到时));
    return add(std::move(t));
  }

  // A wait that belongs to this life (a chained bolt, a chest being set
  // out): a new life or a load drops it, so the old life acts on nothing of
  // the new one.
  void _本局等(double 秒, std::function<void()> 到时);

  游戏主界面& 屏;

 private:
  std::vector<eng::WaitHandle> _本局等待;
};
