// Choosing from items: a drop-down (OptionButton) and a list where several
// rows can be selected (ItemList).
#pragma once

#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/button.h"

namespace eng {

class OptionButton : public Button {
 public:
  OptionButton();
  ~OptionButton() override;
  const char* type_name() const override { return "OptionButton"; }

  void add_item(std::string text);
  void clear_items();
  size_t item_count() const { return items_.size(); }
  const std::string& item_text(size_t i) const;
  int selected() const { return selected_; }
  // Programmatic selection: no signal; -1 selects nothing.
  void select(int index);
  // Fires when the player picks an item from the list.
  Signal<int> item_selected;

  void show_popup();
  void hide_popup();
  bool is_popup_open() const { return static_cast<bool>(popup_); }

  void draw(Canvas& canvas) override;
  Vec2 content_minimum_size() const override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 protected:
  void on_exit() override;

 private:
  void pick(int index);
  std::vector<std::string> items_;
  int selected_ = -1;
  Weak<Control> popup_;
};

class ItemList : public Control, public PressCancelable {
 public:
  enum class SelectMode : uint8_t { single, multi };
  ItemList();
  const char* type_name() const override { return "ItemList"; }

  void add_item(std::string text);
  void clear_items();
  size_t item_count() const { return items_.size(); }
  const std::string& item_text(size_t i) const;
  SelectMode select_mode = SelectMode::single;
  // In multi mode a tap toggles a row; in single mode it selects only it.
  void select(int index, bool single = true);
  void deselect(int index);
  void deselect_all();
  bool is_selected(int index) const;
  std::vector<int> selected_items() const;

  Signal<int> item_selected;         // single mode
  Signal<int, bool> multi_selected;  // multi mode: row, now selected

  TextStyle text_style;
  StyleBox style_background, style_selected;
  float row_padding = 8;
  float row_height() const;
  int row_at(float local_y) const;

  Vec2 content_minimum_size() const override;
  void gui_input(const InputEvent& e) override;
  void cancel_press() override { press_row_ = -1; }
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  int press_row_ = -1;
};

}  // namespace eng
