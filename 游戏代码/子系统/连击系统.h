// Strikes on the field: the combo and its text, screen shake, critical hits,
// milestones, and the special effects of the ore kinds that burst.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/core/weak.h"
#include "engine/ui/label.h"
#include "游戏代码/主界面/子系统.h"

class 连击系统 : public 子系统 {
 public:
  explicit 连击系统(游戏主界面& 屏);

  // Handlers take screen points as the rocks report them; the blast, gas,
  // knock and transform take centres in field coordinates.
  void _on_石头被敲击(eng::Vec2 点, bool 非玩家);
  void _on_连击超时();
  void _显示连击(eng::Vec2 点, int 连击);
  static eng::Color _连击颜色(int 连击);
  void _震一下(double 力度 = 3);
  void _白闪();
  // The lightning-flash setting, flipped; the new value.
  bool 切闪电闪光();
  void _on_暴击(eng::Vec2 点);
  void _查里程碑();
  void _庆祝(const std::string& 标题);
  void _放特殊矿效果(const std::string& 效果, eng::Vec2 点);
  // They answer the rocks hit and the assistants excited.
  int _炸一圈(eng::Vec2 中心, double 半径, int64_t 伤害);
  std::vector<eng::Node*> _放迷幻气(eng::Vec2 中心);
  void _弹开附近的矿(eng::Vec2 中心, double 半径);
  void _陨石变身(eng::Vec2 中心);
  void _让助手兴奋(eng::Node* 谁, double 秒);
  bool 震动中() const { return _震动中; }

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;
  // On the screen's first frame drawn, readies the glyphs of every size the
  // combo's text takes, so a new count costs no rasterising in play.
  void draw(eng::Canvas& c) override;
  void process(double dt) override;

 private:
  bool _字备好了 = false;
  // The combo texts on screen, with their grow, turn, rise and fade.
  struct 飘字 {
    eng::Weak<eng::Label> 字;
    double 秒 = 0;
    bool 长成 = false;
    eng::Curve 缩放, 转, 升, 淡;
  };
  std::vector<飘字> _飘字;
  void _摆飘字();
  bool _摆飘字挂上了 = false;
  eng::Timer* _连击计时 = nullptr;
  bool _震动中 = false;
  // Where each rock that is being knocked aside stands at rest.
  std::unordered_map<const eng::Node*, std::pair<eng::Weak<eng::Node>, eng::Vec2>> _弹开原位;
};
