// Discoveries: the record of ore kinds seen, the new-ore popup and the
// encyclopedia screen that lists them.
#pragma once

#include <string>

#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/图鉴界面.h"

class 图鉴系统 : public 子系统 {
 public:
  explicit 图鉴系统(游戏主界面& 屏);

  void _记入图鉴(const std::string& 名字);
  void _弹出新矿提示(const std::string& 名字);
  void _打开图鉴();
  void _刷新图鉴();  // hands the open screen the record as it is now
  // The rows of a table (anything with 名字) that count towards its total.
  template <class 表>
  int _图鉴应有数(const 表& 行们) const {
    int n = 0;
    for (const auto& 行 : 行们) n += 异化开放 || !是异化图鉴项(行.名字);
    return n;
  }

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _上次存的.同(状态().图鉴); }
  void 启动() override;

  struct 部件 {
    图鉴界面* 界面 = nullptr;
  } 部件;
  上次存的<图鉴状态> _上次存的;
};
