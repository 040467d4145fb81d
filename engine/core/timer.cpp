#include "engine/core/timer.h"

#include "engine/core/tree.h"

namespace eng {

void Timer::start(double seconds) {
  if (seconds > 0) wait_time_ = seconds;
  left_ = wait_time_;
  running_ = true;
  ++starts_;
}

bool Timer::tick(double dt) {
  if (!running_) return false;
  left_ -= dt;
  if (left_ > 1e-9) return false;
  if (one_shot_) {
    running_ = false;
    left_ = 0;
    timeout.emit();
    return true;
  }
  // The new round uses the current wait time; overshoot carries over so a
  // repeating timer does not drift.
  const double old_wait = wait_time_;
  const uint64_t starts = starts_;
  left_ += wait_time_;
  if (left_ <= 0) left_ = wait_time_;
  Weak<Node> alive = weak();
  timeout.emit();
  // A period set by the handler is the one this new round waits (a first
  // short round that hands over to the regular one); a restart or a stop in
  // the handler has settled the round itself.
  if (alive && running_ && starts_ == starts && wait_time_ != old_wait) {
    left_ += wait_time_ - old_wait;
    if (left_ <= 0) left_ = wait_time_;
  }
  return true;
}

void Timer::on_enter() {
  tree()->register_timer(this);
  if (autostart_ && !running_) start();
}

void Timer::on_exit() { tree()->unregister_timer(this); }

bool Timer::set_property(std::string_view key, const Json& v) {
  if (key == "wait_time") {
    if (!v.is_number()) return false;
    wait_time_ = v.get<double>();
  } else if (key == "one_shot") {
    if (!v.is_boolean()) return false;
    one_shot_ = v.get<bool>();
  } else if (key == "autostart") {
    if (!v.is_boolean()) return false;
    autostart_ = v.get<bool>();
  } else {
    return Node::set_property(key, v);
  }
  return true;
}

}  // namespace eng
