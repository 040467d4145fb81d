// Tech: the owned techs and talent levels, the tech-tree card with the lock
// on the tech button, the tech screen and the purchase requests it sends,
// and pushing tech effects into the game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/texture.h"
#include "游戏代码/主界面/子系统.h"

class 科技界面;
namespace eng {
class Button;
class Control;
class TextureRect;
}  // namespace eng

class 科技系统 : public 子系统 {
 public:
  explicit 科技系统(游戏主界面& 主屏);
  static constexpr eng::Vec2 锁尺寸{30, 36};

  bool _科(std::string_view id) const;
  int _天赋等级(std::string_view id) const;
  int64_t 科技树花费() const { return _科技树花费; }

  void _刷新科技界面();
  // Everything tech decides that is pushed rather than read at the moment of use.
  void _应用科技效果();
  // The developer area: every implemented plain tech owned; every talent at
  // its cap. Each applies the tech effects.
  void _全解锁();
  void _天赋练满();
  void _应用粘液科技();

  void _尝试解锁科技树();
  void _打开科技();
  void _on_科技请求解锁(const std::string& id, int64_t 价);
  void _on_助手请求升级(const std::string& id, int64_t 价);

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _上次存的.同(状态().科技); }
  void 启动() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;  // 科技树
    eng::Button* 科技按钮 = nullptr;
    科技界面* 界面 = nullptr;
    eng::TextureRect* 锁 = nullptr;  // built on the tech button
  } 部件;

 private:
  void _搭建科技锁();
  void _刷新科技锁();
  void _锁弹飞();
  eng::Vec2 _按钮顶中() const;

  int64_t _科技树花费 = 150;
  eng::TextureRef _锁贴图;
  上次存的<科技状态> _上次存的;
};
