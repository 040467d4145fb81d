// The decryption window's video button, over the ad plugin's double: a
// watched video wins the item without playing, one broken off counts
// nothing, and the refusals leave the window on its intro page.
#include "engine/ui/button.h"
#include "tests/game/广告测试.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/解密/解密窗.h"

namespace {

class 解密广告测试 : public 广告测试 {
 protected:
  static constexpr const char* 名 = "远古巨肉";
  游戏主界面* 开窗() {
    写存档(R"({"神秘": ["远古巨肉"], "已发现": ["远古巨肉"]})");
    游戏主界面* s = 开屏();
    if (!s) return nullptr;
    s->神秘->_打开解密(名);
    秒(0.5);
    return s;
  }
  void 按广告(游戏主界面* s) {
    解密窗* w = s->神秘->开着的窗();
    ASSERT_TRUE(w);
    w->钮(1)->pressed.emit();
  }
  static bool 解开了(游戏主界面* s) { return s->_状态.宝藏._解密过.contains(名); }
};

TEST_F(解密广告测试, AWatchedVideoWinsTheItemWithoutPlaying) {
  游戏主界面* s = 开窗();
  ASSERT_TRUE(s);
  按广告(s);
  ASSERT_EQ(插件->shows.size(), 1u);
  EXPECT_EQ(插件->shows[0].reward_name, "直接解谜");
  EXPECT_EQ(插件->shows[0].amount, 0);
  EXPECT_EQ(s->_状态.广告._广告在等, "解密");
  eng::Json 存 = 存下的();  // reward and close arrive on this frame
  EXPECT_FALSE(s->神秘->开着的窗());
  EXPECT_TRUE(解开了(s));
  EXPECT_TRUE(s->_状态.神秘._神秘.empty());
  EXPECT_EQ(s->_状态.神秘._解密冷却到, 0);
  EXPECT_EQ(s->_状态.广告._广告在等, "");
  EXPECT_TRUE(存["解密过"].contains(名));
}

TEST_F(解密广告测试, AVideoBrokenOffClosesTheWindowAndCountsNothing) {
  游戏主界面* s = 开窗();
  ASSERT_TRUE(s);
  struct 例 {
    const char* 名;
    eng::plugins::FakeAds::Video 视频;
  } 例们[] = {{"closed early", eng::plugins::FakeAds::Video::close_early},
              {"error", eng::plugins::FakeAds::Video::fail}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    插件->video = c.视频;
    s->神秘->_打开解密(名);
    秒(0.5);
    按广告(s);
    帧();
    EXPECT_FALSE(s->神秘->开着的窗());
    EXPECT_TRUE(有字(s, "广告没看完，还是自己过吧"));
    EXPECT_FALSE(解开了(s));
    EXPECT_EQ(s->_状态.神秘._神秘, std::vector<std::string>{名}) << "still revealed";
    EXPECT_EQ(s->_状态.神秘._解密冷却到, 0) << "no cooldown";
    秒(61);
  }
}

TEST_F(解密广告测试, AVideoWatchedToTheEndWinsEvenAfterALossWasReported) {
  游戏主界面* s = 开窗();
  ASSERT_TRUE(s);
  插件->video = eng::plugins::FakeAds::Video::never;
  按广告(s);
  s->神秘->_解密结果(false, 名);
  EXPECT_GT(s->_状态.神秘._解密冷却到, 0);
  插件->reward_verified.emit(true, 0, "直接解谜");
  插件->closed.emit();
  帧();
  EXPECT_TRUE(解开了(s));
  EXPECT_FALSE(s->神秘->开着的窗());
  EXPECT_TRUE(s->_状态.神秘._神秘.empty());
}

TEST_F(解密广告测试, RefusalsToastOrStaySilentAndLeaveTheWindowOnItsIntro) {
  游戏主界面* s = 开窗();
  ASSERT_TRUE(s);
  解密窗* w = s->神秘->开着的窗();
  ASSERT_TRUE(w);
  // Another feature's video pending: nothing at all.
  插件->video = eng::plugins::FakeAds::Video::never;
  s->卡片->点卡("临时恐龙");
  ASSERT_EQ(s->_状态.广告._广告在等, "临时恐龙");
  帧();
  按广告(s);
  帧();
  EXPECT_EQ(插件->shows.size(), 1u);
  EXPECT_FALSE(有字(s, "广告冷却中，60 秒后再试"));
  EXPECT_EQ(s->神秘->开着的窗(), w);
  // The cooldown of that request.
  s->_状态.广告._广告在等.clear();
  秒(1.0);
  按广告(s);
  帧();
  EXPECT_TRUE(有字(s, "广告冷却中，59 秒后再试"));
  // Not ready: no slot.
  服务->激励视频位 = 0;
  按广告(s);
  帧();
  EXPECT_TRUE(有字(s, "广告还没就绪，稍后再试"));
  EXPECT_EQ(插件->shows.size(), 1u);
  EXPECT_EQ(s->神秘->开着的窗(), w);
  EXPECT_EQ(w->当前页(), 解密窗::页::介绍);
  EXPECT_FALSE(解开了(s));
}

TEST_F(解密广告测试, ARequestThatDoesNotStartKeepsNoMarkerAndNoWindow) {
  游戏主界面* s = 开窗();
  ASSERT_TRUE(s);
  // Ready at start, but the plugin went away since: the service refuses.
  eng::plugins::Registry::instance().clear();
  按广告(s);
  EXPECT_EQ(s->_状态.广告._广告在等, "");
  // A late outcome of nothing pending changes nothing.
  服务->广告看完.emit(true);
  帧();
  EXPECT_FALSE(解开了(s));
  EXPECT_TRUE(s->神秘->开着的窗()) << "the window stays open";
}

}  // namespace
