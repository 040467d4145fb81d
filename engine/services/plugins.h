// Platform plugins: the store client's login, its features object and the
// rewarded-video ad network. Only the calls and events the game relies on
// are here; an Android bridge implements them over the platform packages.
// Desktop builds register none, so callers must handle absence.
//
// Events are delivered on the main loop (a bridge posts them through
// eng::MainQueue); none fires from inside the call that caused it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace eng::plugins {

struct StoreAccount {
  std::string user_id;
  std::string nickname;
  std::string type;
  std::string access_token;  // never written to disk or logs
};

class StoreLogin {
 public:
  static constexpr int kCancelled = 2003;
  virtual ~StoreLogin() = default;

  // Answers with init_completed.
  virtual void init(const Json& config) = 0;
  virtual bool available() = 0;
  // Answers with login_completed (code kCancelled when the player backed
  // out) or login_cancelled.
  virtual void login() = 0;
  virtual bool is_logged_in() = 0;
  virtual StoreAccount current_account() = 0;

  Signal<bool, int, const std::string&> init_completed;  // ok, code, message
  Signal<bool, int, const std::string&, const StoreAccount&> login_completed;
  Signal<> login_cancelled;
};

// Synchronous calls; results are flags.
class StoreFeatures {
 public:
  virtual ~StoreFeatures() = default;
  virtual void init(const Json& config) = 0;
  virtual void check_force_update() = 0;
  virtual bool feature_available(std::string_view feature) = 0;  // e.g. "achievement"
  virtual bool open_achievement_panel() = 0;
  virtual bool report_achievement(std::string_view id, int value) = 0;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual bool supported() = 0;
  virtual void set_privacy(const std::array<bool, 6>& flags) = 0;
  virtual void set_personalized(bool on) = 0;
  // Answers with initialized or init_failed.
  virtual void init(int64_t media_id, const std::string& media_name, const std::string& media_key,
                    bool debug) = 0;
  // Answers with shown, clicked, reward_verified, closed or error.
  virtual void show_reward_video(int64_t slot_id, const std::string& user_text,
                                 const std::string& reward_name, int amount,
                                 const std::string& extra) = 0;

  Signal<> initialized;
  Signal<int, const std::string&> init_failed;            // code, message
  Signal<bool, int, const std::string&> reward_verified;  // passed, amount, name
  Signal<> closed;
  Signal<int, const std::string&> error;  // code, message
  Signal<> shown;
  Signal<> clicked;
};

// Names for has().
inline constexpr std::string_view kStoreLogin = "store_login";
inline constexpr std::string_view kStoreFeatures = "store_features";
inline constexpr std::string_view kAds = "ads";

// Who is present. Main thread only.
class Registry {
 public:
  static Registry& instance();

  bool has(std::string_view name) const;
  StoreLogin* store_login() const { return login_.get(); }
  StoreFeatures* store_features() const { return features_.get(); }
  Ads* ads() const { return ads_.get(); }

  // Null removes. Callers keep no pointer across set_* or clear().
  void set_store_login(std::shared_ptr<StoreLogin> p) { login_ = std::move(p); }
  void set_store_features(std::shared_ptr<StoreFeatures> p) { features_ = std::move(p); }
  void set_ads(std::shared_ptr<Ads> p) { ads_ = std::move(p); }
  void clear();

 private:
  std::shared_ptr<StoreLogin> login_;
  std::shared_ptr<StoreFeatures> features_;
  std::shared_ptr<Ads> ads_;
};

}  // namespace eng::plugins
