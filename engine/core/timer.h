// Timer node: one-shot or repeating countdown with a timeout signal.
#pragma once

#include "engine/core/node.h"

namespace eng {

class Timer : public Node {
 public:
  const char* type_name() const override { return "Timer"; }
  double wait_time() const { return wait_time_; }
  // Applies from the next start or round; a running countdown keeps going.
  // Set inside the timer's own timeout, it is the wait of the round that
  // timeout began.
  void set_wait_time(double s) { wait_time_ = s; }
  bool one_shot() const { return one_shot_; }
  void set_one_shot(bool on) { one_shot_ = on; }
  bool autostart() const { return autostart_; }
  void set_autostart(bool on) { autostart_ = on; }

  // (Re)starts the countdown; seconds > 0 also sets the wait time.
  void start(double seconds = -1);
  void stop() { running_ = false; }
  bool is_stopped() const { return !running_; }
  double time_left() const { return running_ ? left_ : 0; }

  bool set_property(std::string_view key, const Json& value) override;
  Signal<> timeout;

  // Called by the tree once per frame; true when it fired.
  bool tick(double dt);

 protected:
  void on_enter() override;
  void on_exit() override;

 private:
  double wait_time_ = 1;
  double left_ = 0;
  bool one_shot_ = false;
  bool autostart_ = false;
  bool running_ = false;
  uint64_t starts_ = 0;  // tells a restart inside the timeout from a new period
};

}  // namespace eng
