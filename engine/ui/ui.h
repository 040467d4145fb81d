// The UI controls in one include, and their registration with layouts.
#pragma once

#include "engine/ui/animated_sprite.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/lists.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style.h"

namespace eng {

// Registers every control with LayoutRegistry under its type name
// ("Label", "Button", "VBoxContainer", ...). Safe to call more than once.
void register_ui_types();

}  // namespace eng
