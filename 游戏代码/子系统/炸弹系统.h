// Carrying an item out of the warehouse: a bomb onto the rock field, food
// onto an assistant. The picture follows the finger; letting go over a
// target settles it, letting go unmoved elsewhere keeps it in hand until the
// next press decides, anything else puts it back. Dropped bombs fall, burn
// and strike every rock in reach once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/layout.h"
#include "engine/core/tween.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"

namespace eng {
class TextureRect;
}

class 炸弹系统 : public 子系统 {
 public:
  explicit 炸弹系统(游戏主界面& 屏);

  static constexpr float 拖动阈值 = 24;
  static constexpr eng::Vec2 拖炸弹尺寸{118, 136};
  static constexpr float 提示上移 = 26;
  static constexpr int64_t 默认伤害 = 15;

  void _on_仓库拖出(const std::string& 名字, eng::Vec2 起点);
  void _开始拖炸弹(const std::string& 名字, eng::Vec2 屏幕点);
  void _拖炸弹跟手(eng::Vec2 指针);
  void _松手结算(eng::Vec2 指针);
  void _点下结算(eng::Vec2 指针);
  void _收回炸弹影子(const std::string& 文字, eng::Vec2 屏幕位置);
  void _丢下一枚炸弹(eng::Vec2 场上点);
  eng::Vec2 _矿场局部点(eng::Vec2 屏幕点) const;
  void _on_炸弹爆炸(eng::Vec2 中心, double 半径, int64_t 力度);

  // Sees every event before the assistants and the GUI.
  bool input(const eng::InputEvent& e) override;
  // Bombs of the old life burn out with it, and what is in hand goes back.
  void 重置(保留 留) override;

  // --- what the drag is doing (read by the screen and tests) ---
  eng::TextureRect* 影子() const { return _拖炸弹影子.get(); }
  const std::string& 拖着的() const { return _拖炸弹名字; }
  bool 拖动中() const { return _拖炸弹中; }
  bool 手持中() const { return _手持炸弹; }
  bool 动过() const { return _拖炸弹动过; }

 private:
  // A pointer as the platform tells them apart: a finger by its index, or the mouse.
  struct 指针 {
    bool 触摸 = false;
    int 序号 = 0;
    bool operator==(const 指针&) const = default;
  };
  static 指针 _指针(const eng::InputEvent& e);
  void _影子到(eng::Vec2 屏幕点);
  bool _在矿场里(eng::Vec2 屏幕点) const;
  bool _喂到(eng::Vec2 指针);
  bool _这里能放(eng::Vec2 指针) const;
  // The drag ends: its state is cleared and the picture goes, put back
  // (shrinking with a snap) or let go where it is.
  void _影子走了(bool 放回);
  std::shared_ptr<eng::LayoutPackage> _包(std::string_view 场景);

  eng::Weak<eng::TextureRect> _拖炸弹影子;
  std::string _拖炸弹名字;
  bool _拎着喂料 = false;
  bool _拖炸弹中 = false;
  bool _手持炸弹 = false;
  eng::Vec2 _拖炸弹按下位置;
  bool _拖炸弹动过 = false;
  std::optional<指针> _拖的指针;  // none: any pointer's release settles
  std::optional<指针> _上次按下;  // the last real press, which may be starting a drag
  eng::Vec2 _上次按下处;
  // The platform's twin of a press just settled, still to come.
  std::optional<eng::Vec2> _吞孪生;
  std::shared_ptr<eng::Tween> _影子动画;
  std::map<std::string, std::shared_ptr<eng::LayoutPackage>, std::less<>> _炸弹包;
};
