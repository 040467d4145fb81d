/*
 * Turns SDL events into engine input events in logical coordinates. The window size is first made
 * into a scale and offset, and the translator applies these to pointer positions as it switches on
 * the event type, returning zero, one or several events. Between calls it carries the held
 * fingers, whether the mouse's emulated touch is down, and the unspent part of wheel movement, so
 * one translator must see a session's events in order. The background check at the end is separate
 * and keeps no state.
 */
#include "engine/sdl/input_translate.h"

#include <cmath>

namespace eng {

// An empty window keeps the default scale of 0.75, so to_logical never divides by zero.
ViewMapping ViewMapping::for_window(Vec2 win) {
  ViewMapping m;
  m.window_size = win;
  if (win.x <= 0 || win.y <= 0) return m;
  // Wider than 9:16, height sets the scale: a 1000 x 1000 window gets a logical height of 1280,
  // scale 0.78125 and side bars of 218.75 points. Otherwise width sets it and the logical height
  // grows: 540 x 1200 gives scale 0.75 and 720 x 1600.
  if (win.x / win.y > kMinAspect) {
    float h = kLogicalWidth / kMinAspect;
    m.logical_size = {kLogicalWidth, h};
    m.scale = win.y / h;
    m.offset = {(win.x - kLogicalWidth * m.scale) * 0.5f, 0};
  } else {
    m.scale = win.x / kLogicalWidth;
    m.logical_size = {kLogicalWidth, std::round(win.y / m.scale)};
    m.offset = {0, 0};
  }
  return m;
}

namespace {

Key map_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
      return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::enter;
    case SDLK_BACKSPACE:
      return Key::backspace;
    case SDLK_F11:
      return Key::f11;
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    case SDLK_HOME:
      return Key::home;
    case SDLK_END:
      return Key::end;
    case SDLK_DELETE:
      return Key::del;
    case SDLK_a:
      return Key::a;
    default:
      return Key::unknown;
  }
}

MouseButton map_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MouseButton::left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::right;
    default:
      return MouseButton::none;
  }
}

}  // namespace

// A known finger keeps its index until its release is translated. A move or release from an
// unknown finger while none are held answers 0 and records nothing, so a stray event leaves no
// entry behind.
int InputTranslator::finger_index(SDL_FingerID id, bool down) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!down && fingers_.empty()) return 0;
  int idx = 0;
  // Tries indices upward until no held finger has one: with 0 and 2 in use, it settles on 1. The
  // break leaves before the loop's increment, which would otherwise skip the free index.
  for (bool taken = true; taken; ++idx) {
    taken = false;
    for (auto& [fid, i] : fingers_)
      if (i == idx) taken = true;
    if (!taken) break;
  }
  fingers_[id] = idx;
  return idx;
}

std::vector<InputEvent> InputTranslator::translate(const SDL_Event& e) {
  std::vector<InputEvent> out;
  const ViewMapping& m = mapping_;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL gives finger positions and deltas as fractions of the window, so both are multiplied
      // by its size.
      Vec2 win{e.tfinger.x * m.window_size.x, e.tfinger.y * m.window_size.y};
      Vec2 p = m.to_logical(win);
      InputType t = e.type == SDL_FINGERDOWN ? InputType::touch_press
                    : e.type == SDL_FINGERUP ? InputType::touch_release
                                             : InputType::touch_drag;
      int idx = finger_index(e.tfinger.fingerId, t == InputType::touch_press);
      InputEvent ev = InputEvent::touch(t, p, idx);
      // A delta is only scaled; the letterbox offset cancels out between two points.
      if (t == InputType::touch_drag)
        ev.relative = {e.tfinger.dx * m.window_size.x / m.scale,
                       e.tfinger.dy * m.window_size.y / m.scale};
      // Erased only after the index was looked up, so the release carries the same index as its
      // press.
      if (t == InputType::touch_release) fingers_.erase(e.tfinger.fingerId);
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton b = map_button(e.button.button);
      if (b == MouseButton::none) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      bool from_touch = e.button.which == SDL_TOUCH_MOUSEID;
      Vec2 p = m.to_logical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      InputEvent ev = InputEvent::mouse(down, p, b, from_touch);
      if (!down) ev.button_mask = 0;
      out.push_back(ev);
      // Comparing with the stored state keeps emulated presses and releases alternating: a second
      // press in a row, or a release with no press before it, adds no touch.
      if (!from_touch && b == MouseButton::left && down != mouse_touch_down_) {
        mouse_touch_down_ = down;
        out.push_back(InputEvent::touch(down ? InputType::touch_press : InputType::touch_release, p,
                                        0, true));
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      bool from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
      Vec2 p = m.to_logical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      Vec2 rel{e.motion.xrel / m.scale, e.motion.yrel / m.scale};
      out.push_back(InputEvent::motion(p, rel, e.motion.state, from_touch));
      // Plain hovering makes no touch; drags exist only between the emulated press and release.
      if (!from_touch && mouse_touch_down_) {
        InputEvent t = InputEvent::touch(InputType::touch_drag, p, 0, true);
        t.relative = rel;
        out.push_back(t);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      // Touchpads send fractions; whole steps come out once they add up.
      wheel_rest_ += y;
      Vec2 p =
          m.to_logical({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)});
      // Three events of 0.4 give one step on the third and leave about 0.2; a single -2.5 gives
      // two steps of -1 and leaves -0.5.
      while (std::fabs(wheel_rest_) >= 1.0f) {
        float step = wheel_rest_ > 0 ? 1.0f : -1.0f;
        wheel_rest_ -= step;
        InputEvent ev;
        ev.type = InputType::mouse_wheel;
        ev.position = ev.global_position = p;
        ev.wheel = step;
        // SDL's wheel event carries no button state, so it is asked for here, at translation time.
        ev.button_mask = SDL_GetMouseState(nullptr, nullptr);
        ev.emulated = e.wheel.which == SDL_TOUCH_MOUSEID;
        out.push_back(ev);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k = map_key(e.key.keysym.sym);
      // Other keys yield no key event; typed characters arrive through SDL_TEXTINPUT instead.
      if (k == Key::unknown) break;
      InputEvent ev;
      ev.type = InputType::key;
      ev.key = k;
      ev.pressed = e.type == SDL_KEYDOWN;
      ev.repeat = e.key.repeat != 0;
      ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      out.push_back(ev);
      break;
    }
    case SDL_TEXTINPUT: {
      InputEvent ev;
      ev.type = InputType::text;
      ev.text = e.text.text;
      out.push_back(ev);
      break;
    }
    case SDL_TEXTEDITING: {
      InputEvent ev;
      ev.type = InputType::text_editing;
      ev.text = e.edit.text;
      ev.cursor = e.edit.start;
      out.push_back(ev);
      break;
    }
    case SDL_TEXTEDITING_EXT: {
      InputEvent ev;
      ev.type = InputType::text_editing;
      // The text pointer remains the caller's to free, which pump_events does once translation is
      // done.
      if (e.editExt.text) ev.text = e.editExt.text;
      ev.cursor = e.editExt.start;
      out.push_back(ev);
      break;
    }
    default:
      // SDL_MULTIGESTURE is left alone: two-finger pinch is computed by the
      // game from the touches, and a second zoom would double it.
      break;
  }
  return out;
}

// With no state carried over, a wheel fraction below one step is dropped, and mouse motion or a
// left release yields no emulated touch.
std::vector<InputEvent> translate_event(const SDL_Event& e, const ViewMapping& m) {
  InputTranslator t(m);
  return t.translate(e);
}

// Empty means no change, which callers must tell apart from false: pump_events unpauses audio on
// false and leaves it alone on empty.
std::optional<bool> background_change(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          return false;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

}  // namespace eng
