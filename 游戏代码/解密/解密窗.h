// 解密窗: the window an interactive treasure is decrypted in. Built in code
// for one attempt and put on the effects layer: a dark backdrop that takes
// every pointer event, a framed panel with the title, the description, the
// countdown line, the play area and three buttons, and the intro, playing and
// result pages. It runs one game from the table (小游戏.h) and reports the
// outcome once; closing it reports nothing. Whoever opened it listens to
// 完成 and 请求广告; it removes itself when closed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/control.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "游戏代码/解密/小游戏.h"

namespace eng {
class Button;
class ColorRect;
class Label;
class NinePatchRect;
class Tween;
}  // namespace eng
struct 特殊宝藏;

class 解密窗 : public eng::Control, public 解密场地 {
 public:
  解密窗();
  ~解密窗() override;
  const char* type_name() const override { return "解密窗"; }

  // Panel geometry: at most this big, and at most the screen less these.
  static constexpr float 板最宽 = 640, 板最高 = 900;
  static constexpr float 屏宽留 = 40, 屏高留 = 100;
  static constexpr float 内边 = 72;
  static constexpr float 区顶 = 248, 区高减 = 516;
  static constexpr float 钮顶减 = 256, 钮距 = 64, 钮高 = 56;
  static constexpr const char* 边框图 = "游戏图片/UI图片/边框1.png";

  enum class 页 { 介绍, 进行, 成功, 失败 };

  // Builds the pages for this treasure and plays the entrance. The row must
  // outlive the window (the treasure tables are constants).
  void 打开(std::string 名字, const 特殊宝藏& 行);
  // Removes the window; a game under way is dropped without an outcome.
  void 关闭();

  eng::Signal<bool> 完成;  // once per played game: won or lost
  eng::Signal<> 请求广告;

  // Tests build their own game here instead of the table's.
  小游戏工厂 造法;

  页 当前页() const { return _页; }
  const std::string& 名字() const { return _名字; }
  const std::string& 玩法() const { return _玩法; }
  小游戏* 游戏() const { return _游戏; }
  eng::Control* 板() const { return _板; }
  eng::Label* 标题() const { return _标题; }
  eng::Label* 说明() const { return _说明; }
  eng::Label* 倒计时() const { return _倒计时; }
  eng::Button* 钮(int i) const { return _钮[static_cast<size_t>(i)]; }
  eng::Vec2 板大小() const { return _板大小; }

  // The two-crystal legend ("+1", red "-1") as a centred row at that height:
  // the intro of whack-a-crystal and the game itself show it.
  static void _搭水晶图例(eng::Control& 父, float 顶);
  // Empties the play area and lets it ignore input again.
  void _清区();
  void _开始();

  // --- 解密场地 ---
  eng::Control& 区() override;
  eng::Vec2 区大小() const override;
  bool 进行中() const override { return _进行中; }
  double 剩余() const override { return _剩余; }
  void 成功() override;
  void 失败(std::string 原因 = "") override;
  void 刷倒计时() override;
  void 飘字小(eng::Vec2 位置, std::string 字, eng::Color 色) override;
  void _飘字小(eng::Vec2 位置, std::string 字, eng::Color 色) { 飘字小(位置, std::move(字), 色); }
  void 铺钮(eng::Button& 钮, int 字号 = 22) override;
  void 设说明(std::string 字) override;
  eng::Vec2 指针() const override { return _指针; }
  eng::Random& 随机() override { return _随机; }

  void process(double dt) override;
  bool input(const eng::InputEvent& e) override;
  void resized() override;

 protected:
  void on_enter() override;

 private:
  class 游戏区;
  void _铺满();
  void _排版();
  void _介绍页();
  void _结束页(bool 赢, const std::string& 原因);
  void _丢游戏();
  void _区输入(const eng::InputEvent& e);

  std::string _名字, _玩法;
  const 特殊宝藏* _行 = nullptr;
  页 _页 = 页::介绍;
  bool _进行中 = false;
  bool _关了 = false;
  double _剩余 = 0;
  eng::Vec2 _指针{};
  eng::Vec2 _板大小{板最宽, 板最高};
  eng::Random _随机;

  eng::ColorRect* _幕 = nullptr;
  eng::Control* _板 = nullptr;
  eng::NinePatchRect* _框 = nullptr;
  eng::Label* _标题 = nullptr;
  eng::Label* _说明 = nullptr;
  eng::Label* _倒计时 = nullptr;
  游戏区* _区 = nullptr;
  std::array<eng::Button*, 3> _钮{};
  小游戏* _游戏 = nullptr;
  std::shared_ptr<eng::Tween> _入场, _闪抖;
};
