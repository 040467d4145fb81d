// The small makers every screen and window builds its widgets with: a style
// box and a label. Each screen passes its own colours, so its look stays its own.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"

namespace 控件 {

// A flat box: fill, border of one width, rounded corners.
eng::StyleBox 框(eng::Color 底, eng::Color 边, float 边宽, float 圆角);

// A named label that lets presses through to what is under it; an outline
// only when 描边宽 is above zero.
std::unique_ptr<eng::Label> 字(std::string 名, int 字号, eng::Color 色, int 描边宽 = 0,
                               eng::Color 描边色 = {});

}  // namespace 控件
