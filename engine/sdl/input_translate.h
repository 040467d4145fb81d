// OS events to engine input events, kept apart from the window so tests can
// feed synthetic SDL_Event structs.
//
// One physical pointer reaches the game once as each kind, the second copy
// flagged emulated: a finger gives a real touch plus SDL's synthesised mouse
// event (which == SDL_TOUCH_MOUSEID); a real mouse gives a real mouse event
// plus a touch we synthesise here (left button only, index 0). SDL's own
// mouse-to-touch copies (SDL_MOUSE_TOUCHID) are dropped, since ours replace
// them and are the same on every desktop.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/core/input.h"

namespace eng {

// How window points map to the logical screen: 720 wide, height from the
// window's aspect, letterboxed (centred, bars left and right) when the
// window is wider than 9:16.
struct ViewMapping {
  Vec2 window_size{540, 960};  // points, as SDL reports pointer positions
  Vec2 logical_size{720, 1280};
  Vec2 offset{0, 0};    // window point where the logical screen begins
  float scale = 0.75f;  // window points per logical pixel

  static constexpr float kLogicalWidth = 720;
  static constexpr float kMinAspect = 9.0f / 16.0f;  // width / height
  static ViewMapping for_window(Vec2 window_points);
  Vec2 to_logical(Vec2 window_point) const {
    return {(window_point.x - offset.x) / scale, (window_point.y - offset.y) / scale};
  }
};

class InputTranslator {
 public:
  explicit InputTranslator(ViewMapping m = {}) : mapping_(m) {}
  void set_mapping(const ViewMapping& m) { mapping_ = m; }
  const ViewMapping& mapping() const { return mapping_; }
  // Zero or more engine events for one SDL event. Remembers fingers (so
  // each gets a stable index, lowest free first) and the real mouse's
  // left button (for the synthesised touch stream).
  std::vector<InputEvent> translate(const SDL_Event& e);

 private:
  int finger_index(SDL_FingerID id, bool down);
  ViewMapping mapping_;
  std::map<SDL_FingerID, int> fingers_;
  bool mouse_touch_down_ = false;
  float wheel_rest_ = 0;
};

// A single event through a fresh translator (no finger history).
std::vector<InputEvent> translate_event(const SDL_Event& e, const ViewMapping& m);

// Whether an event sends the app to the background (true: minimised, hidden,
// the phone's home key) or brings it back (false); nothing for the others.
std::optional<bool> background_change(const SDL_Event& e);

}  // namespace eng
