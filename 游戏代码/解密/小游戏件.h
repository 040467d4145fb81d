// Pieces the untimed games share: a stage at the games' own size that fits
// the real play area, buttons whose touch zone reaches past their face, and
// the small makers of blocks, pictures and labels. The games act when a
// button goes down, not when it is let go: a stop, a cut or a throw lands
// where the finger touched, not a sweep later.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

class 解密场地;

namespace 小游戏件 {

// The size the games lay their pieces out at (the play area at full size).
inline constexpr eng::Vec2 设计大小{496, 384};

// The stage: a control of the design size in the play area, scaled down to
// fit a smaller one and centred; pieces go in it at design coordinates.
eng::Control& 搭台(解密场地& 场);
// A point of the stage in the play area's coordinates (floating texts).
eng::Vec2 台到区(const eng::Control& 台, eng::Vec2 p);

// A button that also takes presses a little past its face, so a thumb that
// lands just beside it still counts.
class 宽钮 : public eng::Button {
 public:
  explicit 宽钮(float 垫 = 14) : _垫(垫) {}
  bool has_point(eng::Vec2 local) const override { return local_rect().grown(_垫).contains(local); }

 private:
  float _垫;
};

class 宽图钮 : public eng::TextureButton {
 public:
  explicit 宽图钮(float 垫 = 10) : _垫(垫) {}
  bool has_point(eng::Vec2 local) const override { return local_rect().grown(_垫).contains(local); }

 private:
  float _垫;
};

// A green button of the window's look with its text at size 26.
宽钮* 绿钮(解密场地& 场, eng::Control& 台, std::string 字, eng::Rect2 框);
// A picture button, fitted keep-aspect and centred.
宽图钮* 图钮(eng::Control& 台, std::string_view 图, eng::Rect2 框);
// A flat block that lets presses through.
eng::ColorRect* 块(eng::Node& 父, eng::Rect2 框, eng::Color 色);
// A picture that lets presses through, fitted keep-aspect and centred.
eng::TextureRect* 图(eng::Node& 父, std::string_view 图, eng::Rect2 框);
// A label that lets presses through, centred both ways in its box.
eng::Label* 字(eng::Node& 父, std::string 文, eng::Rect2 框, int 字号, eng::Color 色);

// Brown text on the window's panel.
inline constexpr eng::Color 棕{0.42f, 0.28f, 0.12f, 1};

}  // namespace 小游戏件
