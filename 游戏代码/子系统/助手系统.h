// The dinosaur assistants: hiring through the naming dialog, the cap, the
// card, placing them on the field, feeding, and what they pick up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/timer.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"

class 助手;
class 取名框;
namespace eng {
class Control;
}

class 助手系统 : public 子系统 {
 public:
  explicit 助手系统(游戏主界面& 屏);

  static constexpr int64_t 助手价格 = 120;
  static constexpr int 助手基础上限 = 3;
  static constexpr double 自动喂间隔 = 2.0;
  static constexpr double 香蕉掉率 = 0.012;
  static constexpr int 香蕉最浅层 = 5;
  static constexpr double 喂到够了 = 1.0;  // auto-feeding skips more cherry time than this
  static constexpr float 喂料判定外扩 = 16;

  int64_t _下一只助手价钱() const;
  // The settings: names on the plates, and feeding cherries by itself.
  void 设名字可见(bool 可见);
  void 设自动喂樱桃(bool 开);
  // Straight to a number of assistants (the developer area), up to the cap.
  void _设助手数(int 数);
  void _尝试雇佣助手();
  void _雇下助手(const std::string& 名字);
  void _放弃雇佣助手();
  void _重算恐龙上限();
  void _刷新助手();
  助手* _放一只助手(int 序号, bool 临时);
  void _应用助手天赋();
  std::string _默认恐龙名() const;
  void _补齐助手名字();
  void _弹取名框(const std::string& 默认名);

  // The assistant at a screen point, looking from the last placed back;
  // 外扩 grows each box (food is dropped generously).
  助手* _助手在(eng::Vec2 屏幕位置, float 外扩 = 0) const;
  // Feeds one held item to an assistant; false when nothing was fed (a
  // temporary one refuses, or none is left in stock by now).
  bool _喂樱桃(助手* 谁, const std::string& 物品名);
  void _自动喂樱桃一次();
  void _撒落樱桃(eng::Vec2 屏幕位置);
  void _拾起樱桃(const std::string& 名字, eng::Vec2 屏幕位置);
  void _撒落香蕉(eng::Vec2 屏幕位置);
  static constexpr double 拾取间隔 = 0.7;
  static constexpr double 近拾间隔 = 0.5;
  static constexpr float 近拾距离 = 72;
  // With dino_loot: one thing lying on the field fetched per run, wherever
  // the assistants are (chests and treasures first once they lie there) …
  void _跑恐龙拾取();
  // … and each assistant picks up the junk right beside it.
  void _恐龙拾取();

  std::vector<助手*> _助手们() const;  // hired ones first, then the temporary one
  bool _临时恐龙在() const;            // the video's loan has not run out

  bool input(const eng::InputEvent& e) override;
  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;
  } 部件;

 private:
  void _on_石头碎了(eng::Vec2 中心);
  void _记下红皮(const 助手* 谁);
  void _刷新计时();
  bool _启动过 = false;
  int _红皮序号(const 助手* 谁) const;

  std::vector<eng::Weak<助手>> _在场;
  std::string _待雇名字;
  std::shared_ptr<eng::LayoutPackage> _助手包;
  eng::Timer* _自动喂计时 = nullptr;
  eng::Timer* _拾取计时 = nullptr;
  eng::Timer* _近拾计时 = nullptr;
  eng::Weak<取名框> _取名框;
};
