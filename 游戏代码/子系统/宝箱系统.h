// Chests and keys: their drops from broken rocks, the chests lying on the
// field and the keys thrown as ground items, picking both up, the wooden
// chest's pity hand-out on entering a floor, and the opening — from the
// warehouse's use request to the prize presented and recorded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/layout.h"
#include "engine/core/math.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/规则/宝箱种类表.h"
#include "游戏代码/场上/木头宝箱.h"

class 开箱展示;

class 宝箱系统 : public 子系统 {
 public:
  explicit 宝箱系统(游戏主界面& 屏);
  static constexpr double 摆箱延时 = 0.3;  // after the warehouse closes
  static constexpr double 记下延时 = 1.1;  // after the chest is placed: the hint shows
  using 种类 = 宝箱种类表::宝箱种类;

  // The rolls for one broken rock, kind by kind.
  void _撒落宝箱(eng::Vec2 屏幕位置);
  void _撒落钥匙(eng::Vec2 屏幕位置);
  void _撒落某只宝箱(const 种类& 种, eng::Vec2 屏幕位置);
  void _撒落某把钥匙(const 种类& 种, eng::Vec2 屏幕位置);
  // A chest onto the field at the broken rock; null when it cannot be made.
  木头宝箱* _抛出宝箱(const 种类& 种, eng::Vec2 屏幕位置);

  void _on_地上宝箱被捡起(eng::Vec2 屏幕位置, 木头宝箱* 箱, const std::string& 箱名);
  void _拾起钥匙(const std::string& 名字, eng::Vec2 屏幕位置, const std::string& 钥匙名);

  void _检查发宝箱保底();
  void _发某只箱子的保底(const 种类& 种);

  void _on_仓库使用(const std::string& 名字);
  void _开宝箱(const 种类& 种);

  bool _有钥匙(std::string_view 钥匙名) const;
  eng::Vec2 _开箱摆点() const;  // field coordinates
  bool _地上还有宝箱() const;
  bool _地上有这种宝箱(std::string_view 箱名) const;
  const std::vector<eng::Weak<木头宝箱>>& 地上() const { return _地上宝箱; }
  木头宝箱* 正在开的箱() const { return _木头宝箱.get(); }
  宝箱种类表::情形 _情形(const 种类& 种) const;

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _上次存的.同(状态().宝箱); }
  // The "宝箱" object as a save holds it, with the loading's coercions.
  static 宝箱状态 _读宝箱状态(const eng::Json* 值);

  std::string 场景 = "游戏布局/木头宝箱";  // tests point it elsewhere

 private:
  void _清掉没了的();
  void _解锁();  // the lock of this subsystem's opening, if it holds one
  std::shared_ptr<eng::LayoutPackage> _包();
  std::unique_ptr<木头宝箱> _新箱();

  std::shared_ptr<eng::LayoutPackage> _场景包;
  std::string _场景包名;
  std::vector<eng::Weak<木头宝箱>> _地上宝箱;
  eng::Weak<木头宝箱> _木头宝箱;  // being opened, from its placing until the prize is recorded
  eng::Weak<木头宝箱> _开着的箱;  // the same chest, until its show ends and it leaves
  eng::Weak<开箱展示> _展示;
  bool _锁着 = false;
  上次存的<宝箱状态> _上次存的;
};
