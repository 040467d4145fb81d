// 加载界面: loads the main screen's layout off the main loop while a bar
// fills and a dinosaur runs on its edge, then puts the main screen in place
// underneath, covers its two-frame start-up and goes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/control.h"
#include "engine/core/layout.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class 加载界面 : public eng::Control {
 public:
  const char* type_name() const override { return "加载界面"; }

  // What is loaded; a layout may name another (tunable "主场景").
  static constexpr const char* 主场景 = "游戏布局/游戏主界面";
  static constexpr const char* 恐龙贴图 = "游戏图片/UI图片/绿恐龙.png";
  static constexpr int 恐龙帧数 = 24;
  static constexpr double 恐龙每秒帧 = 24;
  static constexpr double 恐龙缩放 = 3.0;
  static constexpr double 恐龙基准高 = -44;
  static constexpr double 进度时长 = 1.3;
  static constexpr double 真进度上限 = 0.9;
  static constexpr double 收尾停顿 = 0.25;
  static constexpr double 最短停留 = 0.8;
  static constexpr double 入场缩放 = 1.09;
  static constexpr double 轮播间隔 = 3.2;
  static constexpr double 卡住阈值 = 15.0;
  static constexpr double 同步等待 = 8.0;
  static const char* const 提示们[6];
  static constexpr const char* 卡住提示 = "等太久了？试试重启游戏看看";

  // --- state ---
  double _目标进度 = 0;
  double _真进度 = 0;
  double _进度 = 0;  // what the bar shows
  std::shared_ptr<eng::LayoutPackage> _主场景包;
  bool _加载完了 = false;
  bool _满格了 = false;
  double _跑表 = 0;
  double _露面 = 0;
  int _提示序 = 0;
  double _提示到 = 轮播间隔;
  bool _卡住了 = false;

  void _设进度(double 值);

 protected:
  void on_ready() override;
  void process(double dt) override;

 private:
  enum class 阶段 { 跑条, 等加载, 等露面, 收尾, 交接 };
  void _开始后台加载();
  void _查后台加载();
  void _同步加载();
  void _换提示(const std::string& 文字);
  void _交接();

  阶段 _阶段 = 阶段::跑条;
  std::string _主场景路径 = 主场景;
  bool _问加载 = false;
  double _等了 = 0;
  eng::Control* _条 = nullptr;
  eng::Control* _填充 = nullptr;
  eng::Sprite* _恐龙 = nullptr;
  eng::Label* _百分 = nullptr;
  eng::Label* _小字 = nullptr;
};
