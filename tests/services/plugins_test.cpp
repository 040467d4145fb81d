/*
 * Checks the plugin registry and the scripted doubles for store login, store features and ads.
 * Each double is told beforehand how to answer; a call such as login() or show_reward_video() then
 * emits nothing itself and leaves its answer on the main queue. The tests connect listeners first,
 * make the call, and run the queue with drain(), so events turn up only after that step. The
 * registry is shared by the whole process, so the test that uses it clears it before and after.
 */
#include "engine/services/plugins.h"

#include <gtest/gtest.h>

#include "engine/core/main_queue.h"
#include "engine/services/plugin_doubles.h"

namespace {
using namespace eng::plugins;

// Repeats until a pass reports no work done, so that calls queued by a callback during one pass
// are run as well.
void drain() {
  while (eng::MainQueue::instance().drain() > 0) {
  }
}

TEST(Plugins, DesktopRegistryIsEmptyUntilSomethingRegisters) {
  auto& reg = Registry::instance();
  // Whatever ran earlier in this process may have registered something, so the empty state has to
  // be made, not assumed.
  reg.clear();
  for (auto name : {kStoreLogin, kStoreFeatures, kAds}) EXPECT_FALSE(reg.has(name)) << name;
  EXPECT_EQ(reg.store_login(), nullptr);
  EXPECT_EQ(reg.ads(), nullptr);
  auto ads = std::make_shared<FakeAds>();
  reg.set_ads(ads);
  EXPECT_TRUE(reg.has(kAds));
  // The registry hands out a plain pointer to the very object registered, not to a copy.
  EXPECT_EQ(reg.ads(), ads.get());
  EXPECT_FALSE(reg.has(kStoreLogin));
  EXPECT_FALSE(reg.has("something_else"));
  reg.clear();
  EXPECT_FALSE(reg.has(kAds));
}

// Turns login signals into lines of text, so one vector comparison checks kind, values and order
// together. The listeners hold `this`, so a log must stay where it is while its plugin can still
// emit.
struct LoginLog {
  std::vector<std::string> events;
  void watch(StoreLogin& p) {
    p.init_completed.connect([this](bool ok, int code, const std::string& msg) {
      events.push_back("init " + std::to_string(ok) + " " + std::to_string(code) + " " + msg);
    });
    // The message is left out, so a refused login with no nickname ends in a space: code 1001
    // gives "login 0 1001 ".
    p.login_completed.connect([this](bool ok, int code, const std::string&, const StoreAccount& a) {
      events.push_back("login " + std::to_string(ok) + " " + std::to_string(code) + " " +
                       a.nickname);
    });
    p.login_cancelled.connect([this] { events.push_back("cancelled"); });
  }
};

TEST(Plugins, LoginDoubleAnswersAsScriptedOnTheMainLoop) {
  // An empty `event` means that login adds no line to the log. The silent row still expects a
  // logged-in state, which therefore has to be read from the plugin and not from a signal.
  struct Case {
    Answer answer;
    std::string event;
    bool logged_in;
  } cases[] = {
      {Answer::succeed, "login 1 0 测试玩家", true},
      {Answer::fail, "login 0 1001 ", false},
      {Answer::cancel, "login 0 2003 ", false},
      {Answer::cancel_event, "cancelled", false},
      {Answer::silent, "", true},
      {Answer::never, "", false},
  };
  for (const auto& c : cases) {
    FakeStoreLogin p;
    LoginLog log;
    log.watch(p);
    p.login_answer = c.answer;
    p.init(eng::Json{{"gameId", "42"}});
    p.login();
    EXPECT_TRUE(log.events.empty());  // never from inside the call
    drain();
    // The init answer was queued before the login answer and must arrive first, whatever the login
    // does.
    std::vector<std::string> want{"init 1 0 ok"};
    if (!c.event.empty()) want.push_back(c.event);
    EXPECT_EQ(log.events, want);
    EXPECT_EQ(p.is_logged_in(), c.logged_in);
    EXPECT_EQ(p.current_account().user_id, c.logged_in ? "10001" : "");
    EXPECT_EQ(p.last_config["gameId"], "42");
  }
}

TEST(Plugins, LoginInitFailureCarriesCodeAndMessage) {
  FakeStoreLogin p;
  LoginLog log;
  log.watch(p);
  // The script is set before init(), and the code and text must come through the signal unchanged.
  p.init_answer = Answer::fail;
  p.fail_code = 77;
  p.fail_message = "网络不通";
  p.init({});
  drain();
  EXPECT_EQ(log.events, std::vector<std::string>{"init 0 77 网络不通"});
}

TEST(Plugins, AdDoubleVideoOutcomes) {
  using V = FakeAds::Video;
  // `want` is the full list in order, so a missing, extra or misplaced event fails the row. A
  // rejected reward still carries amount and name; only the flag differs, "reward 0 100 金币"
  // against "reward 1 100 金币".
  struct Case {
    V video;
    std::vector<std::string> want;
  } cases[] = {
      {V::reward_then_close, {"shown", "reward 1 100 金币", "closed"}},
      {V::reject_then_close, {"shown", "reward 0 100 金币", "closed"}},
      {V::close_early, {"shown", "closed"}},
      {V::fail, {"error 40001 没有广告"}},
      {V::never, {}},
  };
  for (const auto& c : cases) {
    FakeAds ads;
    std::vector<std::string> got;
    ads.shown.connect([&] { got.push_back("shown"); });
    ads.closed.connect([&] { got.push_back("closed"); });
    ads.reward_verified.connect([&](bool passed, int amount, const std::string& name) {
      got.push_back("reward " + std::to_string(passed) + " " + std::to_string(amount) + " " + name);
    });
    ads.error.connect([&](int code, const std::string& msg) {
      got.push_back("error " + std::to_string(code) + " " + msg);
    });
    ads.video = c.video;
    ads.show_reward_video(1234567, "", "金币", 100, "");
    EXPECT_TRUE(got.empty());
    drain();
    EXPECT_EQ(got, c.want);
    // The request is recorded for every outcome, even when no event follows. Stops here on a
    // mismatch because the next line reads the first element.
    ASSERT_EQ(ads.shows.size(), 1u);
    EXPECT_EQ(ads.shows[0].slot, 1234567);
  }
}

TEST(Plugins, AdDoubleRecordsSetupAndInitAnswers) {
  FakeAds ads;
  int ok = 0;
  std::string failed;
  ads.initialized.connect([&] { ++ok; });
  ads.init_failed.connect(
      [&](int code, const std::string& m) { failed = std::to_string(code) + m; });
  ads.set_privacy({false, false, true, false, true, false});
  ads.set_personalized(true);
  ads.init(1234567, "矿洞深处", "key", true);
  drain();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ads.privacy, (std::array<bool, 6>{false, false, true, false, true, false}));
  EXPECT_TRUE(ads.personalized);
  EXPECT_EQ(ads.media_id, 1234567);
  EXPECT_TRUE(ads.debug);
  // The same double is scripted anew between calls. The second init fails and the third gets no
  // answer, so the success count stays at 1 to the end.
  ads.init_answer = Answer::fail;
  ads.init(1, "", "", false);
  drain();
  EXPECT_EQ(failed, "40001没有广告");
  ads.init_answer = Answer::never;
  ads.init(1, "", "", false);
  drain();
  EXPECT_EQ(ok, 1);
}

TEST(Plugins, AnswersForADeadDoubleAreDropped) {
  // Lives outside the block because the listener refers to it and the queue runs after the block
  // has ended.
  int events = 0;
  {
    auto ads = std::make_unique<FakeAds>();
    ads->closed.connect([&] { ++events; });
    ads->show_reward_video(1, "", "x", 0, "");
    auto login = std::make_unique<FakeStoreLogin>();
    login->login();
  }
  drain();  // must not touch the destroyed doubles
  EXPECT_EQ(events, 0);
}

TEST(Plugins, StoreFeaturesDouble) {
  FakeStoreFeatures f;
  EXPECT_TRUE(f.feature_available("achievement"));
  EXPECT_FALSE(f.feature_available("cloud_save"));
  EXPECT_TRUE(f.report_achievement("a1", 1));
  f.panel_opens = false;
  EXPECT_FALSE(f.open_achievement_panel());
  f.achievements = false;
  EXPECT_FALSE(f.feature_available("achievement"));
  EXPECT_FALSE(f.report_achievement("a2", 1));
  // Both reports are recorded, a1 that was accepted and a2 that was refused, so `reported` counts
  // attempts and not successes.
  EXPECT_EQ(f.reported.size(), 2u);
}

}  // namespace
