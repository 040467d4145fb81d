/*
 * Offers a choice of text rows in two forms. OptionButton builds a full-screen popup under the
 * tree's root with one Button per item; a press there runs pick(), which closes the popup, updates
 * the button's text and signals. The tree owns the popup and the button keeps a weak reference, so
 * the button must close it when it goes away. ItemList draws its own rows and acts on release,
 * keeping items_ and selected_ the same length. In both, select() emits no selection signal; only
 * the player's choice does.
 */
#include "engine/ui/lists.h"

#include "engine/core/input.h"
#include "engine/core/tree.h"
#include "engine/ui/containers.h"
#include "engine/ui/style.h"

namespace eng {

namespace {
const std::string kEmpty;

// Full screen: a tap outside the list closes it, Escape too.
class DropdownPopup : public Control {
 public:
  DropdownPopup() {
    set_name("_dropdown");
    set_process_input(true);
  }
  const char* type_name() const override { return "DropdownPopup"; }
  void gui_input(const InputEvent& e) override {
    if (e.type == InputType::mouse_button && e.pressed) close();
  }
  bool input(const InputEvent& e) override {
    if (e.type == InputType::key && e.pressed && e.key == Key::escape) {
      close();
      return true;
    }
    return false;
  }
  // Can run twice, as when a tap and hide_popup() both close it. It hides at once but frees later,
  // because pick() gets here from a signal of a button inside this popup.
  void close() {
    if (is_queued_for_deletion()) return;
    hide();
    queue_free();
  }
};
}  // namespace

OptionButton::OptionButton() {
  h_align = HAlign::left;
  pressed.connect(this, [this] { show_popup(); });
}

// The popup hangs under the root, not under this button, so it would stay on screen without this.
OptionButton::~OptionButton() {
  if (Control* p = popup_.get()) p->queue_free();
}

void OptionButton::on_exit() {
  Button::on_exit();
  hide_popup();
}

void OptionButton::add_item(std::string text) {
  items_.push_back(std::move(text));
  // With nothing selected, an added item makes row 0 the selection, so the first item shows by
  // default.
  if (selected_ < 0) select(0);
  minimum_size_changed();
}

void OptionButton::clear_items() {
  items_.clear();
  selected_ = -1;
  set_text("");
}

const std::string& OptionButton::item_text(size_t i) const {
  return i < items_.size() ? items_[i] : kEmpty;
}

void OptionButton::select(int index) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) index = -1;
  selected_ = index;
  set_text(index >= 0 ? items_[static_cast<size_t>(index)] : "");
}

// The signal comes last, so a handler finds the popup closed and the new selection in place.
// Picking the current item again signals too.
void OptionButton::pick(int index) {
  hide_popup();
  select(index);
  item_selected.emit(index);
}

void OptionButton::show_popup() {
  SceneTree* t = tree();
  if (!t || popup_ || items_.empty() || disabled()) return;
  auto popup = std::make_unique<DropdownPopup>();
  auto panel = std::make_unique<PanelContainer>();
  panel->style().fill = {0.1f, 0.1f, 0.12f, 0.97f};
  panel->style().border_color = {1, 1, 1, 0.2f};
  panel->style().set_border(1);
  panel->style().set_margin(4);
  auto list = std::make_unique<VBoxContainer>();
  list->set_separation(2);
  for (size_t i = 0; i < items_.size(); ++i) {
    auto b = std::make_unique<Button>(items_[i]);
    b->set_font_size(font_size());
    b->h_align = HAlign::left;
    b->set_focus_mode(FocusMode::none);
    b->style_focus = {};
    if (static_cast<int>(i) == selected_) b->style_normal.fill = b->style_hover.fill;
    int index = static_cast<int>(i);
    b->pressed.connect(this, [this, index] { pick(index); });
    list->add(std::move(b));
  }
  panel->add(std::move(list));
  Rect2 g = global_rect();
  Vec2 screen = t->screen_size();
  Vec2 m = panel->combined_minimum_size();
  float w = std::max(g.size.x, m.x);
  float h = std::min(m.y, screen.y - 20);
  // Below the button if it fits, else above. On a screen 720 high, a button from 600 to 640 and a
  // list of 200 give 642, which would end at 842, so the list moves to 398.
  float y = g.end().y + 2;
  if (y + h > screen.y) y = std::max(0.f, g.pos.y - 2 - h);
  // The inner max keeps the upper bound from falling below 0 when the list is wider than the
  // screen; std::clamp requires ordered bounds.
  float x = std::clamp(g.pos.x, 0.f, std::max(0.f, screen.x - w));
  panel->set_rect({x, y, w, h});
  popup->add(std::move(panel));
  auto* added = t->root()->add(std::move(popup));
  // Covering the whole root lets a press outside the panel reach the popup, and makes the panel's
  // local position equal its screen position.
  added->set_anchors_preset_full_rect();
  popup_ = added->weak<Control>();
}

void OptionButton::hide_popup() {
  if (auto* p = dynamic_cast<DropdownPopup*>(popup_.get())) p->close();
  popup_.reset();
}

Vec2 OptionButton::content_minimum_size() const {
  Vec2 m = Button::content_minimum_size();
  float widest = 0;
  // Measures every item, so that selecting a longer one does not need a wider button. With a
  // widest text of 90, margins of 12 and font size 20, the result is 114 + 20 = 134, unless the
  // base width is larger.
  for (auto& s : items_) widest = std::max(widest, measure_text(s, text_style()).x);
  float arrow = static_cast<float>(font_size());
  return {std::max(m.x, widest + style_normal.margin_left + style_normal.margin_right) + arrow,
          m.y};
}

void OptionButton::draw(Canvas& canvas) {
  Button::draw(canvas);
  // The drop-down mark at the right.
  float s = static_cast<float>(font_size()) * 0.45f;
  float cx = size().x - style_normal.margin_right - s * 0.5f, cy = size().y * 0.5f;
  Vec2 tri[3] = {
      {cx - s * 0.5f, cy - s * 0.3f}, {cx + s * 0.5f, cy - s * 0.3f}, {cx, cy + s * 0.4f}};
  canvas.draw_polygon(tri, current_text_color());
}

bool OptionButton::set_property(std::string_view key, const Json& v) {
  if (key == "items") {
    if (!v.is_array()) return false;
    // Checked in full before anything is cleared, so a bad array leaves the old items. Loading
    // items resets the selection to the first one, so "selected" has to be set afterwards.
    for (auto& x : v)
      if (!x.is_string()) return false;
    clear_items();
    for (auto& x : v) add_item(x.get<std::string>());
    return true;
  }
  if (key == "selected") {
    int i;
    if (!json_int(v, i)) return false;
    select(i);
    return true;
  }
  return Button::set_property(key, v);
}

void OptionButton::describe(Json& out) const {
  Button::describe(out);
  out["selected"] = selected_;
}

// ------------------------------------------------------------------ ItemList

ItemList::ItemList() {
  text_style.size = 20;
  style_background.fill = {0.08f, 0.08f, 0.1f, 0.85f};
  style_background.set_radius(6);
  style_selected.fill = {0.3f, 0.55f, 1, 0.45f};
  style_selected.set_radius(4);
}

void ItemList::add_item(std::string text) {
  items_.push_back(std::move(text));
  selected_.push_back(false);
  minimum_size_changed();
}

void ItemList::clear_items() {
  items_.clear();
  selected_.clear();
  minimum_size_changed();
}

const std::string& ItemList::item_text(size_t i) const {
  return i < items_.size() ? items_[i] : kEmpty;
}

void ItemList::select(int index, bool single) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  // In multi mode with row 0 selected, select(2, false) gives rows 0 and 2, while select(2) leaves
  // only 2. A bad index has returned above with the selection untouched.
  if (single || select_mode == SelectMode::single) deselect_all();
  selected_[static_cast<size_t>(index)] = true;
}

void ItemList::deselect(int index) {
  if (index >= 0 && static_cast<size_t>(index) < items_.size())
    selected_[static_cast<size_t>(index)] = false;
}

void ItemList::deselect_all() { std::fill(selected_.begin(), selected_.end(), false); }

bool ItemList::is_selected(int index) const {
  return index >= 0 && static_cast<size_t>(index) < selected_.size() &&
         selected_[static_cast<size_t>(index)];
}

std::vector<int> ItemList::selected_items() const {
  std::vector<int> out;
  for (size_t i = 0; i < selected_.size(); ++i)
    if (selected_[i]) out.push_back(static_cast<int>(i));
  return out;
}

float ItemList::row_height() const {
  return std::round(font_metrics().line_height(text_style.size) + row_padding);
}

int ItemList::row_at(float y) const {
  float top = style_background.margin_top;
  // Tested first because the cast truncates towards zero and would turn a point just above the
  // rows into row 0. With a top margin of 4 and rows of 34, y = 80 gives 76 / 34, row 2.
  if (y < top) return -1;
  int r = static_cast<int>((y - top) / row_height());
  return r < static_cast<int>(items_.size()) ? r : -1;
}

Vec2 ItemList::content_minimum_size() const {
  float w = 0;
  for (auto& s : items_) w = std::max(w, font_metrics().measure_line(s, text_style.size).x);
  const StyleBox& b = style_background;
  return {w + 2 * row_padding + b.margin_left + b.margin_right,
          row_height() * static_cast<float>(items_.size()) + b.margin_top + b.margin_bottom};
}

void ItemList::gui_input(const InputEvent& e) {
  if (e.is_touch()) return;
  if (e.type != InputType::mouse_button || e.button != MouseButton::left) return;
  if (e.pressed) {
    press_row_ = row_at(e.position.y);
    return;
  }
  // A tap is press and release on the same row, not cancelled by a scroll.
  int row = has_point(e.position) ? row_at(e.position.y) : -1;
  // The stored row is cleared before any signal, so a second release does nothing. cancel_press()
  // sets it to -1 as well, which fails the comparison below.
  int pressed_row = press_row_;
  press_row_ = -1;
  if (row < 0 || row != pressed_row) return;
  if (select_mode == SelectMode::multi) {
    bool now = !is_selected(row);
    selected_[static_cast<size_t>(row)] = now;
    multi_selected.emit(row, now);
  } else {
    select(row);
    item_selected.emit(row);
  }
}

void ItemList::draw(Canvas& canvas) {
  canvas.draw_style_box(local_rect(), style_background);
  const StyleBox& b = style_background;
  float rh = row_height();
  float lh = font_metrics().line_height(text_style.size);
  float w = size().x - b.margin_left - b.margin_right;
  for (size_t i = 0; i < items_.size(); ++i) {
    float y = b.margin_top + rh * static_cast<float>(i);
    if (y > size().y) break;
    if (selected_[i]) canvas.draw_style_box({b.margin_left, y, w, rh}, style_selected);
    canvas.draw_text(items_[i], {b.margin_left + row_padding, std::round(y + (rh - lh) * 0.5f)},
                     text_style);
  }
}

bool ItemList::set_property(std::string_view key, const Json& v) {
  if (key == "items") {
    if (!v.is_array()) return false;
    for (auto& x : v)
      if (!x.is_string()) return false;
    clear_items();
    for (auto& x : v) add_item(x.get<std::string>());
    return true;
  }
  if (key == "select_mode") {
    std::string s;
    if (!json_string(v, s)) return false;
    if (s == "single")
      select_mode = SelectMode::single;
    else if (s == "multi")
      select_mode = SelectMode::multi;
    else
      return false;
    return true;
  }
  if (key == "font_size") {
    if (!json_int(v, text_style.size)) return false;
    minimum_size_changed();
    return true;
  }
  if (key == "selected") {
    if (!v.is_array()) return false;
    deselect_all();
    // Entries that are not integers or lie outside the list are skipped. In single mode each valid
    // call clears the one before, so [0, 2] keeps only 2; multi mode keeps both.
    for (auto& x : v)
      if (x.is_number_integer()) select(x.get<int>(), false);
    return true;
  }
  return Control::set_property(key, v);
}

void ItemList::describe(Json& out) const {
  Control::describe(out);
  out["items"] = items_;
  out["selected"] = selected_items();
}

}  // namespace eng
