// The phone on the real main screen: opening and closing, its three apps,
// the store's pages through a stand-in for the system's opener, and the
// rating prompt with its switch off and on.
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/main_queue.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#ifdef __linux__
#include "tests/services/url_stand_ins.h"
#endif
#include "游戏代码/子系统/手机系统.h"
#include "游戏代码/子系统/设置系统.h"
#include "游戏代码/界面/设置界面.h"

namespace {

// Records every link handed to it and, as the system's opener does, answers
// on the main loop, taking those it is told to.
struct 开链接替身 {
  std::vector<std::string> 收到;
  bool 客户端 = false;  // the store client takes its ozvik:// links
  bool 浏览器 = true;   // a browser takes https pages
  商店链接::打开器 打开器() {
    return [this](const std::string& 链, 商店链接::答复 答) {
      收到.push_back(链);
      bool 开了 = 链.starts_with("ozvik://") ? 客户端 : 链.starts_with("https://") && 浏览器;
      eng::MainQueue::instance().post([答 = std::move(答), 开了] { 答(开了); });
    };
  }
};

TEST(商店链接, OnlyDigitIdsAndHttpsPagesWithAHostCount) {
  struct 例 {
    std::string 文, 数字, 网页;
  } 例们[] = {
      {" 123 ", "123", ""},
      {"12a", "", ""},
      {"", "", ""},
      {"https://ozvik.example/g/1", "", "https://ozvik.example/g/1"},
      {"\thttps://ozvik.example/ \n", "", "https://ozvik.example/"},
      {"http://ozvik.example/", "", ""},
      {"https://", "", ""},
      {"https:///etc/passwd", "", ""},
      {"https://a.example/x y", "", ""},
      {"file:///home", "", ""},
      {"-https://a.example/", "", ""},
  };
  for (const 例& c : 例们) {
    EXPECT_EQ(商店链接::数字ID(c.文), c.数字) << c.文;
    EXPECT_EQ(商店链接::网页(c.文), c.网页) << c.文;
  }
  // The link builders use the same rule: " 9 " is trimmed to 9, while "9x" gives an empty link
  // rather than one with a bad id.
  EXPECT_EQ(商店链接::论坛链接(" 9 "), "ozvik://openforumdetail?forumId=9");
  EXPECT_EQ(商店链接::游戏页链接("9x"), "");
}

class 手机测试 : public 主界面测试 {
 protected:
  游戏主界面* 开(商店链接::设置 设 = {}) {
    游戏主界面* s = 打开();
    if (s) s->手机->设商店(std::move(设), 替身.打开器());
    return s;
  }
  static 手机界面* 机(游戏主界面* s) { return s->手机->部件.界面; }
  // Frames until the phone heard the last answer to its links.
  void 等答复(游戏主界面* s) {
    // Answers come through the main queue, so frames must pass first; the limit of ten makes a
    // lost answer fail instead of hanging the test.
    for (int i = 0; i < 10 && s->手机->等着答复(); ++i) 帧();
    EXPECT_FALSE(s->手机->等着答复());
  }
  // ASSERT_TRUE ends only this helper, so after a null control the calling test still goes on.
  void 按(eng::Control* c) {
    ASSERT_TRUE(c);
    点(c->global_rect().center());
  }
  void 下一层(游戏主界面* s) {
    s->_状态.金币._金币 = s->楼层->_下一层花费();
    s->卡片->点卡("下一层");
    帧();
  }
  static int 评价窗数(游戏主界面* s) {
    int n = 0;
    for (eng::Node* c : s->children()) n += dynamic_cast<评价界面*>(c) != nullptr;
    return n;
  }
  void 返回键() {
    eng::InputEvent e;
    e.type = eng::InputType::key;
    e.key = eng::Key::escape;
    e.pressed = true;
    tree->push_input(e);
    e.pressed = false;
    tree->push_input(e);
    帧();
  }
  开链接替身 替身;
};

TEST_F(手机测试, TheButtonSpringsThePhoneOpenWithThreeAppsInARowAndEveryWayClosesIt) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  手机界面* m = 机(s);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->visible());
  s->抽屉->toggle_menu();
  秒(1);
  ASSERT_TRUE(s->抽屉->开着());
  s->手机->部件.按钮->pressed.emit();
  EXPECT_FALSE(s->抽屉->开着()) << "the drawer makes way";
  EXPECT_TRUE(m->visible());
  // Read right after the signal with no frame run in between, so this sees the size the spring
  // starts from.
  EXPECT_LT(m->机身()->scale().x, 0.9f) << "it springs from small";
  秒(0.5);
  EXPECT_FLOAT_EQ(m->机身()->scale().x, 1);
  EXPECT_FLOAT_EQ(m->modulate().a, 1);
  auto 格 = m->格子();
  ASSERT_EQ(格.size(), 3u);
  EXPECT_EQ(格[0]->name(), "设置");
  EXPECT_EQ(格[1]->name(), "动态");
  EXPECT_EQ(格[2]->name(), "成就");
  for (auto* g : 格) {
    EXPECT_EQ(g->size(), 手机界面::格子大小) << g->name();
    EXPECT_FLOAT_EQ(g->global_position().y, 格[0]->global_position().y) << "one row";
  }
  EXPECT_FALSE(m->提示()->visible()) << "no empty cells, no hint";

  struct 关法 {
    const char* 名;
    std::function<void()> 关;
  } 关法们[] = {
      {"the close button", [&] { 按(m->关闭钮()); }},
      {"a tap on the backdrop",
       [&] {
         点({40, 100});
       }},
      {"the back key", [&] { 返回键(); }},
  };
  for (const 关法& c : 关法们) {
    SCOPED_TRACE(c.名);
    s->手机->_打开手机();
    秒(0.5);
    c.关();
    秒(0.3);
    EXPECT_FALSE(m->visible());
  }
}

TEST_F(手机测试, TheNewsAppOpensTheForumOrTheGamePageByLinkOrWebPage) {
  struct 例 {
    const char* 名;
    // The four texts are the forum id, the game id, the forum's page and the game's page. With
    // neither id valid the pages alone count for nothing, as the first two cases show.
    商店链接::设置 设;
    bool 客户端;
    std::vector<std::string> 收到;
    std::string 飘字;
  } 例们[] = {
      {"no ids",
       {"", "", "https://f.example/", "https://g.example/"},
       true,
       {},
       "Ozvik链接还没配（论坛 ID 或 gameId）"},
      {"ids that are not all digits count as none",
       {"12a", "kuangdong", "https://f.example/", ""},
       true,
       {},
       "Ozvik链接还没配（论坛 ID 或 gameId）"},
      {"the client takes the forum",
       {" 77 ", "88", "", ""},
       true,
       {"ozvik://openforumdetail?forumId=77"},
       ""},
      {"no client: the forum's web page",
       {"77", "88", "https://f.example/77", "https://g.example/"},
       false,
       {"ozvik://openforumdetail?forumId=77", "https://f.example/77"},
       ""},
      {"a page that is not https is skipped for the game's",
       {"77", "88", "http://f.example/77", "https://g.example/88"},
       false,
       {"ozvik://openforumdetail?forumId=77", "ozvik://openTopic?type=gamedetail&gameId=88",
        "https://g.example/88"},
       ""},
      {"only a game id",
       {"", "88", "", ""},
       true,
       {"ozvik://openTopic?type=gamedetail&gameId=88"},
       ""},
      {"nothing opens",
       {"77", "", "", ""},
       false,
       {"ozvik://openforumdetail?forumId=77"},
       "打不开Ozvik页面（没装客户端，也没配网页地址）"},
  };
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    秒(2);  // the last case's toast is gone
    // Assigning a fresh value clears the old links and flags but keeps the object in place, which
    // the openers already handed out rely on.
    替身 = {};
    替身.客户端 = c.客户端;
    s->手机->设商店(c.设, 替身.打开器());
    s->手机->_打开动态();
    等答复(s);
    // The whole list is compared, so order and stopping are tested too: each refused link leads to
    // the next, forum before game, and the first one taken ends the chain.
    EXPECT_EQ(替身.收到, c.收到);
    EXPECT_EQ(!c.飘字.empty() && 有字(s, c.飘字), !c.飘字.empty());
  }
}

TEST_F(手机测试, TheAchievementAndSettingsAppsOpenTheirsOrSayWhyNot) {
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  手机界面* m = 机(s);
  s->手机->_打开手机();
  秒(0.5);
  按(m->格子()[2]);
  EXPECT_TRUE(有字(s, "成就功能暂时用不了（安卓版才有）")) << "no store on the desktop";
  EXPECT_TRUE(m->visible()) << "only the settings app closes the phone";

  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level lv, std::string_view t) {
    if (lv == eng::log::Level::warning) 警告.emplace_back(t);
  });
  按(m->格子()[0]);
  秒(0.3);
  EXPECT_FALSE(m->visible());
  ASSERT_TRUE(s->设置->界面());
  EXPECT_TRUE(s->设置->界面()->visible()) << "the settings app opens the settings screen";
}

TEST_F(手机测试, WithTheSwitchOffNoFloorAsksForARating) {
  写存档(R"({"层数": 29})");
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  while (s->_状态.楼层._层数 < 游戏主界面::总层数) 下一层(s);
  // Longer than the prompt's wait, which ends between 1.3 and 1.5 s in the next test, so a pending
  // prompt would show by now.
  秒(2);
  EXPECT_EQ(评价窗数(s), 0);
  EXPECT_EQ(s->_状态.手机._评价状态, "");
}

TEST_F(手机测试, WithTheSwitchOnFloor30AsksOnceAfterAWaitThatARestartCannotUndo) {
  写存档(R"({"层数": 28})");
  游戏主界面* s = 开({"", "88", "", ""});
  ASSERT_TRUE(s);
  // Set after the screen opens, as the switch belongs to that screen's phone; each reopened screen
  // below needs it again.
  s->手机->设评价引导(true);
  下一层(s);
  EXPECT_EQ(s->_状态.手机._评价状态, "") << "floor 29 is not deep enough";
  下一层(s);
  EXPECT_EQ(存下的()["评价"], "弹过") << "saved before the wait";
  // The looks at 1.3 s and 0.2 s later bracket the wait: nothing yet at the first, one prompt at
  // the second.
  秒(1.3);
  EXPECT_EQ(评价窗数(s), 0);
  秒(0.2);
  EXPECT_EQ(评价窗数(s), 1);
  下一层(s);
  秒(2);
  EXPECT_EQ(评价窗数(s), 1) << "once";

  // Later, by its text or the back key: the prompt goes, nothing opens, and
  // it is not offered again.
  按(s->手机->评价窗()->取消字());
  帧();
  EXPECT_EQ(评价窗数(s), 0);
  s->手机->_弹评价();
  返回键();
  帧();
  EXPECT_EQ(评价窗数(s), 0);
  EXPECT_TRUE(替身.收到.empty());
  EXPECT_EQ(存下的()["评价"], "弹过");

  // A restart inside the wait never asks: the state was saved first.
  tree.reset();
  存档::等写完();
  // The new file may only be written once the old screen's last save is done, or that save would
  // replace it.
  写存档(R"({"层数": 29})");
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 开();
  ASSERT_TRUE(s);
  s->手机->设评价引导(true);
  下一层(s);
  // Half a second falls inside the wait, so the screen goes while the prompt is still pending.
  秒(0.5);
  tree.reset();
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 开();
  ASSERT_TRUE(s);
  s->手机->设评价引导(true);
  EXPECT_EQ(s->_状态.手机._评价状态, "弹过");
  下一层(s);
  秒(2);
  EXPECT_EQ(评价窗数(s), 0);
}

TEST_F(手机测试, GoingToRateTwiceOpensTheGamePageOnce) {
  游戏主界面* s = 开({"", " 88 ", "", ""});
  ASSERT_TRUE(s);
  替身.客户端 = true;
  s->手机->_弹评价();
  s->手机->_弹评价();
  ASSERT_EQ(评价窗数(s), 1) << "one at a time";
  按(s->手机->评价窗()->前往钮());
  帧();
  EXPECT_EQ(评价窗数(s), 0);
  // Stands for a second tap that arrives after the prompt has gone; the list below must still hold
  // just one link.
  s->手机->_去评价();
  等答复(s);
  EXPECT_EQ(替身.收到, std::vector<std::string>{"ozvik://openTopic?type=gamedetail&gameId=88"});
  EXPECT_EQ(存下的()["评价"], "评过");

  // Without a game id the rating has nowhere to go, and says so.
  s->手机->设商店({}, 替身.打开器());
  s->手机->_打开Ozvik游戏页();
  EXPECT_TRUE(有字(s, "商店配置里的 gameId 还没填"));
  EXPECT_EQ(替身.收到.size(), 1u);
}

#ifdef __linux__
// The system's opener, with stand-in programs that hold each link until told.
TEST_F(手机测试, ATapWhileTheOpenerHangsLeavesTheFramesRunningAndItsAnswerIsHeardOnce) {
  UrlStandIns 程序(/*held=*/true);
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  s->手机->设商店({"77", "", "https://f.example/77", ""}, nullptr);
  手机界面* m = 机(s);
  s->手机->_打开手机();
  秒(0.5);
  按(m->格子()[1]);
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return 程序.args().size() == 1; }, [&] { 帧(); }));
  // The count is taken only once the program has started, so the 120 frames, 2 s at 60 a second,
  // all run while it hangs.
  const uint64_t 起 = tree->frame_count();
  秒(2);
  EXPECT_EQ(tree->frame_count(), 起 + 120) << "the frames go on while the opener hangs";
  EXPECT_TRUE(s->手机->等着答复());
  按(m->格子()[1]);
  EXPECT_EQ(程序.args().size(), 1u) << "a second tap while waiting opens nothing more";

  // The client refuses: the forum's web page is tried next, then taken.
  ASSERT_TRUE(程序.release(1));
  // Released with 1 a program refuses its link, and with 0 it takes it. The args list grows with
  // each start, so a size of 2 means the page is being tried.
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return 程序.args().size() == 2; }, [&] { 帧(); }));
  ASSERT_TRUE(程序.release(0));
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return !s->手机->等着答复(); }, [&] { 帧(); }));
  秒(1);
  EXPECT_EQ(程序.args(), (std::vector<std::string>{"ozvik://openforumdetail?forumId=77",
                                                   "https://f.example/77"}));
  EXPECT_FALSE(有字(s, "打不开Ozvik页面（没装客户端，也没配网页地址）"));

  // Both refused: the toast comes with the last answer, once.
  秒(2);
  按(m->格子()[1]);
  ASSERT_TRUE(程序.release(1));
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return 程序.args().size() == 4; }, [&] { 帧(); }));
  ASSERT_TRUE(程序.release(1));
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return !s->手机->等着答复(); }, [&] { 帧(); }));
  int 条数 = 0;
  for (eng::Node* c : s->_特效层->children())
    if (auto* l = dynamic_cast<eng::Label*>(c))
      条数 += l->text() == "打不开Ozvik页面（没装客户端，也没配网页地址）";
  EXPECT_EQ(条数, 1);

  // A screen gone before the answer is not touched, nor is the page tried.
  按(m->格子()[1]);
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return 程序.args().size() == 5; }, [&] { 帧(); }));
  // The screen is destroyed while its link is still held, so the answer arrives for a phone that
  // no longer exists.
  tree.reset();
  ASSERT_TRUE(程序.release(1));
  // With the tree gone no frame drains the main queue, so the loop drains it itself and adds up
  // what ran, stopping after the answer.
  int 答了 = 0;
  ASSERT_TRUE(UrlStandIns::pump_until([&] { return 答了 > 0; },
                                      [&] { 答了 += eng::MainQueue::instance().drain(); }));
  // Four links from the two rounds above and the forum's link just now; a sixth would be the web
  // page, tried for a dead screen.
  EXPECT_EQ(程序.args().size(), 5u);
}
#endif

// KD_WRITE_DOCS=1: the phone over the field, and the rating prompt, drawn by
// the GPU canvas to docs/phone.png and docs/rating-prompt.png.

TEST_F(手机测试, DocsPictureOfThePhoneAndTheRatingPrompt) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the pictures";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  写存档(R"({"金币": 48200, "层数": 30, "矿石等级": 9})");
  游戏主界面* s = 开();
  ASSERT_TRUE(s);
  秒(1.5);
  s->手机->_打开手机();
  秒(0.8);
  eng::Image img = 文档画布::画(*tree);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/phone.png");
  // The phone is closed and given time to go before the prompt is raised, so the second picture
  // shows the prompt without it.
  机(s)->关闭();
  秒(0.5);
  s->手机->_弹评价();
  帧(2);
  img = 文档画布::画(*tree);
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/rating-prompt.png");
}

}  // namespace
