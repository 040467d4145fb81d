// Input events as the engine delivers them: positions in logical pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace eng {

enum class InputType : uint8_t {
  touch_press,
  touch_release,
  touch_drag,
  mouse_button,  // press or release, see `pressed`
  mouse_motion,
  mouse_wheel,  // `wheel` holds +1 (up) or -1 (down) per step
  pinch,        // platform gesture: `factor` around `position`
  key,
  text,          // committed text input (UTF-8)
  text_editing,  // IME composition in progress
};

enum class MouseButton : uint8_t { none = 0, left = 1, middle = 2, right = 3 };

enum class Key : uint16_t {
  unknown = 0,
  escape,
  enter,
  backspace,
  f11,
  left,
  right,
  home,
  end,
  del,
  a
};

struct InputEvent {
  InputType type = InputType::mouse_motion;
  Vec2 position;  // logical pixels; rewritten to local coordinates for gui handlers
  Vec2 global_position;
  Vec2 relative;
  int index = 0;  // touch index
  MouseButton button = MouseButton::none;
  uint32_t button_mask = 0;  // bit (button - 1) per held button
  bool pressed = false;
  // Synthesised from the other kind of pointer (touch <-> mouse). One
  // physical touch arrives once as each kind; handlers use exactly one.
  bool emulated = false;
  float wheel = 0;
  float factor = 1;
  Key key = Key::unknown;
  bool repeat = false;  // a held key's automatic repeat
  bool ctrl = false, shift = false;
  std::string text;
  int cursor = 0;

  bool is_pointer() const { return type <= InputType::pinch; }
  bool is_touch() const {
    return type == InputType::touch_press || type == InputType::touch_release ||
           type == InputType::touch_drag;
  }
  bool is_mouse() const {
    return type == InputType::mouse_button || type == InputType::mouse_motion ||
           type == InputType::mouse_wheel;
  }
  bool is_press() const {
    return type == InputType::touch_press || (type == InputType::mouse_button && pressed);
  }
  bool is_release() const {
    return type == InputType::touch_release || (type == InputType::mouse_button && !pressed);
  }
  bool is_drag() const { return type == InputType::touch_drag || type == InputType::mouse_motion; }

  static InputEvent touch(InputType t, Vec2 p, int index = 0, bool emulated = false) {
    InputEvent e;
    e.type = t;
    e.position = e.global_position = p;
    e.index = index;
    e.pressed = t != InputType::touch_release;
    e.emulated = emulated;
    return e;
  }
  static InputEvent mouse(bool pressed, Vec2 p, MouseButton b = MouseButton::left,
                          bool emulated = false) {
    InputEvent e;
    e.type = InputType::mouse_button;
    e.position = e.global_position = p;
    e.button = b;
    e.pressed = pressed;
    e.emulated = emulated;
    e.button_mask = pressed ? 1u << (static_cast<int>(b) - 1) : 0;
    return e;
  }
  static InputEvent motion(Vec2 p, Vec2 rel, uint32_t mask, bool emulated = false) {
    InputEvent e;
    e.type = InputType::mouse_motion;
    e.position = e.global_position = p;
    e.relative = rel;
    e.button_mask = mask;
    e.emulated = emulated;
    return e;
  }
};

}  // namespace eng
