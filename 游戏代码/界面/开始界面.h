// 开始界面: the first screen. Title over a background chosen from the save,
// a rain of ore pieces, a footer telling how far the save has come, and the
// store-login gate when the login plugin is present.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/timer.h"
#include "engine/core/weak.h"
#include "engine/services/plugins.h"

namespace eng {
class Label;
class TextureRect;
class Button;
}  // namespace eng

class 开始界面 : public eng::Control {
 public:
  const char* type_name() const override { return "开始界面"; }

  static constexpr const char* 账号文件名 = "ozvik账号.json";
  // Shown once, when an unreadable save has just been kept aside.
  static constexpr const char* 坏档告示 =
      "原来的存档坏了读不出来，\n已经原样另存一份放在旁边，这次从头开始。";
  static constexpr double 急雨时长 = 2.5;
  static constexpr double 转场推进缩放 = 1.09;
  static constexpr double 转场合上时长 = 0.38;
  static constexpr double 转场切场停顿 = 0.06;

  // The background that goes with a save object (the loading screen picks
  // the same one).
  static std::string 背景图(const eng::Json& 存档);

  // --- state ---
  bool _已放行 = false;
  bool _SDK就绪 = false;
  bool _想登录 = false;
  bool _出发中 = false;
  bool _有存档 = false;
  eng::Timer* _登录轮询 = nullptr;
  eng::Timer* _雨点 = nullptr;
  int64_t _开雨时刻 = 0;
  // Where the settling elements belong while they wait below it.
  std::vector<std::pair<eng::Control*, float>> _落位;

  // --- children ---
  eng::TextureRect* _背景 = nullptr;
  eng::Control* _装饰层 = nullptr;
  eng::Control* _标题 = nullptr;
  eng::Control* _副标题 = nullptr;
  eng::Button* _主按钮 = nullptr;
  eng::Button* _次按钮 = nullptr;
  eng::Button* _登录钮 = nullptr;
  eng::Label* _登录态 = nullptr;
  eng::Control* _页脚 = nullptr;
  eng::Control* _页脚金币 = nullptr;
  eng::Label* _页脚字 = nullptr;
  eng::Control* _确认面板 = nullptr;
  eng::Control* _木牌 = nullptr;
  eng::Control* _转场 = nullptr;

  // --- operations ---
  void _出发();
  void _问一句();
  void _收起确认();
  void _清空重来();
  void _按登录();
  void _挡住的(const std::string& 原因);
  void _放行游戏按钮();
  void _显示已登录(const std::string& 名字);
  void _飘字(const std::string& 文字);
  void _调登录();
  void _存账号(const eng::plugins::StoreAccount& 账号);
  static eng::Json _读账号();

 protected:
  void on_ready() override;

 private:
  void _读存档();
  void _说存档坏了();
  void _接登录();
  void _入场();
  void _落定后();
  void _开雨();
  void _下一滴();
  void _落一块();
  void _切到加载界面();
  void _点击声();
  void _on_初始化完成(bool 成功, int 代码, const std::string& 消息);
  void _on_登录完成(bool 成功, int 代码, const std::string& 消息,
                    const eng::plugins::StoreAccount& 账号);
  void _on_登录取消();
  eng::Vec2 _屏幕大小() const;
  // The layout's configuration with the game's id on the store from the
  // build setting, the one the phone's store links use too.
  eng::Json _商店配置() const;
  // Tunables, read once.
  std::string _游戏场景 = "游戏布局/加载界面";
  eng::Json _调校商店配置 = eng::Json::object();
};
