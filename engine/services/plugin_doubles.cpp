#include "engine/services/plugin_doubles.h"

#include "engine/core/main_queue.h"

namespace eng::plugins {
namespace {

// Runs fn on the main loop unless the double is gone by then.
template <class Fn>
void later(const std::shared_ptr<int>& alive, Fn fn) {
  // Held weakly, so a queued item doesn't keep the token alive. The callbacks capture a raw
  // `this`, and the check before fn() is what stops them from touching a destroyed double.
  std::weak_ptr<int> token = alive;
  MainQueue::instance().post([token, fn = std::move(fn)]() mutable {
    if (token.lock()) fn();
  });
}

}  // namespace

FakeStoreLogin::FakeStoreLogin() : alive_(std::make_shared<int>(0)) {}
FakeStoreLogin::~FakeStoreLogin() = default;

// The answer is chosen at the time of the call, but fail_code and fail_message are read when the
// queued item runs, so changing them in between changes what is emitted.
void FakeStoreLogin::init(const Json& config) {
  ++init_calls;
  last_config = config;
  switch (init_answer) {
    case Answer::never:
      return;
    case Answer::succeed:
      later(alive_, [this] { init_completed.emit(true, 0, "ok"); });
      return;
    case Answer::cancel:
    case Answer::cancel_event:
      later(alive_, [this] { init_completed.emit(false, kCancelled, "cancelled"); });
      return;
    // Also takes Answer::silent, which has a case of its own only in login().
    default:
      later(alive_, [this] { init_completed.emit(false, fail_code, fail_message); });
      return;
  }
}

void FakeStoreLogin::login() {
  ++login_calls;
  switch (login_answer) {
    case Answer::never:
      return;
    case Answer::silent:
      // The state changes but no signal tells of it.
      later(alive_, [this] { logged_in = true; });
      return;
    case Answer::succeed:
      later(alive_, [this] {
        // Set before the signal, so a slot already sees the logged-in state.
        logged_in = true;
        login_completed.emit(true, 0, "ok", account);
      });
      return;
    case Answer::fail:
      later(alive_,
            [this] { login_completed.emit(false, fail_code, fail_message, StoreAccount{}); });
      return;
    case Answer::cancel:
      later(alive_,
            [this] { login_completed.emit(false, kCancelled, "cancelled", StoreAccount{}); });
      return;
    // Reports through login_cancelled alone, whereas Answer::cancel reports through
    // login_completed with kCancelled.
    case Answer::cancel_event:
      later(alive_, [this] { login_cancelled.emit(); });
      return;
  }
}

FakeAds::FakeAds() : alive_(std::make_shared<int>(0)) {}
FakeAds::~FakeAds() = default;

void FakeAds::init(int64_t id, const std::string& name, const std::string& key, bool dbg) {
  ++init_calls;
  media_id = id;
  media_name = name;
  media_key = key;
  debug = dbg;
  if (init_answer == Answer::never) return;
  // Every answer other than never and succeed ends in init_failed.
  if (init_answer == Answer::succeed)
    later(alive_, [this] { initialized.emit(); });
  else
    later(alive_, [this] { init_failed.emit(fail_code, fail_message); });
}

void FakeAds::show_reward_video(int64_t slot, const std::string& user_text,
                                const std::string& reward_name, int amount,
                                const std::string& extra) {
  // Recorded before the outcome is chosen, so shows that never answer or fail are listed too.
  shows.push_back({slot, user_text, reward_name, amount, extra});
  // One queued item per event, so a slot that drops the double midway
  // stops the rest.
  switch (video) {
    case Video::never:
      return;
    case Video::fail:
      later(alive_, [this] { error.emit(fail_code, fail_message); });
      return;
    default:
      break;
  }
  // Events are queued as shown, clicked if asked for, the reward verdict if any, then closed.
  later(alive_, [this] { shown.emit(); });
  if (click_during_video) later(alive_, [this] { clicked.emit(); });
  if (video == Video::reward_then_close || video == Video::reject_then_close) {
    // A rejected reward still emits reward_verified, with false and the same amount and name.
    bool passed = video == Video::reward_then_close;
    later(alive_, [this, passed, amount, reward_name] {
      reward_verified.emit(passed, amount, reward_name);
    });
  }
  later(alive_, [this] { closed.emit(); });
}

}  // namespace eng::plugins
