// Offline earnings: the offer's arithmetic, and the dialog on the real
// screen with the switch turned on, taken plainly or doubled by a video.
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/game/广告测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/离线结算.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/子系统/离线系统.h"
#include "游戏代码/服务/时间服务.h"

namespace {

TEST(离线规则, TheOfferIsAShareOfTheRateCappedAtEightHoursAndDiscountedDeepDown) {
  struct 例 {
    double 每秒;
    int64_t 秒;
    int 层;
    int64_t 得;
  } 例们[] = {
      {12.5, 3 * 3600 + 20 * 60, 55, 42000},
      {12.5, 8 * 3600, 10, 125999},  // 125999.99… truncated
      {12.5, 60, 1, 262},
      {0, 3600, 1, 0},
      {-5, 3600, 1, 0},
      {1e300, 28800, 1, (int64_t{1} << 53) - 1},
  };
  // The pay is rate × seconds × 0.35 × floor discount, truncated. 12.5 × 12000 × 0.35 × 0.8 gives
  // 42000, and 60 seconds on floor 1 give 262.5, cut to 262. A rate of zero or less pays nothing,
  // and a huge one stops at 2^53 − 1.
  for (const 例& c : 例们) EXPECT_EQ(离线系统::离线金币(c.每秒, c.秒, c.层), c.得) << c.每秒;
  struct 折 {
    int 层;
    double 得;
    const char* 备注;
  } 折们[] = {
      {1, 1.0, "（上限 8 小时）"},
      {10, 1.0, "（上限 8 小时）"},
      {13, 0.99911, "（上限 8 小时）"},
      {14, 0.99842, "（上限 8 小时 · 第 14 层只给 100%）"},
      {20, 0.99012, "（上限 8 小时 · 第 20 层只给 99%）"},
      {55, 0.8, "（上限 8 小时 · 第 55 层只给 80%）"},
      {70, 0.64444, "（上限 8 小时 · 第 70 层只给 64%）"},
      {100, 0.2, "（上限 8 小时 · 第 100 层只给 20%）"},
  };
  for (const 折& c : 折们) {
    // The discounts fit 1 − 0.8 × ((floor − 10) / 90)², with no cut up to floor 10. Floor 55 gives
    // 1 − 0.8 × 0.25 = 0.8.
    EXPECT_NEAR(离线系统::层数折扣(c.层), c.得, 1e-5) << c.层;
    // The note rounds to whole percents, so floor 14 at 0.99842 reads 100%. Floor 13 at 0.99911 is
    // still too close to 1 to be mentioned.
    EXPECT_EQ(离线系统::备注(c.层), c.备注) << c.层;
  }
  struct 时 {
    int64_t 秒;
    const char* 字;
  } 时们[] = {{12000, "3 小时 20 分"}, {3600, "1 小时 0 分"}, {90, "1 分钟"},
              {150, "2 分钟"},         {30, "1 分钟"},        {28800, "8 小时 0 分"}};
  // Minutes are cut, not rounded, and never fall below 1: 150 seconds read as 2 minutes and 30 as
  // 1. The hours appear from 3600 seconds on.
  for (const 时& c : 时们) EXPECT_EQ(离线结算::时长字(c.秒), c.字) << c.秒;
}

class 离线测试 : public 广告测试 {
 protected:
  static constexpr int64_t 此刻 = 1800000000;
  void SetUp() override {
    广告测试::SetUp();
    // The switch is static and outlives the test, so TearDown has to turn it off again for the
    // tests that follow.
    离线系统::_这次开启 = true;
    eng::clock::set_virtual_unix(static_cast<double>(此刻));
  }
  void TearDown() override {
    广告测试::TearDown();
    离线系统::_这次开启 = false;
  }
  // Writes a save last touched 秒 seconds before 此刻; a negative value puts it in the future. The
  // clock is set back first because frames run by an earlier case may have moved it.
  void 离开(int64_t 秒, double 收入 = 12.5, int 层 = 55, int64_t 金币 = 5) {
    eng::clock::set_virtual_unix(static_cast<double>(此刻));
    写存档(R"({"金币": )" + std::to_string(金币) + R"(, "收入": )" + std::to_string(收入) +
           R"(, "层数": )" + std::to_string(层) + R"(, "最后时间": )" + std::to_string(此刻 - 秒) +
           "}");
  }
  static 离线结算* 窗(游戏主界面* s) {
    return dynamic_cast<离线结算*>(s->find_child("离线结算", false));
  }
  // The order matters: the old screen goes first, then its pending write is waited for, so that it
  // cannot land on top of the save the next case writes.
  void 重启() {
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
};

TEST_F(离线测试, AnOfferOpensTheDialogAndTakingItPaysOnceWithoutInflatingTheIncome) {
  离开(3 * 3600 + 20 * 60);
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s);
  离线结算* w = 窗(s);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->时长()->text(), "你离开了 3 小时 20 分");
  EXPECT_EQ(w->金币()->text(), "+ " + 数字格式::短(42000));
  EXPECT_EQ(w->备注()->text(), "（上限 8 小时 · 第 55 层只给 80%）");
  EXPECT_TRUE(w->广告钮()->visible()) << "shown once the ad service came up";
  // The offer is only noted as pending here; the coins are paid when a button is pressed.
  EXPECT_EQ(s->_状态.离线._离线待领, 42000);
  // While it waits, saves keep the moment it was worked out from.
  EXPECT_EQ(存下的()["最后时间"], 此刻 - 12000);

  w->收下钮()->pressed.emit();
  帧();
  EXPECT_FALSE(窗(s));
  // The 5 coins from the save plus 42000.
  EXPECT_EQ(s->_状态.金币._金币, 42005);
  EXPECT_EQ(s->_状态.离线._离线待领, 0);
  EXPECT_TRUE(插件->shows.empty());
  秒(3.0);     // six income samples
  s->_保存();  // any change within the samples' ten seconds saves the rate
  eng::Json 存 = 存下的();
  EXPECT_EQ(存["金币"], 42005);
  EXPECT_DOUBLE_EQ(存["收入"].get<double>(), 0.0) << "the payout is no income";
  EXPECT_GE(存["最后时间"].get<int64_t>(), 此刻);
}

TEST_F(离线测试, AWatchedVideoPaysTwiceAndOneBrokenOffPaysOnce) {
  struct 例 {
    const char* 名;
    eng::plugins::FakeAds::Video 视频;
    int64_t 金币;
  } 例们[] = {{"rewarded", eng::plugins::FakeAds::Video::reward_then_close, 84005},
              {"closed early", eng::plugins::FakeAds::Video::close_early, 42005},
              {"error", eng::plugins::FakeAds::Video::fail, 42005}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    重启();
    离开(3 * 3600 + 20 * 60);
    // A new fake for each case, so the count of shown ads starts from zero.
    插件 = std::make_shared<eng::plugins::FakeAds>();
    eng::plugins::Registry::instance().set_ads(插件);
    插件->video = c.视频;
    游戏主界面* s = 开屏();
    ASSERT_TRUE(s);
    离线结算* w = 窗(s);
    ASSERT_TRUE(w);
    w->广告钮()->pressed.emit();
    // The plain button is blocked while the video is on its way, or the same offer could be taken
    // twice.
    EXPECT_TRUE(w->收下钮()->disabled());
    EXPECT_EQ(w->广告钮()->text(), "正在加载广告…");
    ASSERT_EQ(插件->shows.size(), 1u);
    EXPECT_EQ(插件->shows[0].reward_name, "离线加倍");
    EXPECT_EQ(插件->shows[0].amount, 42000);
    EXPECT_EQ(s->_状态.广告._广告在等, "离线");
    帧(2);
    EXPECT_FALSE(窗(s));
    // A rewarded video pays 5 + 2 × 42000 = 84005. One closed early or failed still pays the plain
    // offer, 42005.
    EXPECT_EQ(s->_状态.金币._金币, c.金币);
    EXPECT_EQ(s->_状态.广告._广告在等, "");
    秒(1.0);
    EXPECT_EQ(s->_状态.金币._金币, c.金币) << "the close after the reward paid nothing more";
  }
}

TEST_F(离线测试, WithoutAReadyServiceTheVideoButtonTakesTheOfferOnce) {
  离开(3600);
  eng::plugins::Registry::instance().clear();
  服务 = 开服务();
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  离线结算* w = 窗(s);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->广告钮()->visible());
  // The button is hidden, so its signal is sent by hand; the handler must then settle the plain
  // offer instead of waiting for an ad.
  w->广告钮()->pressed.emit();
  帧();
  EXPECT_FALSE(窗(s));
  EXPECT_EQ(s->_状态.金币._金币, 5 + 离线系统::离线金币(12.5, 3600, 55));
}

TEST_F(离线测试, AMinuteAwayIsTheLeastThatIsPaidAndAMissingRateIsEstimated) {
  struct 例 {
    const char* 名;
    int64_t 秒;
    double 收入;
    bool 有窗;
  } 例们[] = {{"59 s", 59, 12.5, false},
              {"60 s", 60, 12.5, true},
              {"no earlier save", 此刻, 12.5, false},  // 最后时间 0
              {"the clock set back", -600, 12.5, false},
              {"no rate saved: estimated", 7200, 0, true}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    重启();
    离开(c.秒, c.收入, 1);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    // 60 seconds is the first length that pays. A last save in the future gives no offer, and a
    // rate of 0 still opens the dialog because the income is estimated.
    EXPECT_EQ(窗(s) != nullptr, c.有窗);
    if (!c.有窗) {
      s->_保存();
      // With no offer waiting, the next save stamps the present, which also replaces a time that
      // lay in the future.
      EXPECT_EQ(存下的()["最后时间"], 此刻);
    }
  }
}

TEST_F(离线测试, QuittingWithTheDialogOpenOffersTheTimeFromTheOldSaveAgain) {
  离开(3600);
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && 窗(s));
  // This save happens with the offer still open, so it keeps the old time and the next start
  // counts from there: 3600 + 7200 seconds.
  s->_保存();
  帧();
  重启();
  eng::clock::set_virtual_unix(static_cast<double>(此刻 + 7200));
  s = 打开();
  ASSERT_TRUE(s && 窗(s));
  EXPECT_EQ(s->_状态.离线._离线秒数, 3600 + 7200);
  EXPECT_EQ(s->_状态.金币._金币, 5) << "nothing paid by the first start";
}

TEST_F(离线测试, WithTheSwitchOffNoDialogOpensAndTheSaveStampsNow) {
  离线系统::_这次开启 = false;
  // The test is about the switch being off, which it cannot arrange when the build constant itself
  // turns the feature on.
  if (离线收益开启) GTEST_SKIP() << "this build ships offline earnings";
  离开(5 * 3600);
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_FALSE(窗(s));
  s->_保存();
  EXPECT_EQ(存下的()["最后时间"], 此刻);
  EXPECT_EQ(s->_状态.金币._金币, 5);
}

}  // namespace

namespace {

TEST_F(离线测试, TheClockKeysLoadWithTheSaveCoercions) {
  struct 例 {
    const char* 存;
    int64_t 偏移;
    double 临时;
  } 例们[] = {
      {R"({"时钟偏移": "12", "临时恐龙": "abc"})", 12, 0},
      {R"({"时钟偏移": 12.9, "临时恐龙": -3})", 12, 0},
      {R"({"时钟偏移": "x", "临时恐龙": 1800000100})", 0, 1800000100},
      {R"({"时钟偏移": -40, "最后时间": -5})", -40, 0},
  };
  // Numbers in strings are read, fractions are cut and unreadable text becomes 0. A negative clock
  // offset is kept, but a negative 临时恐龙 is raised to 0.
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.存);
    重启();
    eng::clock::set_virtual_unix(static_cast<double>(此刻));
    auto 时 = std::make_unique<时间服务>();
    时->校准地址 = "";  // cannot be sent: the run keeps what the save had
    // The tree takes ownership of the service; the raw pointer is kept just for reading the
    // offset. It is added before the screen opens so that loading the save can reach it.
    auto* 服 = static_cast<时间服务*>(tree->add_service(std::move(时)));
    写存档(c.存);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    EXPECT_EQ(服->偏移(), c.偏移);
    EXPECT_EQ(s->_状态.临时恐龙._临时恐龙到, c.临时);
    EXPECT_FALSE(窗(s)) << "no earlier time, no offer";
    s->_保存();
    eng::Json 存 = 存下的();
    EXPECT_EQ(存["时钟偏移"], c.偏移);
    // The stamp uses the corrected clock: an offset of 12 saves 1800000012.
    EXPECT_EQ(存["最后时间"], 此刻 + c.偏移);
  }
}

}  // namespace

// KD_WRITE_DOCS=1: the offline dialog, drawn by the GPU canvas to
// docs/offline-dialog.png.
namespace {

TEST_F(离线测试, DocsPictureOfTheOfflineDialog) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  离开(3 * 3600 + 20 * 60);
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s && 窗(s));
  秒(1.0);
  eng::Image img = 文档画布::画(*tree);
  // The font metrics are reset before the next check, which could end the test early and leave
  // them in place for later tests.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/offline-dialog.png");
}

}  // namespace
