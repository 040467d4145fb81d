// The phone: its button on the menu, its apps (settings, the store's forum,
// the achievement panel), opening the store's pages, and the rating prompt
// offered once to a player who got deep.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/服务/商店链接.h"
#include "游戏代码/界面/手机界面.h"
#include "游戏代码/界面/评价界面.h"

namespace eng {
class Button;
}

class 手机系统 : public 子系统 {
 public:
  explicit 手机系统(游戏主界面& 屏);

  static constexpr int 评价层数 = 30;
  static constexpr double 评价等待 = 1.4;

  void _打开手机();
  std::vector<手机界面::应用> _手机应用();
  void _打开设置();
  void _打开动态();
  // Tries the links in turn (empty ones skipped), each once the one before
  // was refused, and calls `都不行` when none opened. The answers come later,
  // on the main loop; a phone gone by then tries and says nothing more. A tap
  // while an answer is awaited is let go: it would open the page twice.
  void _依次打开(std::vector<std::string> 链接们, std::function<void()> 都不行);
  bool 等着答复() const { return _等答; }
  void _打开Ozvik游戏页();
  void _看成就();
  // After a floor was bought: the prompt, once per save, 1.4 s later.
  void _查评价();
  void _弹评价();
  void _去评价();
  void _评价以后再();
  评价界面* 评价窗() const { return _评价窗.get(); }

  // The store's ids and pages, the system's opener and the rating switch;
  // tests set their own.
  void 设商店(商店链接::设置 设, 商店链接::打开器 开);
  void 设评价引导(bool 开) { _评价引导 = 开; }

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct {
    eng::Button* 按钮 = nullptr;
    手机界面* 界面 = nullptr;
  } 部件;

 private:
  eng::Vec2 _提示处() const;
  商店链接::设置 _商店 = 商店链接::设置::构建的();
  商店链接::打开器 _打开器 = 商店链接::系统打开器();
  void _试第(std::vector<std::string> 链接们, size_t 第, std::function<void()> 都不行);
  bool _评价引导;
  bool _等答 = false;
  eng::Weak<评价界面> _评价窗;
};
