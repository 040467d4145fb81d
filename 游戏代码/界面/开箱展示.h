// 开箱展示: the full-screen presentation of one prize — veil, flash, two
// wheels of rays behind a halo, the picture and its lines — waiting for a tap
// anywhere. Its owner makes a new one for each prize, puts it on the effects
// layer, calls 播 and listens for 播完了. It covers the screen and takes every
// pointer event while it exists.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class ColorRect;
class Label;
class TextureRect;
class Tween;
}  // namespace eng

struct 展示内容 {
  std::string 名字;
  std::string 说明;
  std::string 作用;
  std::string 贴图;  // a picture path; empty: none
};

// A wheel of light rays: a faint disc, N triangles from the centre to the
// rim, and a ring. It turns by a fixed angle every frame it processes (not by
// time: a faster screen turns it faster, as the game always did).
class 光轮 : public eng::Control {
 public:
  光轮(int 条数, float 每帧度数, float 亮度);
  const char* type_name() const override { return "光轮"; }

  float 角度() const { return _角度; }  // degrees, in [0, 360)
  int 条数() const { return _条数; }
  float 每帧度数() const { return _每帧度数; }

  void process(double dt) override;
  void draw(eng::Canvas& canvas) override;

 private:
  int _条数;
  float _每帧度数;
  float _亮度;
  float _角度 = 0;
  // Kept between frames so a turning wheel allocates nothing.
  std::vector<eng::Vec2> _点;
  std::vector<eng::Color> _色;
};

class 开箱展示 : public eng::Control {
 public:
  开箱展示();
  const char* type_name() const override { return "开箱展示"; }

  // Screen rows: vertical centre and height of each line, and the height the
  // wheels, the halo and the picture are centred on.
  static constexpr float 中心高 = 470;
  static constexpr float 光轮直径 = 640;
  static constexpr float 图边 = 168;
  enum 行 { 顶行, 名字行, 说明行, 作用行, 提示行, 行数 };
  static constexpr std::array<float, 行数> 行中 = {96, 660, 730, 800, 1060};
  static constexpr std::array<float, 行数> 行高 = {40, 62, 40, 48, 40};
  // When the intro ends and taps start to count (the sum of its stages).
  static constexpr double 可点秒 = 0.06 + 0.3 + 0.7 + 0.5 + 0.06 + 0.1 + 0.08 + 0.08;
  static constexpr double 收场秒 = 0.18;

  void 播(const 展示内容& 内容);
  // Ends the show; acts only while open and tappable.
  void 关闭();
  bool 开着() const { return _开着; }
  bool 可点() const { return _可点; }

  eng::Signal<> 播完了;  // once the closing animation has finished

  eng::Label* 字行(行 i) const { return _行[i]; }
  光轮* 后光轮() const { return _后轮; }
  光轮* 前光轮() const { return _前轮; }
  eng::TextureRect* 图() const { return _图; }
  eng::TextureRect* 光晕() const { return _光晕; }

  void gui_input(const eng::InputEvent& e) override;
  void resized() override;

 protected:
  void on_enter() override;

 private:
  void _铺满();
  void _排版();
  void _转(bool 转);
  void _开始呼吸();

  bool _开着 = false;
  bool _可点 = false;
  点按识别 _点按;
  eng::ColorRect* _幕 = nullptr;
  eng::ColorRect* _闪 = nullptr;
  光轮* _后轮 = nullptr;
  eng::TextureRect* _光晕 = nullptr;
  光轮* _前轮 = nullptr;
  eng::TextureRect* _图 = nullptr;
  std::array<eng::Label*, 行数> _行{};
  // How far below its row each line still is while it rises in.
  std::array<float, 行数> _下沉{};
  std::shared_ptr<eng::Tween> _开场, _呼吸, _收场;
};
