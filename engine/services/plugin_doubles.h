// Scriptable stand-ins for the platform plugins, for tests and desktop
// experiments. Set what the next answers should be, call, then drain the
// main queue: like the real plugins they answer later, on the main loop,
// and never from inside the call. Answers still queued when a double dies
// are dropped.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/plugins.h"

namespace eng::plugins {

enum class Answer {
  succeed,
  fail,          // with fail_code / fail_message
  cancel,        // login: login_completed(false, 2003, …)
  cancel_event,  // login: login_cancelled()
  silent,        // login: logged in, but no event (found by polling)
  never,         // no answer at all
};

class FakeStoreLogin : public StoreLogin {
 public:
  FakeStoreLogin();
  ~FakeStoreLogin() override;

  // Script.
  bool available_flag = true;
  Answer init_answer = Answer::succeed;
  Answer login_answer = Answer::succeed;
  int fail_code = 1001;
  std::string fail_message = "失败";
  StoreAccount account{"10001", "测试玩家", "normal", "token-for-tests"};

  // Record.
  int init_calls = 0;
  int login_calls = 0;
  Json last_config;
  bool logged_in = false;

  void init(const Json& config) override;
  bool available() override { return available_flag; }
  void login() override;
  bool is_logged_in() override { return logged_in; }
  StoreAccount current_account() override { return logged_in ? account : StoreAccount{}; }

 private:
  std::shared_ptr<int> alive_;
};

class FakeStoreFeatures : public StoreFeatures {
 public:
  // Script.
  bool achievements = true;
  bool panel_opens = true;
  bool report_succeeds = true;

  // Record.
  int init_calls = 0;
  int force_update_checks = 0;
  int panel_requests = 0;
  std::vector<std::string> features_asked;
  std::vector<std::pair<std::string, int>> reported;

  void init(const Json&) override { ++init_calls; }
  void check_force_update() override { ++force_update_checks; }
  bool feature_available(std::string_view f) override {
    features_asked.emplace_back(f);
    return achievements && f == "achievement";
  }
  bool open_achievement_panel() override {
    ++panel_requests;
    return achievements && panel_opens;
  }
  bool report_achievement(std::string_view id, int value) override {
    reported.emplace_back(std::string(id), value);
    return achievements && report_succeeds;
  }
};

class FakeAds : public Ads {
 public:
  enum class Video {
    reward_then_close,  // shown, reward_verified(true, …), closed
    reject_then_close,  // shown, reward_verified(false, …), closed
    close_early,        // shown, closed
    fail,               // error(fail_code, fail_message)
    never,              // nothing
  };
  FakeAds();
  ~FakeAds() override;

  // Script.
  bool supported_flag = true;
  Answer init_answer = Answer::succeed;
  Video video = Video::reward_then_close;
  bool click_during_video = false;
  int fail_code = 40001;
  std::string fail_message = "没有广告";

  // Record.
  std::array<bool, 6> privacy{};
  bool privacy_set = false;
  bool personalized = false;
  int init_calls = 0;
  int64_t media_id = 0;
  std::string media_name, media_key;
  bool debug = false;
  struct Show {
    int64_t slot;
    std::string user_text, reward_name;
    int amount;
    std::string extra;
  };
  std::vector<Show> shows;

  bool supported() override { return supported_flag; }
  void set_privacy(const std::array<bool, 6>& flags) override {
    privacy = flags;
    privacy_set = true;
  }
  void set_personalized(bool on) override { personalized = on; }
  void init(int64_t id, const std::string& name, const std::string& key, bool dbg) override;
  void show_reward_video(int64_t slot, const std::string& user_text, const std::string& reward_name,
                         int amount, const std::string& extra) override;

 private:
  std::shared_ptr<int> alive_;
};

}  // namespace eng::plugins
