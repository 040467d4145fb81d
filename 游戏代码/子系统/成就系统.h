// Achievements: the codes the store accepted, each reported at most once.
// It hears what the others raise (达成成就, 转生了, 图鉴记下了) and, after
// every load, reports again what the state proves. The store's features
// service is found at each call: on the desktop it is absent and nothing is
// reported or recorded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "游戏代码/主界面/子系统.h"

class 成就系统 : public 子系统 {
 public:
  explicit 成就系统(游戏主界面& 屏);

  // Recorded only when the store accepted it; a code without an id
  // ("第10层"), or one already recorded, does nothing.
  void _报成就(std::string_view 代号);
  // The lasting codes, from the state as loaded.
  void _补查成就();
  // The phone's achievement app: the store's panel, or a toast why not.
  void _看成就();

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

 private:
  void _查矿石();
  bool _待补查 = false;
  std::vector<std::string> _攒着;  // raised while a load settled
};
