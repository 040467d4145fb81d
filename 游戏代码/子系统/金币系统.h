// Coins: the counter, scatter and flight, credit, spending, the increment
// text, the income per second and the readouts under the floor plate.
#pragma once

#include <functional>

#include "engine/core/timer.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/场上/金币粒子.h"

class 金币系统 : public 子系统 {
 public:
  explicit 金币系统(游戏主界面& 屏);

  // Scattered coins land around the point, then fly to the counter; the
  // amount is credited when the last one arrives.
  void _撒零钱(eng::Vec2 屏幕位置, int64_t 数额, int 显示枚数 = 0);
  void _金币到账(int64_t 数额);  // with the talent bonus, the increment and a bounce
  void _加金币(int64_t 数额);    // straight onto the balance, no show
  // Takes the price at once; false (and nothing taken) when short.
  bool _扣金币(int64_t 价);
  // The spending show: coins fly from the counter to the target.
  void _花金币(eng::Vec2 目标, std::function<void()> 落定);
  void _飞一枚金币(eng::Vec2 起点, eng::Vec2 终点, std::function<void()> 到达, double 延迟 = 0,
                   double 弧高 = -170, eng::Node* 层 = nullptr, double 时长 = -1, double 缩放 = 1,
                   double 收缩 = 0.5);
  eng::Vec2 _金币图标中心() const;
  size_t 在飞的金币() const;   // on every layer
  double _金币翻倍倍() const;  // 2 while a video's boost runs

  // Sets the balance outright (the developer area). The difference also
  // moves the income sampler's last balance, so it does not count as income.
  void _设金币(int64_t 数);
  void _写金币();
  void _采样收入();
  double _每秒收益() const;
  void _刷收入字();
  void _刷镐力字();

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;
  void 量好了() override;

  struct 部件 {
    eng::TextureRect* 金币图标 = nullptr;
    eng::Label* 金币数值 = nullptr;
    eng::Label* 金币增量 = nullptr;
    eng::Control* 层数牌 = nullptr;
    // Built under the floor plate at start-up.
    eng::Label* 镐力字 = nullptr;
    eng::Label* 收入字 = nullptr;
  } 部件;
  // Where spent coins fly from; null when missing.
  eng::TextureRect* 金币图标() const { return 部件.金币图标; }

 private:
  void _飘金币增量(int64_t 数额);
  void _建层数下的字();
  void _金币变了();
  金币粒子* _粒子(eng::Node* 层);
  // A coin into a layer's particles; 到层 maps screen points into the layer.
  void _放飞(金币粒子* 群, const eng::Transform2D& 到层, eng::Vec2 起点, eng::Vec2 终点,
             std::function<void()> 到达, double 延迟, double 弧高, double 时长, double 缩放,
             double 收缩);
  eng::Weak<金币粒子> _上次粒子;

  eng::Timer* _收入计时 = nullptr;
};
