// Value animations bound to a node. A tween is a list of steps run in
// sequence; each step holds one or more tweeners that run together, and the
// step ends when its longest tweener ends. Time left over when a step ends
// carries into the next step (and the next loop) within the same frame, so
// chains never drift against the clock.
//
//   auto tw = node->create_tween();
//   tw->tween_property(node, Prop::scale, Vec2{1.2f, 1.2f}, 0.1).set_trans(Trans::back);
//   tw->tween_property(node, Prop::scale, Vec2{1, 1}, 0.2);
//   tw->parallel().tween_property(node, Prop::modulate_a, 0.0, 0.2);
//   tw->tween_callback([w = node->weak()] { if (w) w->queue_free(); });
//
// The owner's death kills the tween silently: no callbacks, no finished. A
// target that dies ends only the tweeners animating it.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"

namespace eng {

class Node;
class Tween;

// A real, a 2D vector or a colour; which one a property takes is fixed.
class Value {
 public:
  enum class Kind : uint8_t { real, vec2, color };
  Value() : Value(0.0) {}
  Value(double v) : kind_(Kind::real), c_{v, 0, 0, 0} {}
  Value(Vec2 v) : kind_(Kind::vec2), c_{v.x, v.y, 0, 0} {}
  Value(Color v) : kind_(Kind::color), c_{v.r, v.g, v.b, v.a} {}

  Kind kind() const { return kind_; }
  double real() const { return c_[0]; }
  Vec2 vec2() const { return {static_cast<float>(c_[0]), static_cast<float>(c_[1])}; }
  Color color() const {
    return {static_cast<float>(c_[0]), static_cast<float>(c_[1]), static_cast<float>(c_[2]),
            static_cast<float>(c_[3])};
  }
  // Component-wise; the kinds must match.
  Value operator+(const Value& o) const;
  static Value lerp(const Value& a, const Value& b, double t);

 private:
  Kind kind_;
  double c_[4];
};

enum class Prop : uint8_t {
  position,    // Vec2
  position_x,  // real
  position_y,
  scale,  // Vec2, may be negative
  scale_x,
  scale_y,
  rotation,         // real, radians
  modulate,         // Color
  modulate_a,       // real: alpha only
  self_modulate,    // Color
  self_modulate_a,  // real
  // Control only (keep these last); on other nodes the tweener warns and ends.
  min_size,  // Vec2: custom minimum size
  min_size_x,
  min_size_y,
  size_x,  // real: width
  size,    // Vec2
};
Value::Kind prop_kind(Prop p);
const char* prop_name(Prop p);
// Reads a property; false when the node cannot have it.
bool read_prop(const Node* n, Prop p, Value& out);
bool write_prop(Node* n, Prop p, const Value& v);

// A tweener's clock, `elapsed` seconds into its step. Frame times are sums
// of 1/60 s steps; without a little slack a 0.1 s step at 60 fps would end
// one frame late now and then.
inline constexpr double kTweenTimeSlack = 1e-9;
inline bool tween_waiting(double elapsed, double delay) {
  return elapsed + kTweenTimeSlack < delay;
}
inline bool tween_ended(double elapsed, double delay, double duration) {
  return elapsed + kTweenTimeSlack >= delay + duration;
}
// Linear progress in [0, 1] between the two (duration > 0).
inline double tween_progress(double elapsed, double delay, double duration) {
  return std::clamp((elapsed - delay) / duration, 0.0, 1.0);
}

// One property tweener as a plain value, for code that drives many short
// animations from one loop instead of a tween each: at(e) is what the
// tweener would have written e seconds into its step (`from` while it
// waits, exactly `to` once it has ended).
struct Curve {
  double from = 0, to = 0, delay = 0, duration = 0;
  Trans trans = Trans::linear;
  Ease ease = Ease::in_out;
  double at(double elapsed) const;
  // Before this the tweener leaves its property alone.
  bool started(double elapsed) const { return !tween_waiting(elapsed, delay); }
  bool ended(double elapsed) const { return tween_ended(elapsed, delay, duration); }
};

// Common to all tweeners: times are relative to the start of their step.
class Tweener {
 public:
  virtual ~Tweener() = default;
  double delay() const { return delay_; }
  double duration() const { return duration_; }

 protected:
  friend class Tween;
  // Back to the state before the step first ran (a new loop).
  virtual void reset() {
    started_ = false;
    done_ = false;
    seen_ = 0;
  }
  // Brings the tweener to `elapsed` seconds after its step started. Returns
  // true once it has ended; `end_` then says when (for leftover time).
  bool update(double elapsed);
  virtual void on_start() {}
  // `t` is the linear progress in [0, 1]; `last` is true at the very end.
  virtual void apply(double t, bool last) = 0;
  // A tweener whose object is gone ends early.
  virtual bool broken() const { return false; }

  double delay_ = 0, duration_ = 0;
  double end_ = 0;   // when it ended, once done
  double seen_ = 0;  // the last time it was brought to
  bool started_ = false, done_ = false;
};

class PropertyTweener : public Tweener {
 public:
  // Start from this value instead of the one the property has at the start.
  PropertyTweener& from(Value v);
  // Start from the value the property has now, at creation.
  PropertyTweener& from_current();
  // The target is an offset from the start value.
  PropertyTweener& as_relative();
  PropertyTweener& set_delay(double s);
  PropertyTweener& set_trans(Trans t);
  PropertyTweener& set_ease(Ease e);

 private:
  friend class Tween;
  PropertyTweener(Node* target, Prop prop, Value to, double duration, Trans t, Ease e);
  void on_start() override;
  void apply(double t, bool last) override;
  bool broken() const override { return !target_ || invalid_; }

  Weak<Node> target_;
  Prop prop_;
  Value to_, start_, end_value_;
  Value from_;
  bool has_from_ = false, relative_ = false, invalid_ = false;
  Trans trans_;
  Ease ease_;
  // Chosen once the property is known to fit the node, so a step writes
  // without asking again.
  void (*write_)(Node*, const Value&) = nullptr;
};

class IntervalTweener : public Tweener {
 private:
  friend class Tween;
  explicit IntervalTweener(double duration) { duration_ = duration; }
  void apply(double, bool) override {}
};

class CallbackTweener : public Tweener {
 public:
  CallbackTweener& set_delay(double s);

 private:
  friend class Tween;
  explicit CallbackTweener(std::function<void()> fn) : fn_(std::move(fn)) {}
  void apply(double, bool last) override;
  std::function<void()> fn_;
};

class MethodTweener : public Tweener {
 public:
  MethodTweener& set_delay(double s);
  MethodTweener& set_trans(Trans t);
  MethodTweener& set_ease(Ease e);

 private:
  friend class Tween;
  MethodTweener(std::function<void(const Value&)> fn, Value from, Value to, double duration,
                Trans t, Ease e);
  void apply(double t, bool last) override;
  std::function<void(const Value&)> fn_;
  Value from_, to_;
  Trans trans_;
  Ease ease_;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // Bound to `owner` (null: bound to nothing, lives until it ends). Not
  // registered with any tree: Node::create_tween() does that.
  static std::shared_ptr<Tween> create(Node* owner);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- building ---
  PropertyTweener& tween_property(Node* target, Prop prop, Value to, double duration);
  IntervalTweener& tween_interval(double duration);
  CallbackTweener& tween_callback(std::function<void()> fn);
  MethodTweener& tween_method(std::function<void(double)> fn, double from, double to,
                              double duration);
  MethodTweener& tween_method(std::function<void(Vec2)> fn, Vec2 from, Vec2 to, double duration);

  // Every following tweener joins the current step (or, off, starts its own).
  Tween& set_parallel(bool on = true);
  // The next tweener joins the current step.
  Tween& parallel();
  // The next tweener starts a new step, even in parallel mode.
  Tween& chain();
  // 0 = forever; an endless loop that takes no time runs once per frame.
  Tween& set_loops(int loops = 0);
  // Defaults for tweeners added after this call (linear, in-out at first).
  Tween& set_trans(Trans t);
  Tween& set_ease(Ease e);
  Tween& set_speed_scale(double s);

  // --- control ---
  // Stops for good, silently.
  void kill();
  void pause() { paused_ = true; }
  void play() { paused_ = false; }
  // Not paused, and neither ended nor killed.
  bool is_running() const { return is_valid() && !paused_; }
  // Neither ended nor killed, and its owner (if any) still alive.
  bool is_valid() const { return !killed_ && !finished_ && (!bound_ || owner_.get()); }
  int loops_done() const { return loops_done_; }
  double elapsed_time() const { return total_elapsed_; }

  // Advances by dt seconds (scaled by the speed). False once the tween has
  // ended, was killed or lost its owner: the caller then drops it.
  bool step(double dt);

  // Once, after the last callbacks of the last loop.
  Signal<> finished;
  // After each loop but the last, with the number of loops done so far.
  Signal<int> loop_finished;

 private:
  friend class SceneTree;
  explicit Tween(Node* owner);
  // step() for a caller that holds the tween alive through the step (the
  // tree keeps every registered tween until its loop is over).
  bool advance(double dt);
  template <class T>
  T& append(std::unique_ptr<T> t);
  bool alive() const { return !killed_ && (!bound_ || owner_.get()); }
  void restart_loop();

  using Step = std::vector<std::unique_ptr<Tweener>>;
  Weak<Node> owner_;
  bool bound_ = false;
  std::vector<Step> steps_;
  size_t current_ = 0;
  double step_elapsed_ = 0;
  double loop_length_ = 0;
  double total_elapsed_ = 0;
  int loops_ = 1, loops_done_ = 0;
  double speed_ = 1;
  Trans trans_ = Trans::linear;
  Ease ease_ = Ease::in_out;
  bool parallel_mode_ = false, join_next_ = false;
  bool paused_ = false, killed_ = false, finished_ = false;
  bool warned_zero_loop_ = false;
};

}  // namespace eng
