// A modal confirmation: a full-screen blocker that stops every pointer
// event below it, and a centred popup with a title, a message (which may
// change while shown), a slot for custom children (an entry, say), and
// OK / Cancel buttons.
//
// OK emits `confirmed` and leaves the dialog open (the caller closes it when
// the answer is right); Cancel, Escape and a tap on the blocker (if
// `cancel_on_outside_tap`) emit `canceled` and close it. Escape and Enter are
// consumed while it is shown. A dialog is shown when added; close() hides
// it and popup() shows it again; queue_free() removes it.
#pragma once

#include <string>

#include "engine/core/control.h"
#include "engine/core/signal.h"

namespace eng {

class Button;
class Label;
class PanelContainer;
class VBoxContainer;

class ConfirmationDialog : public Control {
 public:
  ConfirmationDialog();
  const char* type_name() const override { return "ConfirmationDialog"; }

  void set_title(std::string t);
  const std::string& title() const;
  void set_text(std::string t);  // the message
  const std::string& text() const;
  void set_ok_text(std::string t);
  void set_cancel_text(std::string t);
  // At least this size; grows with its content.
  Vec2 popup_size() const { return popup_size_; }
  void set_popup_size(Vec2 s);
  Color blocker_color{0, 0, 0, 0.55f};
  bool cancel_on_outside_tap = false;

  // Custom children go here (children a layout gives the dialog are moved
  // here too).
  VBoxContainer* content() const { return content_; }
  Control* add_content(std::unique_ptr<Control> c);

  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }
  PanelContainer* popup_panel() const { return panel_; }
  Label* title_label() const { return title_; }
  Label* message_label() const { return message_; }

  // Shows it and focuses the first entry in the content, if any.
  void popup();
  void close() { hide(); }
  bool is_open() const { return visible(); }

  void confirm();
  void cancel();

  Signal<> confirmed;
  Signal<> canceled;

  void sort_children() override;
  void gui_input(const InputEvent& e) override;
  bool input(const InputEvent& e) override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 protected:
  void on_enter() override;

 private:
  void adopt_children();
  PanelContainer* panel_ = nullptr;
  Label* title_ = nullptr;
  Label* message_ = nullptr;
  VBoxContainer* content_ = nullptr;
  Button* ok_ = nullptr;
  Button* cancel_ = nullptr;
  Vec2 popup_size_{520, 240};
};

}  // namespace eng
