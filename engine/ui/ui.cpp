/*
 * Ties layout type names to factories that build the matching controls, so a layout can create a
 * control from its name alone.
 */
#include "engine/ui/ui.h"

#include "engine/core/layout.h"

namespace eng {

namespace {
// The factory makes a new T with no arguments on each call, so a type listed below needs a default
// constructor.
template <class T>
void reg(LayoutRegistry& r, const char* name) {
  r.register_type(name, [] { return std::make_unique<T>(); });
}
}  // namespace

// Names are the keys layouts use, so renaming one here breaks the layouts that mention it.
void register_ui_types() {
  LayoutRegistry& r = LayoutRegistry::instance();
  reg<Label>(r, "Label");
  reg<ColorRect>(r, "ColorRect");
  reg<TextureRect>(r, "TextureRect");
  reg<NinePatchRect>(r, "NinePatchRect");
  reg<Panel>(r, "Panel");
  reg<PanelContainer>(r, "PanelContainer");
  reg<VBoxContainer>(r, "VBoxContainer");
  reg<HBoxContainer>(r, "HBoxContainer");
  reg<GridContainer>(r, "GridContainer");
  reg<MarginContainer>(r, "MarginContainer");
  reg<CenterContainer>(r, "CenterContainer");
  reg<ScrollContainer>(r, "ScrollContainer");
  reg<Button>(r, "Button");
  reg<TextureButton>(r, "TextureButton");
  reg<HSlider>(r, "HSlider");
  reg<SpinBox>(r, "SpinBox");
  reg<OptionButton>(r, "OptionButton");
  reg<ItemList>(r, "ItemList");
  reg<LineEdit>(r, "LineEdit");
  reg<ConfirmationDialog>(r, "ConfirmationDialog");
  reg<ClipFrame>(r, "ClipFrame");
  reg<AnimatedSprite>(r, "AnimatedSprite");
  reg<Sprite>(r, "Sprite");
  reg<CustomDraw>(r, "CustomDraw");
  reg<Line2D>(r, "Line2D");
}

}  // namespace eng
