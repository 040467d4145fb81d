// Held items on the main screen: the two item cards with their cooldowns on
// the device clock, buying, the warehouse list, and the items in the save.
#include "engine/core/clock.h"
#include "engine/services/json.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/子系统/道具系统.h"

using eng::Json;

namespace {
class 道具测试 : public 主界面测试 {
 protected:
  static const 道具系统::道具卡& 卡(游戏主界面* s, size_t 行) {
    for (const auto& k : s->道具->道具卡们())
      if (k.行 == 行) return k;
    ADD_FAILURE() << "no card for row " << 行;
    return s->道具->道具卡们().front();
  }
};
}  // namespace

TEST_F(道具测试, ABombCardBuysOneThenCountsItsCooldownDown) {
  写存档(R"({"金币": 60, "科技": ["bomb"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->道具->道具卡们().size(), 2u);
  const auto& 普 = 卡(s, 0);
  const auto& 高 = 卡(s, 1);
  EXPECT_TRUE(普.卡->visible());
  EXPECT_FALSE(高.卡->visible()) << "its tech is locked and none is held";
  EXPECT_EQ(普.价字->text(), "20");

  s->道具->_尝试买道具(普);
  EXPECT_EQ(s->_状态.金币._金币, 40);
  EXPECT_EQ(s->道具->数("普通炸弹"), 1);
  EXPECT_EQ(普.数量->text(), "×1");
  秒(0.4);  // 299.6 s left: whole seconds, truncated
  s->道具->_刷新道具卡();
  EXPECT_EQ(普.价字->text(), "剩 4:59");
  EXPECT_EQ(普.价字->modulate(), (eng::Color{0.66f, 0.62f, 0.58f, 1}));

  s->道具->_尝试买道具(普);
  EXPECT_EQ(s->_状态.金币._金币, 40) << "refused while cooling down";
  EXPECT_EQ(s->道具->数("普通炸弹"), 1);
  EXPECT_TRUE(有字(s, "普通炸弹还在冷却 · 剩 4:59"));

  Json 存 = 存下的();
  EXPECT_EQ(存["道具"], Json::parse(R"({"普通炸弹": 1})"));
  double 到 = 存["下次可买"]["普通炸弹"].get<double>();
  EXPECT_NEAR(到 - eng::clock::unix_seconds(), 299.6, 0.05);

  // The end time is saved: after a restart the card still counts down.
  tree.reset();
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(卡(s, 0).价字->text().rfind("剩 4:5", 0), 0u) << 卡(s, 0).价字->text();
  秒(300);
  EXPECT_EQ(卡(s, 0).价字->text(), "20");
}

TEST_F(道具测试, ShortCoinsTintThePriceAndBuyNothing) {
  写存档(R"({"金币": 19, "科技": ["bomb"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  const auto& 普 = 卡(s, 0);
  EXPECT_EQ(普.价字->modulate(), (eng::Color{2.0f, 0.9f, 0.85f, 1}));
  s->道具->_尝试买道具(普);
  EXPECT_EQ(s->_状态.金币._金币, 19);
  EXPECT_EQ(s->道具->数("普通炸弹"), 0);
  EXPECT_TRUE(有字(s, "还差 1 金币"));
}

TEST_F(道具测试, TheSaveKeepsCatalogueItemsAndHeldBombsBringTheirTech) {
  写存档(R"({"道具": {"高能炸弹": 2, "樱桃": 0, "金条": 5, "星能苹果": -3, "木头钥匙": 1.9},
            "下次可买": {"普通炸弹": -50, "金条": 99, "高能炸弹": "soon"}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->_状态.科技.已有.count("bomb_heavy")) << "holding bombs implies their tech";
  EXPECT_TRUE(卡(s, 1).卡->visible());
  s->_保存();
  Json 存 = 存下的();
  EXPECT_EQ(存["道具"], Json::parse(R"({"高能炸弹": 2, "木头钥匙": 1})"));
  EXPECT_EQ(存["下次可买"], Json::parse(R"({"普通炸弹": 0.0})"));
  auto 列 = s->道具->_仓库道具();
  ASSERT_EQ(列.size(), 2u);
  EXPECT_EQ(列[0].名字, "高能炸弹");
  EXPECT_EQ(列[0].用法, "按住拖走");
  EXPECT_EQ(列[1].名字, "木头钥匙");
  EXPECT_EQ(列[1].用法, "开箱子要用");
  EXPECT_FALSE(列[1].能拖出);
  EXPECT_FALSE(列[1].介绍.empty());

  s->_重开(保留::长久);
  存 = 存下的();
  EXPECT_EQ(存["道具"], Json::object());
  EXPECT_TRUE(存["下次可买"].contains("普通炸弹")) << "cooldowns outlive a rebirth";
}

TEST_F(道具测试, AnOldBareBombCountBecomesBombs) {
  写存档(R"({"炸弹": 3})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->道具->数("普通炸弹"), 3);
  EXPECT_TRUE(s->_状态.科技.已有.count("bomb"));
}

TEST_F(道具测试, ANewGameOnAScreenThatLoadedBeforeHoldsNothing) {
  写存档(R"({"道具": {"普通炸弹": 3}, "科技": ["bomb"], "助手": 2})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->道具->数("普通炸弹"), 3);
  // Unreadable bytes load as a new game: nothing may stay from the last one,
  // or the items held would bring back a tech the new game lacks.
  s->_载入(存档::解开("{\"时", "test"));
  EXPECT_EQ(s->道具->数("普通炸弹"), 0);
  EXPECT_FALSE(s->_状态.科技.已有.count("bomb"));
  EXPECT_EQ(s->_状态.助手._助手数, 0);
}

// The cooldown holds to its very end: in its last part-second the card shows
// the price again (whole seconds, truncated) but still sells nothing.
TEST_F(道具测试, ABombCannotBeBoughtInTheLastSecondOfItsCooldown) {
  写存档(R"({"金币": 60, "科技": ["bomb"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  const auto& 普 = 卡(s, 0);
  s->道具->_尝试买道具(普);
  ASSERT_EQ(s->道具->数("普通炸弹"), 1);
  const double 到 = s->_状态.道具._下次可买.at("普通炸弹");
  struct Case {
    double 还差;  // seconds before the end
    bool 买到;
    const char* 价字;
  } cases[] = {
      {1.5, false, "剩 0:01"}, {0.5, false, "20"}, {0.02, false, "20"}, {-0.02, true, "20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.还差);
    秒(到 - c.还差 - eng::clock::unix_seconds());
    s->道具->_刷新道具卡();
    EXPECT_EQ(普.价字->text(), c.价字);
    int64_t 前 = s->道具->数("普通炸弹");
    s->道具->_尝试买道具(普);
    EXPECT_EQ(s->道具->数("普通炸弹") - 前, c.买到 ? 1 : 0);
    if (!c.买到) {
      EXPECT_TRUE(有字(s, "普通炸弹还在冷却 · 剩 0:0" + std::string(c.还差 > 1 ? "1" : "0")));
    }
  }
  EXPECT_EQ(s->_状态.金币._金币, 20);
}
