// A headless tree for control tests: virtual clock, estimate font metrics,
// input driven through push_input / push_touch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/tree.h"
#include "engine/ui/ui.h"

namespace eng::test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock::use_virtual(true);
    set_font_metrics(nullptr);  // the estimate: deterministic widths
    log::set_sink([this](log::Level l, std::string_view s) {
      if (l != log::Level::info) warnings.emplace_back(s);
    });
  }
  void TearDown() override { log::set_sink(nullptr); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) tree.frame(1.0 / 60);
  }
  // A finger: the touch plus the mouse event the phone synthesises.
  void finger(InputType t, Vec2 p) { tree.push_touch(t, p); }
  // A desktop mouse: the real mouse event plus the synthesised touch.
  void mouse_press(Vec2 p, bool down) {
    tree.push_input(InputEvent::mouse(down, p));
    tree.push_input(
        InputEvent::touch(down ? InputType::touch_press : InputType::touch_release, p, 0, true));
  }
  void mouse_move(Vec2 p, Vec2 rel, bool held) {
    tree.push_input(InputEvent::motion(p, rel, held ? 1u : 0u));
    if (held) {
      InputEvent t = InputEvent::touch(InputType::touch_drag, p, 0, true);
      t.relative = rel;
      tree.push_input(t);
    }
  }
  void key(Key k, bool ctrl = false) {
    InputEvent e;
    e.type = InputType::key;
    e.key = k;
    e.pressed = true;
    e.ctrl = ctrl;
    tree.dispatch_input(e);
  }
  void text(InputType t, std::string s) {
    InputEvent e;
    e.type = t;
    e.text = std::move(s);
    tree.dispatch_input(e);
  }

  template <class T>
  T* add(std::unique_ptr<T> n, Node* parent = nullptr) {
    return (parent ? parent : tree.root())->add(std::move(n));
  }

  SceneTree tree;
  std::vector<std::string> warnings;
};

// A control that logs what reaches it, e.g. "touch press", "mouse drag (emulated)".
struct Probe : Control {
  std::vector<std::string> seen;
  explicit Probe(Rect2 r, MouseFilter f = MouseFilter::pass) {
    set_rect(r);
    set_mouse_filter(f);
  }
  void gui_input(const InputEvent& e) override {
    std::string kind = e.is_touch() ? "touch" : "mouse";
    std::string what = e.is_press() ? "press" : e.is_release() ? "release" : "drag";
    seen.push_back(kind + " " + what + (e.emulated ? " (emulated)" : ""));
  }
  size_t count(const std::string& s) const {
    return static_cast<size_t>(std::count(seen.begin(), seen.end(), s));
  }
};

}  // namespace eng::test
