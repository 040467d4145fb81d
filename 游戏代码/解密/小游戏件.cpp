/*
 * Builds the shared stage and the small controls that games place on it. Games give design
 * coordinates, and the stage's scale and position map them into the real play area. Each maker
 * hands its control to the parent and returns a plain pointer that does not own it.
 */
#include "游戏代码/解密/小游戏件.h"

#include <algorithm>

#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/解密/小游戏.h"

namespace 小游戏件 {

eng::Control& 搭台(解密场地& 场) {
  const eng::Vec2 区 = 场.区大小();
  // The smaller ratio wins and 1 caps it, so the stage is never enlarged. An area of 496 × 192
  // gives 0.5 and x = (496 - 248) / 2 = 124; y stays at the top.
  const float 缩 = std::min({1.0f, 区.x / 设计大小.x, 区.y / 设计大小.y});
  auto 台 = std::make_unique<eng::Control>();
  台->set_name("台");
  台->set_size(设计大小);
  台->set_scale({缩, 缩});
  台->set_position({(区.x - 设计大小.x * 缩) / 2, 0});
  台->set_mouse_filter(eng::MouseFilter::ignore);
  return *场.区().add(std::move(台));
}

eng::Vec2 台到区(const eng::Control& 台, eng::Vec2 p) {
  // Scale first, then shift: with scale 0.5 and the stage at x = 124, the point (100, 40) becomes
  // (174, 20).
  return 台.position() + eng::Vec2{p.x * 台.scale().x, p.y * 台.scale().y};
}

宽钮* 绿钮(解密场地& 场, eng::Control& 台, std::string 字, eng::Rect2 框) {
  auto 钮 = std::make_unique<宽钮>();
  钮->set_name("钮");
  钮->set_text(std::move(字));
  钮->set_rect(框);
  场.铺钮(*钮, 26);
  return 台.add(std::move(钮));
}

宽图钮* 图钮(eng::Control& 台, std::string_view 图, eng::Rect2 框) {
  auto 钮 = std::make_unique<宽图钮>();
  钮->set_texture_path(图);
  钮->set_rect(框);
  钮->set_pivot_offset(框.size * 0.5f);
  return 台.add(std::move(钮));
}

eng::ColorRect* 块(eng::Node& 父, eng::Rect2 框, eng::Color 色) {
  auto b = std::make_unique<eng::ColorRect>(色);
  b->set_rect(框);
  b->set_mouse_filter(eng::MouseFilter::ignore);
  return 父.add(std::move(b));
}

eng::TextureRect* 图(eng::Node& 父, std::string_view 图, eng::Rect2 框) {
  auto t = std::make_unique<eng::TextureRect>();
  t->set_texture_path(图);
  t->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  t->set_rect(框);
  t->set_mouse_filter(eng::MouseFilter::ignore);
  return 父.add(std::move(t));
}

eng::Label* 字(eng::Node& 父, std::string 文, eng::Rect2 框, int 字号, eng::Color 色) {
  auto l = 控件::字("", 字号, 色);
  l->set_text(std::move(文));
  l->set_h_align(eng::HAlign::center);
  l->set_v_align(eng::VAlign::center);
  l->set_rect(框);
  return 父.add(std::move(l));
}

}  // namespace 小游戏件
