/*
 * Builds a modal dialog out of ordinary controls: the root covers the area and blocks the pointer,
 * and a centred panel holds a column of title, message, custom content and buttons. The tree owns
 * these parts, and the class keeps plain pointers to them. Buttons, keys and outside taps all end
 * in confirm() or cancel(), which emit the signals. Children added straight to the dialog are
 * moved into the content slot before layout and before the search for an entry to focus.
 */
#include "engine/ui/dialog.h"

#include "engine/core/canvas.h"
#include "engine/core/input.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style.h"

namespace eng {

namespace {
// Searches depth first in child order, so the topmost entry wins even when it is nested. The
// starting node itself is not tested.
LineEdit* first_entry(Node* n) {
  for (Node* c : n->children()) {
    if (auto* e = dynamic_cast<LineEdit*>(c); e && e->visible()) return e;
    if (LineEdit* e = first_entry(c)) return e;
  }
  return nullptr;
}
}  // namespace

ConfirmationDialog::ConfirmationDialog() {
  set_name("ConfirmationDialog");
  // The root takes the pointer events that miss the popup, which is what makes the dialog modal.
  set_mouse_filter(MouseFilter::stop);
  set_process_input(true);
  anchor_left = anchor_top = 0;
  anchor_right = anchor_bottom = 1;
  set_uses_anchors(true);

  auto panel = std::make_unique<PanelContainer>();
  panel->set_name("_popup");
  StyleBox& s = panel->style();
  s.fill = {0.13f, 0.12f, 0.11f, 1};
  s.border_color = {1, 0.82f, 0.45f, 0.9f};
  s.set_border(3);
  s.set_radius(18);
  s.shadow_color = {0, 0, 0, 0.5f};
  s.shadow_size = 16;
  s.shadow_offset = {0, 6};
  s.set_margin(24);
  panel_ = add(std::move(panel));

  auto body = std::make_unique<VBoxContainer>();
  body->set_name("_body");
  body->set_separation(14);
  auto* b = panel_->add(std::move(body));

  auto title = std::make_unique<Label>();
  title->set_name("_title");
  title->set_font_size(30);
  title->set_outline(4, {0.1f, 0.06f, 0.02f, 0.9f});
  title->set_h_align(HAlign::center);
  title_ = b->add(std::move(title));
  // Hidden until set_title() gets some text, so an untitled dialog spends neither height nor
  // separation on it.
  title_->hide();

  auto msg = std::make_unique<Label>();
  msg->set_name("_message");
  msg->set_font_size(22);
  msg->set_autowrap(true);
  msg->set_h_align(HAlign::center);
  // The message takes the column's spare height, which pushes the content and the buttons to the
  // bottom.
  msg->expand_v = true;
  message_ = b->add(std::move(msg));

  auto content = std::make_unique<VBoxContainer>();
  content->set_name("_content");
  content->set_separation(8);
  content_ = b->add(std::move(content));

  auto row = std::make_unique<HBoxContainer>();
  row->set_name("_buttons");
  row->set_separation(24);
  row->set_alignment(BoxAlign::center);
  auto* r = b->add(std::move(row));

  auto cancel = std::make_unique<Button>("算了");
  cancel->set_name("_cancel");
  cancel->set_custom_minimum_size({150, 56});
  // The buttons take no focus; Enter and Escape are handled in input() instead.
  cancel->set_focus_mode(FocusMode::none);
  cancel_ = r->add(std::move(cancel));
  auto ok = std::make_unique<Button>("确定");
  ok->set_name("_ok");
  ok->set_custom_minimum_size({150, 56});
  ok->set_focus_mode(FocusMode::none);
  // Copies the default look so that only the fill differs; the hover and pressed styles are then
  // derived from it.
  StyleBox green = ok->style_normal;
  green.fill = {0.22f, 0.55f, 0.3f, 1};
  ok->set_flat_style(green);
  ok_ = r->add(std::move(ok));

  ok_->pressed.connect(this, [this] { this->confirm(); });
  cancel_->pressed.connect(this, [this] { this->cancel(); });
}

const std::string& ConfirmationDialog::title() const { return title_->text(); }
void ConfirmationDialog::set_title(std::string t) {
  queue_redraw();
  // Must come before the next line, which moves the string away.
  title_->set_visible(!t.empty());
  title_->set_text(std::move(t));
}
const std::string& ConfirmationDialog::text() const { return message_->text(); }
void ConfirmationDialog::set_text(std::string t) { message_->set_text(std::move(t)); }
void ConfirmationDialog::set_ok_text(std::string t) { ok_->set_text(std::move(t)); }
void ConfirmationDialog::set_cancel_text(std::string t) { cancel_->set_text(std::move(t)); }

void ConfirmationDialog::set_popup_size(Vec2 s) {
  queue_redraw();
  popup_size_ = s;
  queue_sort();
}

Control* ConfirmationDialog::add_content(std::unique_ptr<Control> c) {
  // add_child() returns the base node type; what was passed in is a Control, so the cast holds.
  return static_cast<Control*>(content_->add_child(std::move(c)));
}

void ConfirmationDialog::on_enter() {
  Control::on_enter();
  // Under a plain node there are no anchors to follow: cover the screen.
  if (!as_control(parent()) && tree()) set_rect({{0, 0}, tree()->screen_size()});
}

// The children are collected first because reparenting changes the list being walked. Once the
// panel is the only direct child, this does nothing.
void ConfirmationDialog::adopt_children() {
  std::vector<Node*> foreign;
  for (Node* c : children())
    if (c != panel_) foreign.push_back(c);
  for (Node* c : foreign) c->reparent(content_, -1, false);
}

// Adoption comes first so that moved children count in the panel's minimum. In a 1280x720 dialog,
// a popup size of 520x240 and a panel minimum of 400x300 give 520x300 at 380,210.
void ConfirmationDialog::sort_children() {
  adopt_children();
  Vec2 m = panel_->combined_minimum_size();
  Vec2 s{std::max(popup_size_.x, m.x), std::max(popup_size_.y, m.y)};
  Vec2 at{std::floor((size().x - s.x) * 0.5f), std::floor((size().y - s.y) * 0.5f)};
  panel_->set_rect({at, s});
}

void ConfirmationDialog::popup() {
  show();
  // Needed before the search below, or an entry still sitting directly under the dialog would not
  // be found.
  adopt_children();
  queue_sort();
  if (LineEdit* e = first_entry(content_)) e->grab_focus();
}

void ConfirmationDialog::confirm() { confirmed.emit(); }

// Closes first and emits last, so handlers see a closed dialog and may call popup() again without
// it being undone here. Focus is released only when it lies inside the dialog.
void ConfirmationDialog::cancel() {
  hide();
  if (Control* f = tree() ? tree()->focused_control() : nullptr; f && is_ancestor_of(f))
    f->release_focus();
  canceled.emit();
}

void ConfirmationDialog::gui_input(const InputEvent& e) {
  // Only the blocker itself gets here: the popup stops its own events.
  if (cancel_on_outside_tap && e.type == InputType::mouse_button && !e.pressed) cancel();
}

// Returns true for the keys it consumes. A focused entry counts only when it belongs to this
// dialog; one elsewhere gets nothing from here.
bool ConfirmationDialog::input(const InputEvent& e) {
  if (e.type != InputType::key || !e.pressed || !is_visible_in_tree()) return false;
  if (e.key != Key::escape && e.key != Key::enter) return false;
  SceneTree* t = tree();
  Control* f = t ? t->focused_control() : nullptr;
  auto* entry = f && is_ancestor_of(f) ? dynamic_cast<LineEdit*>(f) : nullptr;
  // While an IME composes, its keys pick or drop candidates.
  if (entry && !entry->composition().empty()) {
    // The key goes to the entry alone, so picking a candidate with Enter does not confirm and
    // Escape does not close the dialog.
    entry->gui_input(e);
    return true;
  }
  // Taken before the entry sees Enter, because a submit handler may destroy the dialog; confirm()
  // runs only if it still exists.
  auto self = weak<ConfirmationDialog>();
  if (e.key == Key::escape) {
    cancel();
    return true;
  }
  // Enter submits the entry first, then confirms.
  if (entry) entry->gui_input(e);
  if (self) confirm();
  return true;
}

// Paints just the blocker, as the panel is a child with its own draw(). A fully transparent colour
// skips the painting but still blocks the pointer.
void ConfirmationDialog::draw(Canvas& canvas) {
  if (blocker_color.a > 0) canvas.draw_rect(local_rect(), blocker_color);
}

bool ConfirmationDialog::set_property(std::string_view key, const Json& v) {
  std::string s;
  if (key == "title") {
    if (!json_string(v, s)) return false;
    set_title(std::move(s));
  } else if (key == "text" || key == "message") {
    if (!json_string(v, s)) return false;
    set_text(std::move(s));
  } else if (key == "ok_text") {
    if (!json_string(v, s)) return false;
    set_ok_text(std::move(s));
  } else if (key == "cancel_text") {
    if (!json_string(v, s)) return false;
    set_cancel_text(std::move(s));
  } else if (key == "popup_size") {
    Vec2 p;
    if (!json_vec2(v, p)) return false;
    set_popup_size(p);
  } else if (key == "blocker_color") {
    return json_color(v, blocker_color);
  } else if (key == "cancel_on_outside_tap") {
    return json_bool(v, cancel_on_outside_tap);
  } else {
    return Control::set_property(key, v);
  }
  return true;
}

void ConfirmationDialog::describe(Json& out) const {
  Control::describe(out);
  out["title"] = title();
  out["text"] = text();
}

}  // namespace eng
