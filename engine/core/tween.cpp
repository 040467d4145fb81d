/*
 * Runs tweens: advance() adds a frame's time to the current step and hands the step's clock to
 * each tweener through Tweener::update(), which calls on_start() once the delay is over and then
 * apply(). A property tweener settles its start value, end value and writer function in
 * on_start(), so it picks up from whatever earlier steps left behind. Callbacks run in the middle
 * of all this and may add tweeners, kill the tween or destroy its owner, so flags are set before
 * calls out and checked again after them.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <string>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"

namespace eng {
namespace {

constexpr double kTimeEpsilon = kTweenTimeSlack;
// Beyond this many loops in one frame the rest of the frame's time is dropped:
// a loop that short is a mistake, and hanging the frame would be worse.
constexpr int kMaxLoopsPerStep = 10000;

const char* kind_name(Value::Kind k) {
  switch (k) {
    case Value::Kind::real:
      return "a number";
    case Value::Kind::vec2:
      return "a Vec2";
    case Value::Kind::color:
      return "a Color";
  }
  return "?";
}

double non_negative(double s) { return s > 0 ? s : 0; }  // also maps NaN to 0

}  // namespace

// --- values ---

Value Value::operator+(const Value& o) const {
  Value r = *this;
  for (int i = 0; i < 4; ++i) r.c_[i] += o.c_[i];
  return r;
}

// The order of the tests matters: with a duration of 0 one of the first two always holds, so
// tween_progress() never divides by zero. From 10 to 20 with delay 1, duration 2 and linear
// easing, at(2) is 10 + 10 * 0.5 = 15. The eng:: is needed because the member ease hides the
// function.
double Curve::at(double elapsed) const {
  if (tween_waiting(elapsed, delay)) return from;
  if (tween_ended(elapsed, delay, duration)) return to;
  return from + (to - from) * eng::ease(trans, ease, tween_progress(elapsed, delay, duration));
}

Value Value::lerp(const Value& a, const Value& b, double t) {
  // The components a kind leaves unused are zero on both ends and stay so.
  Value r = a;
  // t is not clamped here, so an easing that overshoots carries the value past b.
  const int n = a.kind_ == Kind::real ? 1 : a.kind_ == Kind::vec2 ? 2 : 4;
  for (int i = 0; i < n; ++i) r.c_[i] = a.c_[i] + (b.c_[i] - a.c_[i]) * t;
  return r;
}

// --- properties ---

Value::Kind prop_kind(Prop p) {
  switch (p) {
    case Prop::position:
    case Prop::scale:
    case Prop::min_size:
    case Prop::size:
      return Value::Kind::vec2;
    case Prop::modulate:
    case Prop::self_modulate:
      return Value::Kind::color;
    // The single components, the alphas and the rotation.
    default:
      return Value::Kind::real;
  }
}

const char* prop_name(Prop p) {
  // Indexed by the enum's number: the names must stay in the order of Prop, and a new property
  // needs its name at the same place.
  static const char* const names[] = {"position",   "position_x",    "position_y",      "scale",
                                      "scale_x",    "scale_y",       "rotation",        "modulate",
                                      "modulate_a", "self_modulate", "self_modulate_a", "min_size",
                                      "min_size_x", "min_size_y",    "size_x",          "size"};
  auto i = static_cast<unsigned>(p);
  return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

// When it returns false, out is left untouched.
bool read_prop(const Node* n, Prop p, Value& out) {
  if (!n) return false;
  const Control* c = as_control(n);
  switch (p) {
    case Prop::position:
      out = n->position();
      return true;
    case Prop::position_x:
      out = n->position().x;
      return true;
    case Prop::position_y:
      out = n->position().y;
      return true;
    case Prop::scale:
      out = n->scale();
      return true;
    case Prop::scale_x:
      out = n->scale().x;
      return true;
    case Prop::scale_y:
      out = n->scale().y;
      return true;
    case Prop::rotation:
      out = n->rotation();
      return true;
    case Prop::modulate:
      out = n->modulate();
      return true;
    case Prop::modulate_a:
      out = n->modulate().a;
      return true;
    case Prop::self_modulate:
      out = n->self_modulate();
      return true;
    case Prop::self_modulate_a:
      out = n->self_modulate().a;
      return true;
    case Prop::min_size:
      if (!c) return false;
      out = c->custom_minimum_size();
      return true;
    case Prop::min_size_x:
      if (!c) return false;
      out = c->custom_minimum_size().x;
      return true;
    case Prop::min_size_y:
      if (!c) return false;
      out = c->custom_minimum_size().y;
      return true;
    case Prop::size_x:
      if (!c) return false;
      out = c->size().x;
      return true;
    case Prop::size:
      if (!c) return false;
      out = c->size();
      return true;
  }
  return false;
}

namespace {
// One writer per property; the Control ones are only chosen for a Control.
using Writer = void (*)(Node*, const Value&);
float real_of(const Value& v) { return static_cast<float>(v.real()); }
// An unchecked cast. write_prop() asks as_control() first, and PropertyTweener takes a writer only
// after read_prop() has succeeded, which for these properties proves the node is a Control.
Control* ctl(Node* n) { return static_cast<Control*>(n); }
// The lambdas capture nothing, so they convert to plain function pointers. Writers of one
// component read the other one at the moment of writing, so tweeners on position_x and position_y
// can run side by side without undoing each other.
Writer writer_for(Prop p) {
  switch (p) {
    case Prop::position:
      return [](Node* n, const Value& v) { n->set_position(v.vec2()); };
    case Prop::position_x:
      return [](Node* n, const Value& v) { n->set_position({real_of(v), n->position().y}); };
    case Prop::position_y:
      return [](Node* n, const Value& v) { n->set_position({n->position().x, real_of(v)}); };
    case Prop::scale:
      return [](Node* n, const Value& v) { n->set_scale(v.vec2()); };
    case Prop::scale_x:
      return [](Node* n, const Value& v) { n->set_scale({real_of(v), n->scale().y}); };
    case Prop::scale_y:
      return [](Node* n, const Value& v) { n->set_scale({n->scale().x, real_of(v)}); };
    case Prop::rotation:
      return [](Node* n, const Value& v) { n->set_rotation(real_of(v)); };
    case Prop::modulate:
      return [](Node* n, const Value& v) { n->set_modulate(v.color()); };
    case Prop::modulate_a:
      return [](Node* n, const Value& v) { n->set_modulate(n->modulate().with_alpha(real_of(v))); };
    case Prop::self_modulate:
      return [](Node* n, const Value& v) { n->set_self_modulate(v.color()); };
    case Prop::self_modulate_a:
      return [](Node* n, const Value& v) {
        n->set_self_modulate(n->self_modulate().with_alpha(real_of(v)));
      };
    case Prop::min_size:
      return [](Node* n, const Value& v) { ctl(n)->set_custom_minimum_size(v.vec2()); };
    case Prop::min_size_x:
      return [](Node* n, const Value& v) {
        ctl(n)->set_custom_minimum_size({real_of(v), ctl(n)->custom_minimum_size().y});
      };
    case Prop::min_size_y:
      return [](Node* n, const Value& v) {
        ctl(n)->set_custom_minimum_size({ctl(n)->custom_minimum_size().x, real_of(v)});
      };
    case Prop::size_x:
      return [](Node* n, const Value& v) { ctl(n)->set_size({real_of(v), ctl(n)->size().y}); };
    case Prop::size:
      return [](Node* n, const Value& v) { ctl(n)->set_size(v.vec2()); };
  }
  return nullptr;
}
// Relies on the order of Prop: everything from min_size on belongs to Control.
bool needs_control(Prop p) { return p >= Prop::min_size; }
}  // namespace

// v must be of prop_kind(p), which is not checked here: the number 5 written to position would
// arrive as {5, 0}.
bool write_prop(Node* n, Prop p, const Value& v) {
  if (!n || (needs_control(p) && !as_control(n))) return false;
  Writer w = writer_for(p);
  if (!w) return false;
  w(n, v);
  return true;
}

// --- tweeners ---

bool Tweener::update(double elapsed) {
  // end_ keeps its value, so advance() can go on counting this tweener while longer ones in the
  // step still run.
  if (done_) return true;
  if (broken()) {
    // Gone at some point since it was last seen running; end it there.
    done_ = true;
    // With duration 1, last seen at 0.4 and found broken at 0.5, it ends at 0.4 and the other 0.1
    // can go to the next step. One that was invalid from the start was never seen running, so it
    // ends at 0 and takes no time.
    end_ = std::min(seen_, delay_ + duration_);
    return true;
  }
  seen_ = elapsed;
  if (tween_waiting(elapsed, delay_)) return false;
  // Once per loop, as reset() clears the flag. A long frame may jump past the whole tweener; it is
  // still started here before its final apply.
  if (!started_) {
    started_ = true;
    on_start();
    // on_start() may find that the property does not fit the node. The duration is then skipped
    // and the tweener ends where its delay did.
    if (broken()) {
      done_ = true;
      end_ = delay_;
      return true;
    }
  }
  if (tween_ended(elapsed, delay_, duration_)) {
    // Mark first: the last apply may run a callback that re-enters the tween.
    done_ = true;
    // The exact end, not the frame's time: a 0.1 s tweener brought to 0.115 leaves 0.015 over.
    end_ = delay_ + duration_;
    apply(1, true);
    return true;
  }
  apply(tween_progress(elapsed, delay_, duration_), false);
  return false;
}

PropertyTweener::PropertyTweener(Node* target, Prop prop, Value to, double duration, Trans t,
                                 Ease e)
    : target_(target), prop_(prop), to_(to), trans_(t), ease_(e) {
  duration_ = non_negative(duration);
  if (!target) {
    log::warn("[tween] tween_property on a null node");
    // The tweener is still added, so the caller has an object to chain calls on; broken() ends it
    // at its first update.
    invalid_ = true;
  } else if (to.kind() != prop_kind(prop)) {
    log::warn(std::string("[tween] ") + prop_name(prop) + " takes " + kind_name(prop_kind(prop)) +
              ", not " + kind_name(to.kind()));
    invalid_ = true;
  }
}

PropertyTweener& PropertyTweener::from(Value v) {
  // A value of the wrong kind is dropped, and an earlier from() stays in force.
  if (v.kind() != prop_kind(prop_)) {
    log::warn(std::string("[tween] from() for ") + prop_name(prop_) + " takes " +
              kind_name(prop_kind(prop_)) + ", not " + kind_name(v.kind()));
    return *this;
  }
  from_ = v;
  has_from_ = true;
  return *this;
}

// If the node is gone or lacks the property, nothing is stored, and without an earlier from() the
// start is read in on_start() as usual.
PropertyTweener& PropertyTweener::from_current() {
  Value v;
  if (Node* n = target_.get(); n && read_prop(n, prop_, v)) {
    from_ = v;
    has_from_ = true;
  }
  return *this;
}

PropertyTweener& PropertyTweener::as_relative() {
  // Only a flag: the offset is added in on_start(), so it does not matter whether from() is called
  // before or after.
  relative_ = true;
  return *this;
}
PropertyTweener& PropertyTweener::set_delay(double s) {
  delay_ = non_negative(s);
  return *this;
}
PropertyTweener& PropertyTweener::set_trans(Trans t) {
  trans_ = t;
  return *this;
}
PropertyTweener& PropertyTweener::set_ease(Ease e) {
  ease_ = e;
  return *this;
}

void PropertyTweener::on_start() {
  Node* n = target_.get();
  if (!n || invalid_) return;
  Value current;
  if (!read_prop(n, prop_, current)) {
    log::warn(std::string("[tween] ") + prop_name(prop_) + " needs a Control, " + n->path() +
              " is a " + n->type_name());
    invalid_ = true;
    return;
  }
  start_ = has_from_ ? from_ : current;
  // Worked out anew in each loop. A relative 100 without from(), starting at 0, ends at 100, 200
  // and 300 over three loops if nothing else moves the property; with from(0) each loop ends at
  // 100.
  end_value_ = relative_ ? start_ + to_ : to_;
  write_ = writer_for(prop_);
}

void PropertyTweener::apply(double t, bool last) {
  Node* n = target_.get();
  if (!n || invalid_ || !write_) return;
  // The last write uses the end value itself, so neither rounding nor the easing can leave the
  // property slightly off.
  write_(n, last ? end_value_ : Value::lerp(start_, end_value_, ease(trans_, ease_, t)));
}

CallbackTweener& CallbackTweener::set_delay(double s) {
  delay_ = non_negative(s);
  return *this;
}

void CallbackTweener::apply(double, bool last) {
  // The duration stays 0, so update() goes from waiting straight to the last apply and the
  // function runs once per loop, when the delay is over.
  if (last && fn_) fn_();
}

MethodTweener::MethodTweener(std::function<void(const Value&)> fn, Value from, Value to,
                             double duration, Trans t, Ease e)
    : fn_(std::move(fn)), from_(from), to_(to), trans_(t), ease_(e) {
  duration_ = non_negative(duration);
}

MethodTweener& MethodTweener::set_delay(double s) {
  delay_ = non_negative(s);
  return *this;
}
MethodTweener& MethodTweener::set_trans(Trans t) {
  trans_ = t;
  return *this;
}
MethodTweener& MethodTweener::set_ease(Ease e) {
  ease_ = e;
  return *this;
}

void MethodTweener::apply(double t, bool last) {
  if (fn_) fn_(last ? to_ : Value::lerp(from_, to_, ease(trans_, ease_, t)));
}

// --- tween ---

Tween::Tween(Node* owner) : owner_(owner), bound_(owner != nullptr) {}

std::shared_ptr<Tween> Tween::create(Node* owner) {
  // The constructor is private, which rules out make_shared. The shared_ptr is also what lets
  // step() lock the tween through weak_from_this().
  return std::shared_ptr<Tween>(new Tween(owner));
}

template <class T>
T& Tween::append(std::unique_ptr<T> t) {
  if (killed_ || finished_) log::warn("[tween] adding to a tween that has ended; it will not run");
  // Each tweener has its own heap block, so this reference survives the moves and growth of the
  // vectors for as long as the tween lives.
  T& ref = *t;
  // join_next_ already folds in parallel mode; chain() clears it for one.
  const bool join = join_next_ && !steps_.empty();
  // Adding A, then B after parallel(), then C gives the steps [A, B] and [C].
  if (!join) steps_.emplace_back();
  steps_.back().push_back(std::move(t));
  // This is what limits parallel() and chain() to one tweener: the mode's own setting comes back.
  join_next_ = parallel_mode_;
  return ref;
}

PropertyTweener& Tween::tween_property(Node* target, Prop prop, Value to, double duration) {
  return append(std::unique_ptr<PropertyTweener>(
      new PropertyTweener(target, prop, to, duration, trans_, ease_)));
}

IntervalTweener& Tween::tween_interval(double duration) {
  // The interval's constructor stores the duration as given, so it is cleaned here.
  return append(std::unique_ptr<IntervalTweener>(new IntervalTweener(non_negative(duration))));
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
  return append(std::unique_ptr<CallbackTweener>(new CallbackTweener(std::move(fn))));
}

MethodTweener& Tween::tween_method(std::function<void(double)> fn, double from, double to,
                                   double duration) {
  // The wrapper is never empty, even around an empty function, so the check in
  // MethodTweener::apply() cannot catch that case and it is made here.
  auto wrap = [fn = std::move(fn)](const Value& v) {
    if (fn) fn(v.real());
  };
  return append(std::unique_ptr<MethodTweener>(
      new MethodTweener(std::move(wrap), from, to, duration, trans_, ease_)));
}

MethodTweener& Tween::tween_method(std::function<void(Vec2)> fn, Vec2 from, Vec2 to,
                                   double duration) {
  auto wrap = [fn = std::move(fn)](const Value& v) {
    if (fn) fn(v.vec2());
  };
  return append(std::unique_ptr<MethodTweener>(
      new MethodTweener(std::move(wrap), from, to, duration, trans_, ease_)));
}

Tween& Tween::set_parallel(bool on) {
  parallel_mode_ = on;
  // Takes effect at once: the next tweener joins the step already there, if there is one.
  join_next_ = on;
  return *this;
}
Tween& Tween::parallel() {
  join_next_ = true;
  return *this;
}
Tween& Tween::chain() {
  join_next_ = false;
  return *this;
}
Tween& Tween::set_loops(int loops) {
  // A negative count becomes 0 and so also means forever.
  loops_ = std::max(0, loops);
  return *this;
}
Tween& Tween::set_trans(Trans t) {
  trans_ = t;
  return *this;
}
Tween& Tween::set_ease(Ease e) {
  ease_ = e;
  return *this;
}
Tween& Tween::set_speed_scale(double s) {
  // At speed 0 the clock stands still, but unlike pause() tweeners that need no time still run.
  speed_ = non_negative(s);
  return *this;
}

// Just a flag, nothing is freed, so a callback may call it while advance() is inside this tween's
// steps.
void Tween::kill() { killed_ = true; }

// The loop count and the total time are kept; only what belongs to one loop starts over.
void Tween::restart_loop() {
  current_ = 0;
  step_elapsed_ = 0;
  loop_length_ = 0;
  for (auto& s : steps_)
    for (auto& t : s) t->reset();
}

bool Tween::step(double dt) {
  if (killed_ || finished_) return false;
  // A callback may drop the last outside reference to this tween.
  auto keep = weak_from_this().lock();
  return advance(dt);
}

bool Tween::advance(double dt) {
  if (killed_ || finished_) return false;
  // Checked before the pause, so a paused tween whose owner has died is dropped too.
  if (!alive()) {
    killed_ = true;
    return false;
  }
  if (paused_) return true;

  if (steps_.empty()) {
    // Nothing to run: end at once, so code waiting for the end goes on.
    finished_ = true;
    finished.emit();
    return false;
  }

  double left = non_negative(dt) * speed_;
  // Counts scaled time: a frame of 0.1 s at speed 2 adds 0.2.
  total_elapsed_ += left;
  int loops_now = 0;
  // Each round handles one step. With steps of 0.1 and 0.2 s and a frame of 0.25, the first round
  // ends step one and leaves 0.15; the second brings step two to 0.15 and returns, and the next
  // frame goes on from there.
  for (;;) {
    step_elapsed_ += left;
    bool all_done = true;
    double step_end = 0;
    // By index: a callback may add tweeners (and steps) while this runs.
    for (size_t i = 0; i < steps_[current_].size(); ++i) {
      // The tweener stays in place on the heap even if a callback makes the vectors grow, so the
      // reference holds through update().
      Tweener& tw = *steps_[current_][i];
      const bool done = tw.update(step_elapsed_);
      // The update may have run a callback that killed the tween or destroyed its owner; no
      // further tweener may run then.
      if (!alive()) return false;
      if (done)
        step_end = std::max(step_end, tw.end_);
      else
        all_done = false;
    }
    if (!all_done) return true;

    // The time slack lets a step end up to a nanosecond early, which would make this negative.
    left = std::max(0.0, step_elapsed_ - step_end);
    loop_length_ += step_end;
    step_elapsed_ = 0;
    // The size is read after the updates, so a step added by a callback in the last step still
    // runs in this loop.
    if (++current_ < steps_.size()) continue;

    ++loops_done_;
    if (loops_ > 0 && loops_done_ >= loops_) {
      // Set before the signal, so handlers see a tween that is no longer valid and a nested step()
      // returns at once.
      finished_ = true;
      finished.emit();
      return false;
    }
    loop_finished.emit(loops_done_);
    // A handler of the signal may have killed the tween or its owner.
    if (!alive()) return false;
    // Must be read before restart_loop(), which clears the length.
    const bool zero_length = loop_length_ <= kTimeEpsilon;
    restart_loop();
    // A limited number of loops without length is let through, since it comes to an end by itself.
    if (zero_length && loops_ == 0) {
      // Looping forever without taking time would hang the frame: one round
      // per frame instead.
      if (!warned_zero_loop_) {
        warned_zero_loop_ = true;
        log::warn("[tween] a looping tween takes no time; it runs once per frame");
      }
      return true;
    }
    // Loops of a microsecond in a frame of 0.016 s would need about 16 000 rounds; after 10 000
    // the time left is dropped and the next frame carries on from the start of a loop.
    if (++loops_now >= kMaxLoopsPerStep) return true;
  }
}

// Declared in node.h: the node's end of the contract lives here.
std::shared_ptr<Tween> Node::create_tween() {
  auto tw = Tween::create(this);
  // A node outside any tree falls back on the current one. With neither, the tween is returned
  // unregistered, and the caller has to hold it and call step().
  SceneTree* t = tree() ? tree() : SceneTree::current();
  if (t) t->register_tween(tw);
  return tw;
}

}  // namespace eng
