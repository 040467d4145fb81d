// The dinosaur lent for a video: the card, the loan across restarts and its
// end, on the real screen over the ad plugin's double.
#include "tests/game/广告测试.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/子系统/临时恐龙系统.h"
#include "游戏代码/子系统/助手系统.h"

namespace {

class 临时恐龙测试 : public 广告测试 {
 protected:
  static int 黄的(游戏主界面* s) {
    int n = 0;
    for (助手* d : s->助手->_助手们()) n += d->临时 ? 1 : 0;
    return n;
  }
  // A fresh run: the old screen and its tree go, the save stays.
  void 重启() {
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
};

TEST(临时恐龙规则, TheCardCountsDownInMinutesAndSeconds) {
  struct 例 {
    double 秒;
    const char* 字;
  } 例们[] = {{125, "剩 2:05"}, {1800, "剩 30:00"}, {59.9, "剩 0:59"}, {0.5, "剩 0:00"}};
  for (const 例& c : 例们) EXPECT_EQ(临时恐龙系统::剩余字(c.秒), c.字) << c.秒;
}

TEST_F(临时恐龙测试, AWatchedVideoLendsAYellowDinosaurThatOutlastsARestartAndThenGoesHome) {
  写存档(R"({"科技": ["hire"], "助手": 3, "助手名字": ["甲", "乙", "丙"]})");
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  EXPECT_EQ(临时字(s), "看广告");
  EXPECT_EQ(黄的(s), 0);
  s->卡片->点卡("临时恐龙");
  ASSERT_EQ(插件->shows.size(), 1u);
  EXPECT_EQ(插件->shows[0].reward_name, "小恐龙协助");
  EXPECT_EQ(插件->shows[0].amount, 0);
  EXPECT_EQ(临时字(s), "加载中");
  const double 起 = eng::clock::unix_seconds();
  eng::Json 存 = 存下的();
  EXPECT_NEAR(存["临时恐龙"].get<double>(), 起 + 1800, 0.1);
  EXPECT_TRUE(有字(s, "小恐龙来帮忙了 · 30 分钟"));
  EXPECT_EQ(s->_状态.广告._广告在等, "");
  // With the cap full it still comes, after the hired ones, inside the field.
  ASSERT_EQ(s->助手->_助手们().size(), 4u);
  助手* 黄 = s->助手->_助手们().back();
  EXPECT_TRUE(黄->临时);
  eng::Control* 场 = s->矿场->场地();
  EXPECT_GE(黄->position().x, 0);
  EXPECT_LE(黄->position().x + 黄->size().x, 场->size().x + 0.5f);
  EXPECT_EQ(s->_状态.助手._助手数, 3) << "not counted among the hired";
  秒(1.0);
  EXPECT_EQ(临时字(s).rfind("剩 29:5", 0), 0u) << 临时字(s);
  s->卡片->点卡("临时恐龙");
  EXPECT_EQ(插件->shows.size(), 1u) << "a second tap during the loan does nothing";

  // A rebirth keeps it.
  s->_重开(保留::长久);
  帧(2);
  EXPECT_EQ(黄的(s), 1);

  秒(600);
  重启();
  s = 开屏();
  ASSERT_TRUE(s);
  EXPECT_EQ(黄的(s), 1) << "back after a restart";
  const double 剩 = s->_状态.临时恐龙._临时恐龙到 - eng::clock::unix_seconds();
  EXPECT_GT(剩, 1000);
  EXPECT_LT(剩, 1800 - 600);
  秒(剩 - 0.5);
  EXPECT_EQ(黄的(s), 1);
  // Noticed within a second of its end.
  bool 说了 = false;
  for (int i = 0; i < 90 && !说了; ++i) {
    帧();
    说了 = 有字(s, "小恐龙回去休息了");
  }
  EXPECT_TRUE(说了);
  EXPECT_EQ(黄的(s), 0);
  EXPECT_EQ(临时字(s), "看广告");
  EXPECT_EQ(存下的()["临时恐龙"], 0);
}

TEST_F(临时恐龙测试, ALoanThatEndedWhileTheGameWasClosedEndsWithoutAWord) {
  const double 现在 = eng::clock::unix_seconds();
  写存档(R"({"临时恐龙": )" + std::to_string(现在 - 5) + "}");
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.临时恐龙._临时恐龙到, 0);
  EXPECT_EQ(临时字(s), "看广告");
  EXPECT_EQ(黄的(s), 0);
  EXPECT_FALSE(有字(s, "小恐龙回去休息了"));
}

TEST_F(临时恐龙测试, RefusalsAndAnUnfinishedVideoLendNothing) {
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  插件->video = eng::plugins::FakeAds::Video::close_early;
  s->卡片->点卡("临时恐龙");
  帧(1);
  EXPECT_TRUE(有字(s, "广告没看完，小恐龙没来"));
  EXPECT_EQ(临时字(s), "看广告");
  EXPECT_EQ(s->_状态.临时恐龙._临时恐龙到, 0);
  秒(1.0);
  s->卡片->点卡("临时恐龙");
  帧(1);
  EXPECT_TRUE(有字(s, "广告冷却中，59 秒后再试"));
  EXPECT_EQ(插件->shows.size(), 1u);
  // A slot that is not configured: not ready, whatever the cooldown.
  服务->激励视频位 = 0;
  s->卡片->点卡("临时恐龙");
  帧(1);
  EXPECT_TRUE(有字(s, "广告还没就绪，稍后再试"));
  EXPECT_EQ(黄的(s), 0);
}

}  // namespace
