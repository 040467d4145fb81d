// The rewarded-video service and the double-coin card, over the plugin's
// double.
#include <algorithm>

#include "engine/services/os.h"
#include "tests/game/广告测试.h"
#include "tests/game/文档画布.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/子系统/广告系统.h"

namespace {

TEST_F(广告测试, WithoutThePluginEveryRequestIsRefusedAndTheServiceSaysWhyOnce) {
  // The plugin has to be gone before the service is created, because the service looks for it, and
  // warns, at creation.
  eng::plugins::Registry::instance().clear();
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level l, std::string_view t) {
    if (l == eng::log::Level::warning && t.find("广告") != std::string_view::npos)
      警告.emplace_back(t);
  });
  服务 = 开服务();
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  EXPECT_FALSE(服务->可用());
  ASSERT_EQ(警告.size(), 1u) << "once, at creation";
  EXPECT_NE(警告[0].find("找不到广告插件"), std::string::npos);
  s->卡片->点卡("金币翻倍");
  s->卡片->点卡("临时恐龙");
  帧(2);
  // A refused request must not leave the waiting marker set, or the cards would go on treating a
  // video as pending.
  EXPECT_EQ(s->_状态.广告._广告在等, "");
  EXPECT_EQ(翻倍字(s), "看广告 · 金币 ×2");
  EXPECT_TRUE(有字(s, "广告还没就绪，稍后再试"));
  EXPECT_EQ(s->_状态.广告._翻倍到, 0);
}

TEST_F(广告测试, StartingHandsTheSettingsToThePluginAndNeverLogsTheKey) {
  std::vector<std::string> 行;
  eng::log::set_sink([&](eng::log::Level, std::string_view t) { 行.emplace_back(t); });
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  // The plugin is initialised once, and the settings checked below are those the double received
  // in that call.
  EXPECT_EQ(插件->init_calls, 1);
  EXPECT_EQ(插件->media_id, 1234567);
  EXPECT_EQ(插件->media_name, "矿洞深处");
  EXPECT_EQ(插件->media_key, 测试密钥);
  EXPECT_EQ(插件->debug, eng::os::is_debug_build());
  EXPECT_TRUE(插件->privacy_set);
  EXPECT_EQ(插件->privacy, (std::array<bool, 6>{false, false, true, false, true, false}));
  EXPECT_TRUE(插件->personalized);
  EXPECT_TRUE(std::count(行.begin(), 行.end(), "[广告] ✓ 初始化成功"));
  EXPECT_TRUE(std::none_of(行.begin(), 行.end(), [](const std::string& l) {
    // The second search catches a key that was logged only in part.
    return l.find(测试密钥) != std::string::npos || l.find("KKKKKKKK") != std::string::npos;
  }));
}

TEST_F(广告测试, AFailedStartLeavesTheServiceNotReady) {
  服务 = 开服务();
  // Set after the service exists but before the screen opens, since the start that uses this
  // answer comes with the opening.
  插件->init_answer = eng::plugins::Answer::fail;
  std::vector<std::string> 完了;
  // Declared after 完了, so the connection is destroyed first and its slot cannot write into a
  // vector that is already gone.
  auto 连 = 服务->初始化完了.connect_scoped(
      [&](bool 成, const std::string& 话) { 完了.push_back((成 ? "成 " : "败 ") + 话); });
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  EXPECT_FALSE(服务->可用());
  EXPECT_EQ(完了, std::vector<std::string>{"败 40001 没有广告"});
  EXPECT_FALSE(服务->看激励视频());
  EXPECT_TRUE(插件->shows.empty());
}

TEST_F(广告测试, TheCooldownCountsFromTheRequestWhateverTheOutcome) {
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  插件->video = eng::plugins::FakeAds::Video::close_early;
  EXPECT_EQ(服务->冷却剩几秒(), 0);
  ASSERT_TRUE(服务->看激励视频("测试奖励", 100));
  EXPECT_EQ(服务->冷却剩几秒(), 60);
  帧(3);  // closed early
  EXPECT_FALSE(服务->能看广告());
  EXPECT_FALSE(服务->看激励视频()) << "refused within 60 s even after an early close";
  秒(59.8);
  // The remaining time is rounded up: after the three frames and 59.8 s a fraction of a second is
  // left and reads as 1. The next 0.25 s carries it past 60.
  EXPECT_EQ(服务->冷却剩几秒(), 1);
  秒(0.25);
  EXPECT_EQ(服务->冷却剩几秒(), 0);
  EXPECT_TRUE(服务->看激励视频());
  // Two shows for three requests: the one made during the cooldown never reached the plugin.
  ASSERT_EQ(插件->shows.size(), 2u);
  EXPECT_EQ(插件->shows[0].slot, 7654321);
  EXPECT_EQ(插件->shows[0].reward_name, "测试奖励");
  EXPECT_EQ(插件->shows[0].amount, 100);
  EXPECT_EQ(插件->shows[0].user_text, "");
  EXPECT_EQ(插件->shows[0].extra, "");
}

TEST_F(广告测试, ARewardedVideoGivesOneBoostThatDoublesCoinsAndTheCardShowsIt) {
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  eng::Control* 卡 = s->卡片->_卡("金币翻倍");
  ASSERT_TRUE(卡 && 卡->visible());
  EXPECT_EQ(翻倍字(s), "看广告 · 金币 ×2");
  EXPECT_DOUBLE_EQ(s->金币->_金币翻倍倍(), 1.0);

  // The second round shows that the first left nothing behind: the marker, the boost and the card
  // must all be back at the start for the same steps to work again.
  for (int 轮 = 0; 轮 < 2; ++轮) {
    SCOPED_TRACE(轮 == 0 ? "first boost" : "second boost, after the card came back");
    s->卡片->点卡("金币翻倍");
    EXPECT_EQ(s->_状态.广告._广告在等, "金币翻倍");
    EXPECT_EQ(翻倍字(s), "加载广告…");
    ASSERT_EQ(插件->shows.size(), 轮 + 1u);
    EXPECT_EQ(插件->shows.back().reward_name, "金币翻倍");
    EXPECT_EQ(插件->shows.back().amount, 0);
    帧(1);  // shown, reward verified, closed: all on one drain
    const int64_t 到 = s->_状态.广告._翻倍到;
    EXPECT_GT(到, 0);
    EXPECT_EQ(s->_状态.广告._广告在等, "");
    EXPECT_TRUE(有字(s, "金币 ×2 已开启"));
    EXPECT_DOUBLE_EQ(s->金币->_金币翻倍倍(), 2.0);
    秒(1.0);
    EXPECT_EQ(翻倍字(s), "×2 生效中 · 剩 1:59");
    EXPECT_EQ(s->_状态.广告._翻倍到, 到) << "the close after the reward gave nothing more";
    秒(2.0);
    EXPECT_FALSE(卡->visible()) << "flown out";
    s->卡片->点卡("金币翻倍");
    EXPECT_EQ(插件->shows.size(), 轮 + 1u) << "a tap during the boost does nothing";
    // The waits add up to 1 + 2 + 118 = 121 s, just past the two-minute boost. They also outlast
    // the 60 s cooldown, so the next round's request is accepted.
    秒(118.0);
    EXPECT_DOUBLE_EQ(s->金币->_金币翻倍倍(), 1.0);
    EXPECT_TRUE(卡->visible()) << "back when the boost ends";
    EXPECT_EQ(翻倍字(s), "看广告 · 金币 ×2");
    EXPECT_FALSE(s->_状态.卡片._飞走过.contains("金币翻倍"));
  }
}

TEST_F(广告测试, AVideoNotWatchedToTheEndGivesNoBoostAndTheCardShowsTheCooldown) {
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  struct 例 {
    const char* 名;
    eng::plugins::FakeAds::Video 视频;
  } 例们[] = {{"closed early", eng::plugins::FakeAds::Video::close_early},
              {"reward refused", eng::plugins::FakeAds::Video::reject_then_close},
              {"error", eng::plugins::FakeAds::Video::fail}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    插件->video = c.视频;
    s->卡片->点卡("金币翻倍");
    ASSERT_EQ(s->_状态.广告._广告在等, "金币翻倍");
    帧(1);
    EXPECT_EQ(s->_状态.广告._广告在等, "");
    EXPECT_EQ(s->_状态.广告._翻倍到, 0);
    秒(0.5);
    // The cooldown started with the request, not with the failure. About half a second has passed,
    // and the remaining 59 and a half seconds are rounded up to 60.
    EXPECT_EQ(翻倍字(s), "冷却中 · 60 秒");
    s->卡片->点卡("金币翻倍");
    帧(1);
    EXPECT_TRUE(有字(s, "广告冷却中，60 秒后再试"));
    // The cases share one screen and one service, so the cooldown has to run out here; otherwise
    // the next case's tap would be refused and its first ASSERT would fail.
    秒(60.0);
  }
}

TEST_F(广告测试, WhileOneVideoIsPendingEveryOtherFeatureTapDoesNothing) {
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  // The double never answers, which holds the request in its pending state for the whole test.
  插件->video = eng::plugins::FakeAds::Video::never;
  s->卡片->点卡("临时恐龙");
  ASSERT_EQ(s->_状态.广告._广告在等, "临时恐龙");
  帧(1);
  s->卡片->点卡("金币翻倍");
  s->卡片->点卡("临时恐龙");
  帧(1);
  EXPECT_EQ(插件->shows.size(), 1u);
  EXPECT_EQ(s->_状态.广告._广告在等, "临时恐龙");
  EXPECT_FALSE(有字(s, "广告冷却中，60 秒后再试")) << "no cooldown toast against a pending video";
  // An outcome that never comes keeps the marker: nothing else may ask.
  秒(90);
  s->卡片->点卡("金币翻倍");
  // After 90 s the 60 s cooldown is over, so only the waiting marker can be holding this tap back.
  EXPECT_EQ(插件->shows.size(), 1u);
}

}  // namespace

// KD_WRITE_DOCS=1: the double-coin card in each of its states, drawn by the
// GPU canvas to docs/double-coin-*.png.
namespace {

TEST_F(广告测试, DocsPictureOfTheDoubleCoinCard) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the pictures";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  eng::Control* 卡 = s->卡片->_卡("金币翻倍");
  ASSERT_TRUE(卡);
  auto* 滚 = s->get<eng::ScrollContainer>("游戏菜单/菜单背景/滚动");
  ASSERT_TRUE(滚);
  滚->scroll_into_view(卡->global_rect());
  滚->set_scroll(滚->scroll() + 400);  // the last card, clear of the fold's fade
  秒(0.5);
  // An ASSERT inside the lambda leaves only the lambda, so after a failed picture the test goes on
  // and still reaches the font metrics reset at its end.
  auto 画 = [&](const char* 名) {
    eng::Image img = 文档画布::画(*tree);
    ASSERT_FALSE(img.empty());
    文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/double-coin-" + 名 + ".png");
  };
  画("offer");
  插件->video = eng::plugins::FakeAds::Video::never;
  s->卡片->点卡("金币翻倍");
  画("loading");
  // The video ends without a reward: the card counts the cooldown down.
  s->_状态.广告._广告在等.clear();
  秒(15.0);
  画("cooldown");
  // Together with the 15 s before it this makes 61 s since the request, so the cooldown is over
  // and the next tap starts a new video.
  秒(46.0);
  插件->video = eng::plugins::FakeAds::Video::reward_then_close;
  s->卡片->点卡("金币翻倍");
  秒(0.45);  // in the air, the boost's time on it
  画("boost");
  eng::set_font_metrics(nullptr);
}

}  // namespace
