// Achievements on the real main screen with the store's features double:
// reported once, recorded only when the store takes them, backfilled after a
// load in their order, and the panel's two refusals.
#include <set>
#include <string>
#include <vector>

#include "engine/services/json.h"
#include "engine/services/plugin_doubles.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/子系统/成就系统.h"
#include "游戏代码/子系统/转生系统.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/规则/成就表.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/规则/矿石表.h"

namespace {

using Features = eng::plugins::FakeStoreFeatures;

TEST(成就表, TwentyTwoCodesEachWithItsOwnId) {
  EXPECT_EQ(std::size(成就表::表), 22u);
  std::set<std::string_view> 代号, ids;
  for (const auto& 行 : 成就表::表) {
    EXPECT_TRUE(代号.insert(行.代号).second) << 行.代号;
    EXPECT_TRUE(ids.insert(行.id).second) << 行.id;
    EXPECT_EQ(成就表::id(行.代号), 行.id);
  }
  EXPECT_EQ(成就表::id("第10层"), "") << "the floor check's step 10 is no achievement";
}

class 成就测试 : public 主界面测试 {
 protected:
  // The registry is one object for the whole process; emptied here, a double set by one test
  // cannot answer in the next.
  void TearDown() override {
    eng::plugins::Registry::instance().clear();
    主界面测试::TearDown();
  }
  // The test and the registry share the double, so it outlives a screen and its reported list runs
  // on across 重开.
  std::shared_ptr<Features> 装商店() {
    auto f = std::make_shared<Features>();
    eng::plugins::Registry::instance().set_store_features(f);
    return f;
  }
  static std::vector<std::string> ids(const Features& f) {
    std::vector<std::string> out;
    for (const auto& [id, 值] : f.reported) {
      EXPECT_EQ(值, 1) << id;
      out.push_back(id);
    }
    return out;
  }
  // Closes the screen (its last save lands) and opens a new one on the file.
  游戏主界面* 重开() {
    // The order matters: destroying the tree drops the screen, which makes its last save, and only
    // once that write is done may the new screen read the file. Pointers into the old screen are
    // dead afterwards, so callers take the returned one.
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    return 打开();
  }
  // Sets the purse to the exact price of the next floor, so the purchase can go through from
  // whatever floor a test has set.
  void 下一层(游戏主界面* s) {
    s->_状态.金币._金币 = s->楼层->_下一层花费();
    s->卡片->点卡("下一层");
    帧();
  }
};

TEST_F(成就测试, Floor25IsReportedOnceAndSavedByItsCodeAcrossARestart) {
  auto 商店 = 装商店();
  写存档(R"({"层数": 9})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  下一层(s);
  ASSERT_EQ(s->_状态.楼层._层数, 10);
  EXPECT_TRUE(商店->reported.empty()) << "floor 10 reports nothing";
  // Setting the counter to 24 reports nothing by itself; it is the purchase of floor 25 that
  // raises the check.
  s->_状态.楼层._层数 = 24;
  下一层(s);
  EXPECT_EQ(ids(*商店), std::vector<std::string>{"depth_25"});
  eng::Json 存 = 存下的();
  EXPECT_EQ(存["设置"]["成就"], eng::Json::array({"第25层"})) << "codes are saved, not ids";
  EXPECT_EQ(存["设置"]["成就版本"], 1);
  下一层(s);
  s = 重开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.楼层._层数, 26);
  EXPECT_EQ(ids(*商店), std::vector<std::string>{"depth_25"}) << "not again after a restart";
}

TEST_F(成就测试, WithoutTheStoreOrWhenItRefusesNothingIsRecordedAndTheNextLoadTriesAgain) {
  写存档(R"({"层数": 30, "转生": 1, "已发现": ["石头"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->_报成就("连击50");
  EXPECT_TRUE(s->_状态.成就._成就过.empty()) << "no store: nothing recorded";
  EXPECT_EQ(s->_存档对象()["设置"]["成就"], eng::Json::array());

  auto 商店 = 装商店();
  商店->report_succeeds = false;
  s->_报成就("连击50");
  s->_报成就("连击50");
  EXPECT_EQ(商店->reported.size(), 2u) << "a refusal is tried again at the next trigger";
  EXPECT_TRUE(s->_状态.成就._成就过.empty());
  EXPECT_FALSE(s->存档脏());

  商店->reported.clear();
  商店->report_succeeds = true;
  s = 重开();
  ASSERT_TRUE(s);
  EXPECT_EQ(ids(*商店), (std::vector<std::string>{"depth_25", "rebirth_1"}))
      << "the lasting ones come back at the load; a combo is not backfilled";
  // These codes are saved in the order of their UTF-8 bytes, not in report order: 破 begins E7 A0
  // and 第 begins E7 AC, so the rebirth comes first here.
  EXPECT_EQ(存下的()["设置"]["成就"], eng::Json::array({"破而后立", "第25层"}));
}

TEST_F(成就测试, TheBackfillReportsWhatTheStateProvesInItsOrder) {
  auto 商店 = 装商店();
  eng::Json 见 = eng::Json::array();
  for (const auto& 种 : 矿石表::表) 见.push_back(std::string(种.名字));
  for (const auto& 行 : 特殊宝藏表::表) 见.push_back(std::string(行.名字));
  // The values are chosen to pass thresholds: floor 100 covers all four depths, 12000 broken ores
  // cover both 1000 and 10000, and 见 names every ore and treasure in the tables for the collection
  // codes.
  eng::Json o = {
      {"层数", 100},
      {"转生", 10},
      {"助手", 99},
      {"科技", eng::Json::array({"core", "pick", "scan", "coin", "cart", "auto", "double", "gem",
                                 "scrap", "bomb", "bomb_heavy", "hire", "alien"})},
      {"助手天赋", {{"alien_sweep", 20}}},
      {"已发现", 见},
      // A list of no version is dropped: what it claims is reported again.
      {"设置", {{"碎矿", 12000}, {"成就", eng::Json::array({"第25层", "铁臂"})}}},
  };
  写存档(eng::json::dump(o));
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // Mining power is computed from the state, so it is checked first; if the formulas change, this
  // line fails ahead of the long list below.
  ASSERT_GE(数值::_当前镐力(s->_状态), 100);
  const std::vector<std::string> 应 = {"depth_25",  "depth_50",     "depth_75",  "depth_100",
                                       "mine_1000", "mine_10000",   "dex_10",    "dex_all",
                                       "obsidian",  "treasure_all", "rebirth_1", "dino_3",
                                       "power_100", "talent_max",   "tech_all"};
  EXPECT_EQ(ids(*商店), 应);
  EXPECT_EQ(s->_状态.成就._成就过.size(), 应.size());

  // A load on the started screen backfills too, the others' reports after.
  商店->reported.clear();
  // Written again because the running screen may have saved its own versioned list over the file,
  // which would leave nothing to report.
  写存档(eng::json::dump(o));
  s->_载入(存档::读(存档::存档路径()));
  帧();
  EXPECT_EQ(ids(*商店), 应);
}

TEST_F(成就测试, MomentaryCodesComeFromTheEventsThatRaiseThem) {
  auto 商店 = 装商店();
  写存档(R"({"金币": 600000, "转生": 1, "核心": 1})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  商店->reported.clear();  // the load's own: 破而后立 from the count

  // The load has already recorded the rebirth, so the record is emptied as well as the reports;
  // otherwise 转生 would report nothing.
  s->_状态.成就._成就过.clear();
  s->转生->_转生();
  EXPECT_EQ(ids(*商店), std::vector<std::string>{"rebirth_1"});
  if (异化开放) {
    s->_状态.金币._金币 = 转生系统::异化价格;
    s->转生->_开异化();
    ASSERT_TRUE(s->转生->异化窗());
    s->转生->异化窗()->要异化.emit();
    EXPECT_EQ(ids(*商店), (std::vector<std::string>{"rebirth_1", "abyss_1"}))
        << "a mutation is a rebirth already recorded, and a mutation";
  }
  商店->reported.clear();
  // From 49 the first hit reaches 50 and reports; the second makes 51 and must stay silent.
  s->_状态.连击._连击 = 49;
  s->事件.石头被敲击.emit({300, 600}, false);
  s->事件.石头被敲击.emit({300, 600}, false);
  EXPECT_EQ(ids(*商店), std::vector<std::string>{"combo_50"}) << "reached once, reported once";

  // The tenth ore kind seen.
  商店->reported.clear();
  auto& 见 = s->_状态.图鉴._图鉴已见;
  见.clear();
  // The nine kinds go straight into the set and so raise no check; the tenth goes through _记入图鉴,
  // which does raise it.
  for (size_t i = 0; i < 9; ++i) 见.insert(std::string(矿石表::表[i].名字));
  s->图鉴->_记入图鉴(std::string(矿石表::表[9].名字));
  EXPECT_EQ(ids(*商店), std::vector<std::string>{"dex_10"});
}

TEST_F(成就测试, ThePanelOpensOrSaysWhyNot) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  const std::string 用不了 = "成就功能暂时用不了（安卓版才有）";
  const std::string 没打开 = "成就面板没打开 · 装Ozvik客户端后再试";
  struct 例 {
    const char* 名;
    bool 有商店, 可用, 能开;
    std::string 飘字;
    int 开面板;
  } 例们[] = {
      {"no store", false, false, false, 用不了, 0},
      {"achievements unavailable", true, false, false, 用不了, 0},
      {"the panel fails", true, true, false, 没打开, 1},
      {"the panel opens", true, true, true, "", 1},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    eng::plugins::Registry::instance().clear();
    std::shared_ptr<Features> 商店;
    if (c.有商店) {
      商店 = 装商店();
      商店->achievements = c.可用;
      商店->panel_opens = c.能开;
    }
    秒(2);  // earlier toasts are gone
    s->成就->_看成就();
    // Both texts are tested in each case, so the wrong toast fails as well as a missing one, and
    // an empty 飘字 asks for neither.
    EXPECT_EQ(有字(s, 用不了), c.飘字 == 用不了);
    EXPECT_EQ(有字(s, 没打开), c.飘字 == 没打开);
    if (商店) {
      // A failing panel still counts as one request; an unavailable store must not be asked at
      // all.
      EXPECT_EQ(商店->panel_requests, c.开面板);
    }
  }
}

}  // namespace
