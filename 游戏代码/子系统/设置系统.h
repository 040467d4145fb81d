// Settings: the volumes and the audio buses, the settings screen (opened from
// the phone), the developer commands it sends, and moving the save to another
// device through the clipboard. The other settings belong to what they
// switch (names and auto-feed to the assistants, bars to the field, the
// flash to the combo); this subsystem only hands the screen's changes on.
#pragma once

#include <string>
#include <vector>

#include "engine/services/clipboard.h"
#include "游戏代码/主界面/子系统.h"

class 设置界面;

class 设置系统 : public 子系统 {
 public:
  explicit 设置系统(游戏主界面& 屏);

  void _打开设置();
  void _应用设置(double 音乐, double 音效, bool 显示名字, bool 显示血条, bool 自动喂樱桃);
  void _跑开发者指令(const std::string& 代号, int64_t 值, const std::string& 文本 = "");
  void _发指定物品(int64_t 件数, const std::string& 名字);
  static std::vector<std::string> _可给物品列表();
  void _应用音量();
  void _导出存档();
  void _导入存档();

  设置界面* 界面() const { return 部件.界面; }

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct 部件 {
    设置界面* 界面 = nullptr;
  } 部件;

 private:
  void _收尾();
  void _回开始界面();
  void _飘字(const std::string& 文字, eng::Color 颜色 = {1.0f, 0.9f, 0.7f, 1});
  void _导入(const eng::clipboard::Outcome& 果);

  bool 等剪贴板_ = false;
};
