/*
 * Builds plain style boxes and labels from the values passed in, keeping no state; the caller owns
 * each label.
 */
#include "游戏代码/界面/部件/控件.h"

namespace 控件 {

eng::StyleBox 框(eng::Color 底, eng::Color 边, float 边宽, float 圆角) {
  eng::StyleBox s;
  s.fill = 底;
  s.border_color = 边;
  s.set_border(边宽);
  s.set_radius(圆角);
  return s;
}

std::unique_ptr<eng::Label> 字(std::string 名, int 字号, eng::Color 色, int 描边宽,
                               eng::Color 描边色) {
  auto l = std::make_unique<eng::Label>();
  l->set_name(std::move(名));
  l->set_font_size(字号);
  l->set_font_color(色);
  if (描边宽 > 0) l->set_outline(描边宽, 描边色);
  // Set to ignore, so a label on a button does not swallow its presses.
  l->set_mouse_filter(eng::MouseFilter::ignore);
  return l;
}

}  // namespace 控件
