// The scene tree: owns the root, runs frames in a fixed order, owns waits,
// tweens and deferred calls, dispatches input and draws.
//
// One frame:
//   1. work posted from other threads (MainQueue)
//   2. queued input events -> global hooks -> GUI hit test -> unhandled
//   3. process(dt) of nodes that asked for it
//   4. timers, then waits (after)
//   5. tweens
//   6. deferred calls (defer, and next_frame calls from the frame before)
//   7. end-of-frame removals
//   8. container layout
// Drawing is separate (render) so headless runs can skip it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/input.h"
#include "engine/core/node.h"

namespace eng {

class Canvas;
class Timer;
class Tween;

namespace detail {
struct WaitToken {
  std::function<void()> fn;  // empty once it ran or was cancelled
  bool cancelled = false;
};
}  // namespace detail

// Cancels a continuation (after, next_frame, defer) that has not run yet.
// Dropping the handle leaves the continuation alone; cancelling twice, after
// it ran or after its tree is gone does nothing.
class WaitHandle {
 public:
  WaitHandle() = default;
  WaitHandle(WaitHandle&&) noexcept = default;
  WaitHandle& operator=(WaitHandle&&) noexcept = default;
  WaitHandle(const WaitHandle&) = delete;
  WaitHandle& operator=(const WaitHandle&) = delete;

  void cancel() {
    if (auto t = token_.lock()) {
      t->cancelled = true;
      t->fn = nullptr;  // lets go of what it holds now, not when it comes due
    }
  }
  // Neither run nor cancelled yet (a wait whose owner died still counts
  // until it comes due and is dropped).
  bool pending() const {
    auto t = token_.lock();
    return t && !t->cancelled && t->fn;
  }

 private:
  friend class SceneTree;
  explicit WaitHandle(std::weak_ptr<detail::WaitToken> t) : token_(std::move(t)) {}
  std::weak_ptr<detail::WaitToken> token_;
};

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The tree most recently created and still alive (the game has one).
  static SceneTree* current();

  // A Control filling the logical screen; screens and services hang under it.
  Control* root() const { return root_; }
  Vec2 screen_size() const { return screen_size_; }
  void set_screen_size(Vec2 s);

  // --- frames ---
  void frame(double dt);
  // Whole frames of 1/60 s until `seconds` of game time have passed.
  void advance(double seconds);
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  double time() const { return time_; }
  uint64_t frame_count() const { return frames_; }
  double last_dt() const { return last_dt_; }
  void render(Canvas& canvas);
  // For what only feeds the picture (a pop-up's motion): `fn` brings it up
  // to date just before the tree is drawn or dumped, instead of every frame.
  // It lives as long as `owner`.
  void before_render(Node* owner, std::function<void()> fn);
  // What render() and a script's dump run first.
  void prepare_render();
  // Whether the picture may differ from the one last rendered: something ran
  // in a frame since (input, processing, a timer that fired, a wait, a
  // tween, a deferred call, a removal, a layout, posted work), or a drawn
  // property changed (Node::queue_redraw). A loop that shows frames may skip
  // render while this is false.
  bool needs_redraw() const { return redraw_; }
  void queue_redraw() { redraw_ = true; }

  // --- continuations: dropped when `owner` is gone by then ---
  // Each returns a handle that may cancel it; ignoring the handle is fine.
  WaitHandle after(Node* owner, double seconds, std::function<void()> fn);
  // At the end of this frame.
  WaitHandle defer(Node* owner, std::function<void()> fn);
  // In the next frame (after its tweens).
  WaitHandle next_frame(Node* owner, std::function<void()> fn);
  // Waits (after) neither run nor cancelled.
  size_t pending_waits() const;

  // --- tweens and timers (registered by themselves) ---
  void register_tween(std::shared_ptr<Tween> tween);
  size_t tween_count() const { return tweens_.size(); }
  void register_timer(Timer* t);
  void unregister_timer(Timer* t);

  // --- groups: members inside the tree, in joining order ---
  std::vector<Node*> group(std::string_view name) const;
  size_t group_size(std::string_view name) const;
  void call_group(std::string_view name, const std::function<void(Node*)>& fn);

  // --- input ---
  // Queued and dispatched at the start of the next frame.
  void push_input(const InputEvent& e);
  // Dispatches at once (global hooks -> GUI -> unhandled).
  void dispatch_input(const InputEvent& e);
  // A finger touch as a phone delivers it: the touch, then the mouse event
  // the platform synthesises from it (flagged emulated).
  void push_touch(InputType type, Vec2 pos, int index = 0);
  Vec2 pointer_position() const { return pointer_pos_; }
  Control* hovered_control() const { return hovered_.get(); }
  Control* focused_control() const { return focus_.get(); }
  void set_focus(Control* c);
  void accept_event() { event_accepted_ = true; }
  bool has_touchscreen() const { return has_touchscreen_; }
  void set_has_touchscreen(bool on) { has_touchscreen_ = on; }
  // The control under a screen point that would receive a press: the one
  // drawn front-most there (see render).
  Control* gui_pick(Vec2 screen_point) const;

  // --- the back key (Escape; a phone's back button arrives as Escape) ---
  // What can be closed registers once: how to tell it is open, how to close
  // it, and its rank (higher lies on top). A press nobody took closes the
  // open layer of highest rank (the latest registered on a tie), one per
  // press; with none open it does nothing. A layer goes with its owner.
  void add_back_layer(Node* owner, int rank, std::function<bool()> is_open,
                      std::function<void()> close);
  // Closes the top open layer; false when none is open.
  bool close_top_layer();
  // Whether a registered layer is open now.
  bool back_layer_open() const;

  // --- screens and services ---
  // The current screen is the last child of root that is not a service.
  Node* current_scene() const { return scene_.get(); }
  // Adds the new screen at root, makes it current and frees the old one.
  Node* change_scene(std::unique_ptr<Node> scene);
  // Makes a screen already at root (not a service) current and frees the old
  // one at the end of the frame; the new one stays where it is, so its hooks
  // do not run again. False, changing nothing, for any other node.
  bool set_current_scene(Node* scene);
  // A node living for the whole run under root, found by name.
  Node* add_service(std::unique_ptr<Node> service);
  Node* service(std::string_view name) const;

  // --- quitting ---
  void quit(int code = 0) {
    quit_requested_ = true;
    exit_code_ = code;
  }
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

  // --- internal hooks used by nodes ---
  void node_entered(Node* n);
  void node_exiting(Node* n);
  void node_entered_group(Node* n, const std::string& group);
  void node_left_group(Node* n, const std::string& group);
  void queue_delete(Node* n);
  void queue_sort(Control* c);

 private:
  using Token = std::shared_ptr<detail::WaitToken>;
  struct Wait {
    AnchorRef owner;
    bool has_owner;
    double left;
    Token token;
  };
  struct Deferred {
    AnchorRef owner;
    bool has_owner;
    Token token;
    uint64_t frame;  // frame number when asked
  };
  static void run_continuation(const AnchorRef& owner, bool has_owner, detail::WaitToken& t);
  // Each answers whether it ran anything.
  bool run_waits(double dt);
  bool run_deferred();
  bool flush_deletions();
  bool run_layout();
  void gui_dispatch(const InputEvent& e);
  bool deliver_gui(Control* target, const InputEvent& e);
  void update_hover(Vec2 p);
  // The nodes with a flag on (process, input, unhandled), in tree order:
  // walked again only when a flag or the order of such nodes changed.
  const std::vector<AnchorRef>& flagged(Node::Below what);

  Control* root_ = nullptr;
  std::unique_ptr<Node> root_owner_;
  Vec2 screen_size_{720, 1280};
  double time_ = 0, last_dt_ = 0;
  uint64_t frames_ = 0;

  std::vector<Wait> waits_;
  std::vector<Deferred> deferred_, next_frame_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<Timer*> timers_;
  std::vector<AnchorRef> timer_scratch_;
  struct Flagged {
    uint64_t generation = 0;
    bool valid = false;
    std::vector<AnchorRef> nodes;
  };
  Flagged flagged_[4];
  std::vector<char> tween_done_;
  bool redraw_ = true;
  std::map<std::string, std::vector<Node*>, std::less<>> groups_;
  std::vector<Weak<Node>> delete_queue_;
  std::vector<Weak<Control>> sort_queue_;
  std::vector<InputEvent> input_queue_;

  // Pointer capture: (is_touch, index) -> control that took the press.
  std::map<std::pair<bool, int>, Weak<Control>> capture_;
  Weak<Control> hovered_;
  Weak<Control> focus_;
  Vec2 pointer_pos_;
  bool event_accepted_ = false;
  bool has_touchscreen_ = false;

  Weak<Node> scene_;
  std::vector<Weak<Node>> services_;
  std::vector<std::pair<Weak<Node>, std::function<void()>>> before_render_;
  struct BackLayer {
    Weak<Node> owner;
    int rank;
    std::function<bool()> is_open;
    std::function<void()> close;
  };
  std::vector<BackLayer> back_layers_;

  bool quit_requested_ = false;
  int exit_code_ = 0;
};

// Shorthands on the current tree (an empty handle when there is none).
WaitHandle after(Node* owner, double seconds, std::function<void()> fn);
WaitHandle next_frame(Node* owner, std::function<void()> fn);
WaitHandle defer(Node* owner, std::function<void()> fn);

}  // namespace eng
