// 游戏主界面: the one play screen the game talks about. It creates its
// subsystems in the start-up order (游戏代码/子系统/), holds the layers, the
// events they talk by and the shared feedback (toasts, bounce, wobble,
// sounds), and assembles the save from their sections.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/tween.h"
#include "游戏代码/主界面/事件.h"
#include "游戏代码/主界面/调校.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/主界面/游戏状态.h"

class 子系统;
class 金币系统;
class 抽屉系统;
class 矿场系统;
class 图鉴系统;
class 连击系统;
class 卡片系统;
class 矿石系统;
class 楼层系统;
class 科技系统;
class 道具系统;
class 杂物系统;
class 宝藏系统;
class 仓库系统;
class 开箱锁系统;
class 宝箱系统;
class 助手系统;
class 外星人系统;
class 炸弹系统;
class 神秘系统;
class 史莱姆系统;
class 雷电系统;
class 彩蛋系统;
class 转生系统;
class 成就系统;
class 手机系统;
class 引导系统;
class 广告系统;
class 临时恐龙系统;
class 离线系统;
class 设置系统;

class 游戏主界面 : public eng::Control {
 public:
  // Installs the subsystems; the default one builds the whole game. Tests
  // pass their own to build one subsystem alone.
  using 组装 = std::function<void(游戏主界面&)>;
  游戏主界面();
  explicit 游戏主界面(组装 装法);
  ~游戏主界面() override;
  const char* type_name() const override { return "游戏主界面"; }

  static constexpr int 总层数 = 100;
  static constexpr double 开场推进缩放 = 1.09;
  static constexpr double 开场淡入时长 = 0.55;

  // --- what the subsystems share ---
  游戏状态 _状态;
  主界面事件 事件;
  const 主界面调校& 调校() const { return _调校; }
  eng::Vec2 _屏幕大小() const;
  // The calibrated clock (device time without the time service) and its
  // offset: the save's "最后时间" and "时钟偏移".
  int64_t _现在时间() const;
  int64_t _时间偏移() const;

  // The subsystems, in start-up order; null when not installed.
  金币系统* 金币 = nullptr;
  抽屉系统* 抽屉 = nullptr;
  卡片系统* 卡片 = nullptr;
  广告系统* 广告 = nullptr;
  科技系统* 科技 = nullptr;
  楼层系统* 楼层 = nullptr;
  矿石系统* 矿石 = nullptr;
  矿场系统* 矿场 = nullptr;
  图鉴系统* 图鉴 = nullptr;
  连击系统* 连击 = nullptr;
  道具系统* 道具 = nullptr;
  杂物系统* 杂物 = nullptr;
  宝藏系统* 宝藏 = nullptr;
  仓库系统* 仓库 = nullptr;
  开箱锁系统* 开箱锁 = nullptr;
  宝箱系统* 宝箱 = nullptr;
  助手系统* 助手 = nullptr;
  外星人系统* 外星人 = nullptr;
  炸弹系统* 炸弹 = nullptr;
  神秘系统* 神秘 = nullptr;
  史莱姆系统* 史莱姆 = nullptr;
  雷电系统* 雷电 = nullptr;
  彩蛋系统* 彩蛋 = nullptr;
  临时恐龙系统* 临时恐龙 = nullptr;
  离线系统* 离线 = nullptr;
  转生系统* 转生 = nullptr;
  成就系统* 成就 = nullptr;
  手机系统* 手机 = nullptr;
  引导系统* 引导 = nullptr;  // only looks and points: nobody calls it
  设置系统* 设置 = nullptr;
  template <class T>
  T* 装上(std::unique_ptr<T> 系统) {
    T* p = 系统.get();
    _子系统们.push_back(p);
    add(std::move(系统));
    return p;
  }
  static void 装全套(游戏主界面& 屏);

  // --- layers (null when missing: what draws there is off) ---
  eng::Node* _特效层 = nullptr;
  eng::Node* _世界金币层 = nullptr;
  eng::Control* _背景 = nullptr;

  // --- shared feedback ---
  void _飘字(const std::string& 文字, eng::Vec2 屏幕位置, eng::Color 颜色 = {1.0f, 0.95f, 0.8f, 1});
  eng::Vec2 _夹在屏内(eng::Vec2 中心, eng::Vec2 大小, float 边距 = 12) const;
  void _弹一下(eng::Node* 元素);
  void _抖一下(eng::Node* 元素);
  eng::Vec2 _卡片中心(const eng::Node* 元素) const;
  // An animation already running on an element stops before a new one starts.
  std::shared_ptr<eng::Tween> _换动画(eng::Node* 元素);
  // A full-screen colour on top of the effects layer that fades out and goes.
  void _闪屏(const std::string& 名, eng::Color 色, double 秒, eng::Trans 曲线 = eng::Trans::linear,
             eng::Ease 缓动 = eng::Ease::in_out);
  void _播放升级音效();
  void _播放卖出音效();
  void _播放奖励音效();
  void _播放爆炸音效();
  // A coin reaching the counter: a soft tick, at most one per 进账声间隔 so a
  // scatter of coins is a patter, not a roar.
  void _播放进账音效();
  static constexpr double 进账声间隔 = 0.07;

  // --- the life cycle ---
  // Resets every subsystem in start-up order, then raises 开局了: a new game
  // keeps nothing, a rebirth the lasting parts.
  void _重开(保留 留);

  // --- the save ---
  // Marks the save dirty: one save goes to the writer at the end of this
  // frame, however many changes it saw. The events that change saved state
  // call it (_听存档事件); no subsystem does.
  void _保存();
  bool 存档脏() const { return _存档脏; }
  void _存档();  // writes now
  // The top-level keys each subsystem's 写档 put in place, as last seen.
  using 段键表 = std::unordered_map<const 子系统*, std::vector<std::string>>;
  // What it writes; 记 learns whose keys are whose.
  eng::Json _存档对象(段键表* 记 = nullptr) const;
  // The same, made from the last save's object: only the sections whose
  // state changed are written again (the whole object when a key came or went).
  const eng::Json& _存档对象续写();
  // Its text, entry by entry: the entries of the sections left as they were
  // are the texts the last save made of them.
  存档::存档文 _存档文(const eng::Json& o);
  // Tests have every save checked against the object written afresh.
  static inline bool _核对存档 = false;
  void _读档();
  void _载入(存档::读档结果 读);  // _读档 once the file is read
  // Tells the player when saving starts failing and when it works again;
  // meanwhile a small sign stays up (_存档告示).
  void _报存档(bool 能存, const std::string& 原因);
  void _挂存档告示(bool 挂);
  eng::Control* _存档告示 = nullptr;
  void _重置存档();
  // An imported save is about to replace the file: nothing of this run may
  // be written over it (and if the import fails, saving goes on).
  void _停止存档();
  void _恢复存档();
  // The phone's settings app.
  void _打开设置();
  // The object as loaded: the next save starts from it, so keys no code of
  // this build knows go back out as they came in.
  eng::Json _读到的存档 = eng::Json::object();
  // Its old keys are already where this build keeps them (once at loading,
  // not again with every save).
  bool _读到的已迁移 = false;
  eng::Json _上次存的;  // null until a save is made from what was loaded
  段键表 _段键;
  // Keys of the sections that answer 存档同上次, and of those among them
  // unchanged since the last save, as of the last 续写; their texts.
  std::unordered_set<std::string> _分段键, _干净键;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> _段文;
  bool _存档已停 = false;  // after a reset nothing may bring the file back
  bool _刚读档 = true;     // until the start-up ends
  bool _载入过 = false;    // a game was loaded on this screen

  bool _已异化() const { return _状态.转生._异化过; }
  // A code that may have been earned: the achievements hear it and report
  // it at most once.
  void _报成就(const std::string& 代号) { 事件.达成成就.emit(代号); }

 protected:
  void on_ready() override;
  void on_exit() override;

 private:
  void _听存档事件();
  void _启动_第一帧();
  void _启动_第二帧();
  void _开场淡入();

  组装 _装法;
  主界面调校 _调校;
  std::vector<子系统*> _子系统们;
  bool _存档脏 = false;
  bool _存档排上 = false;
  double _上次进账声 = -1e9;
  std::unordered_map<const eng::Node*, std::weak_ptr<eng::Tween>> _元素动画;
};
