// The start screen and the loading screen on a headless tree with their real
// layouts: the face the save gives, deleting the save, the store-login gate,
// and the way through the loading screen to the main screen.
#include <optional>

#include "engine/core/loader.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/services/os.h"
#include "engine/services/plugin_doubles.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/界面/加载界面.h"
#include "游戏代码/界面/开始界面.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/金币算术.h"

using eng::Json;
using eng::Vec2;

class 开始测试 : public 主界面测试 {
 protected:
  // Plugins, the platform override and the loader are shared by the whole process, so they are
  // reset here for the next test. Background loads are joined before the base class takes down the
  // rest.
  void TearDown() override {
    eng::plugins::Registry::instance().clear();
    eng::os::set_platform_override(std::nullopt);
    eng::BackgroundLoader::instance().join_all();
    主界面测试::TearDown();
  }
  // Puts a new start screen into the tree, which owns it from then on; the pointer returned is
  // only borrowed, and a second call replaces the screen. It returns null if the layout gives
  // another class, so callers check before use.
  开始界面* 开始() {
    auto n = eng::instance_layout("游戏布局/开始界面");
    auto* s = dynamic_cast<开始界面*>(n.get());
    EXPECT_TRUE(s);
    tree->change_scene(std::move(n));
    帧();
    return s;
  }
  // An ASSERT here ends only this helper, not the calling test; the failure is recorded and the
  // caller goes on.
  void 存一个(const char* 文本) { ASSERT_TRUE(存档::保存(存档::存档路径(), Json::parse(文本))); }
  // Presses through the screen position rather than calling the button, so something lying on top
  // of the control would take the tap.
  void 按(eng::Control* c) {
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->is_visible_in_tree());
    点(c->global_rect().center());
  }
  static std::string 文字(eng::Node* s, const char* 路径) {
    if (auto* l = s->get<eng::Label>(路径)) return l->text();
    if (auto* b = s->get<eng::Button>(路径)) return b->text();
    // A missing node gives a text naming its path, so a failed comparison says which node was not
    // there instead of reading through null.
    return "<缺 " + std::string(路径) + ">";
  }
  static bool 看得见(eng::Node* s, const char* 路径) {
    auto* c = s->get<eng::Control>(路径);
    // A hidden parent makes the control count as not visible, and so does a missing node. A false
    // result therefore does not prove that the node exists.
    return c && c->is_visible_in_tree();
  }
  static std::string 背景(eng::Node* s, const char* 路径) {
    auto* t = s->get<eng::TextureRect>(路径);
    return t && t->texture() ? t->texture()->path() : "";
  }
  // Screens hanging at the root right now, by class.
  template <class T>
  int 几个() const {
    int n = 0;
    // Looks only at direct children of the root, where whole screens hang; a screen nested deeper
    // would not be counted.
    for (eng::Node* c : tree->root()->children())
      if (dynamic_cast<T*>(c)) ++n;
    return n;
  }
};

TEST_F(开始测试, WithoutASaveTheScreenOffersANewGame) {
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  EXPECT_EQ(文字(s, "页脚/字"), "还没有存档 · 从头开一镐");
  EXPECT_EQ(文字(s, "主按钮"), "开 始 挖 矿");
  EXPECT_FALSE(看得见(s, "页脚/金币"));
  EXPECT_FALSE(看得见(s, "次按钮"));
  EXPECT_TRUE(看得见(s, "主按钮")) << "no login plugin on the desktop: no gate";
  EXPECT_FALSE(看得见(s, "登录钮"));
  EXPECT_NE(背景(s, "背景框/背景").find("地上矿区"), std::string::npos);
}

TEST_F(开始测试, ASaveShowsHowFarItCame) {
  struct 例 {
    const char* 存档;
    const char* 页脚;
    const char* 背景;
  };
  // Floors are held between 1 and 100, so 0 shows 1 and 250 shows 100, and 12.9 is cut to 12.
  // Numbers written as text are read, while coins of -5 or true become 0. A 转生 of 1.5 counts as a
  // rebirth and -2 does not. 异化过 counts only as a real true, not as "true" or 1.
  for (const 例& e : {
           例{R"({"层数":12,"金币":15300})", "上次挖到 第 12 层 · 15.3K 金币", "地上矿区"},
           例{R"({"层数":0,"金币":-5})", "上次挖到 第 1 层 · 0 金币", "地上矿区"},
           例{R"({"层数":"7","金币":999,"转生":2,"异化过":false})", "上次挖到 第 7 层 · 999 金币",
              "科技矿区"},
           例{R"({"层数":40,"金币":2500000,"转生":0,"异化过":true})",
              "上次挖到 第 40 层 · 2.5M 金币", "异化之地"},
           // What the game will load, not the raw values.
           例{R"({"层数":250,"金币":"12","转生":-2,"异化过":"true"})",
              "上次挖到 第 100 层 · 12 金币", "地上矿区"},
           例{R"({"层数":12.9,"金币":true,"转生":1.5,"异化过":1})", "上次挖到 第 12 层 · 0 金币",
              "科技矿区"},
       }) {
    SCOPED_TRACE(e.存档);
    存一个(e.存档);
    开始界面* s = 开始();
    ASSERT_TRUE(s);
    EXPECT_EQ(文字(s, "页脚/字"), e.页脚);
    EXPECT_EQ(文字(s, "主按钮"), "继 续 挖 矿");
    EXPECT_TRUE(看得见(s, "页脚/金币"));
    EXPECT_TRUE(看得见(s, "次按钮"));
    EXPECT_NE(背景(s, "背景框/背景").find(e.背景), std::string::npos) << 背景(s, "背景框/背景");
  }
}

TEST_F(开始测试, CoinsAboveTheCapShowAsTheCap) {
  // The first number is 2^53 + 1, which a double cannot hold exactly; the second is far beyond a
  // 64-bit integer. Both must end at the cap without wrapping or turning negative.
  for (const char* 金币 : {"9007199254740993", "1e300"}) {
    SCOPED_TRACE(金币);
    存一个((std::string(R"({"层数":3,"金币":)") + 金币 + "}").c_str());
    开始界面* s = 开始();
    ASSERT_TRUE(s);
    EXPECT_EQ(文字(s, "页脚/字"),
              "上次挖到 第 3 层 · " + 数字格式::短(金币算术::金币上限) + " 金币");
  }
}

TEST_F(开始测试, AnUnreadableSaveShowsTheNewGameFace) {
  // Written straight to the file, because the save function takes parsed JSON and could not
  // produce this content.
  ASSERT_TRUE(eng::files::write_all(存档::存档路径(), "not a save at all"));
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  EXPECT_EQ(文字(s, "页脚/字"), "还没有存档 · 从头开一镐");
  EXPECT_FALSE(看得见(s, "次按钮"));
  // Kept aside here, and the player is told so, clear of what they tap.
  std::string 底;
  // The unreadable save is copied under its own path with .坏 added, byte for byte, so the player's
  // data is not lost when a new game saves.
  EXPECT_TRUE(eng::files::read_all(存档::存档路径() + ".坏", 底));
  EXPECT_EQ(底, "not a save at all");
  EXPECT_EQ(文字(s, "坏档告示"), 开始界面::坏档告示);
  EXPECT_TRUE(看得见(s, "坏档告示"));
  const eng::Rect2 告 = s->get<eng::Control>("坏档告示")->global_rect();
  for (const char* 别的 : {"主按钮", "页脚"}) {
    SCOPED_TRACE(别的);
    EXPECT_FALSE(告.intersects(s->get<eng::Control>(别的)->global_rect()));
  }
  EXPECT_GE(告.pos.y, 0);
  // The layout is 720 wide; the notice may not run past the right edge.
  EXPECT_LE(告.pos.x + 告.size.x, 720);
  // Told once: the next start finds the copy already made.
  s = 开始();
  ASSERT_TRUE(s);
  // The node itself is missing, not just hidden: with the .坏 copy in place the screen does not
  // create the notice again.
  EXPECT_FALSE(s->get_node("坏档告示"));
  EXPECT_EQ(文字(s, "页脚/字"), "还没有存档 · 从头开一镐");
}

TEST_F(开始测试, DeleteAndStartOverAsksFirstThenRemovesTheSave) {
  存一个(R"({"层数":30,"金币":100})");
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  秒(2.5);  // the entrance has settled
  按(s->_次按钮);
  EXPECT_TRUE(看得见(s, "确认面板"));
  秒(0.3);
  按(s->get<eng::Control>("确认面板/木牌/再想想"));
  秒(0.3);
  EXPECT_FALSE(看得见(s, "确认面板"));
  EXPECT_TRUE(eng::files::exists(存档::存档路径())) << "thinking again keeps the save";

  按(s->_次按钮);
  秒(0.3);
  按(s->get<eng::Control>("确认面板/木牌/清空"));
  // Checked with no wait: the file is removed on the press itself, before the screen starts to
  // leave.
  EXPECT_FALSE(eng::files::exists(存档::存档路径()));
  EXPECT_TRUE(s->_出发中);
  秒(0.5);
  auto* 加载 = dynamic_cast<加载界面*>(tree->current_scene());
  ASSERT_TRUE(加载);
  // The loading screen picks its background from the save, and with none left it shows the one for
  // a new game.
  EXPECT_NE(背景(加载, "背景").find("地上矿区"), std::string::npos);
}

TEST_F(开始测试, ADeleteThatFailsStaysOnTheStartScreen) {
  存一个(R"({"层数":30,"金币":100})");
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  秒(2.5);
  按(s->_次按钮);
  秒(0.3);
  // Where the save is, a folder with something in it: the delete fails.
  const std::string 路径 = 存档::存档路径();
  // The file is replaced only now, after the start screen has read it, so the screen still offers
  // the delete button and its confirmation.
  ASSERT_TRUE(eng::files::remove_file(路径));
  ASSERT_TRUE(eng::files::make_dirs(路径 + "/里面"));
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level lv, std::string_view t) {
    if (lv == eng::log::Level::warning) 警告.emplace_back(t);
  });
  按(s->get<eng::Control>("确认面板/木牌/清空"));
  // Leaving takes under half a second, so a start screen still current after a full second is not
  // merely slow to go.
  秒(1);
  EXPECT_EQ(tree->current_scene(), s) << "leaving would load what was to be removed";
  EXPECT_FALSE(s->_出发中);
  EXPECT_FALSE(看得见(s, "确认面板"));
  ASSERT_FALSE(警告.empty());
  EXPECT_NE(警告.back().find("[开始] 删不掉存档："), std::string::npos) << 警告.back();
  EXPECT_TRUE(看得见(s, "主按钮")) << "the player can still go on";
}

TEST_F(开始测试, TheLoginPluginHoldsTheGameButtonsUntilLoggedIn) {
  auto 登录 = std::make_shared<eng::plugins::FakeStoreLogin>();
  auto 功能 = std::make_shared<eng::plugins::FakeStoreFeatures>();
  // Both doubles are registered before the start screen is made, since the screen decides on the
  // login gate as it opens.
  eng::plugins::Registry::instance().set_store_login(登录);
  eng::plugins::Registry::instance().set_store_features(功能);
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  秒(2.5);
  EXPECT_EQ(登录->init_calls, 1);
  EXPECT_EQ(功能->init_calls, 1) << "the features object follows a successful init";
  // The store's game id is the build setting the phone's links use, not
  // the layout's.
  EXPECT_EQ(登录->last_config["game_id"], 构建设置::商店游戏ID());
  EXPECT_EQ(登录->last_config["channel"], "ozvik");
  EXPECT_EQ(功能->force_update_checks, 1);
  EXPECT_FALSE(看得见(s, "主按钮")) << "held while not logged in";
  EXPECT_TRUE(看得见(s, "登录钮"));
  // The position of the held button is tried as well: a tap there must not reach it.
  EXPECT_NE(tree->gui_pick(s->_主按钮->global_rect().center()), s->_主按钮);

  按(s->_登录钮);
  EXPECT_EQ(登录->login_calls, 1);
  帧(2);  // the answer arrives on the main loop
  EXPECT_TRUE(看得见(s, "主按钮"));
  EXPECT_TRUE(s->_已放行);
  EXPECT_FALSE(看得见(s, "次按钮")) << "no save: nothing to delete";
  EXPECT_FALSE(看得见(s, "登录钮"));
  EXPECT_EQ(文字(s, "登录态"), "已登录 · 测试玩家");
  std::string 账号;
  ASSERT_TRUE(eng::files::read_all(eng::files::user_path("ozvik账号.json"), 账号));
  auto j = eng::json::parse(账号);
  ASSERT_TRUE(j);
  EXPECT_EQ(eng::json::to_text(eng::json::find(*j, "nick")), "测试玩家");
  EXPECT_EQ(账号.find("token"), std::string::npos) << "the access token stays off the disk";
  秒(2);
  EXPECT_EQ(tree->gui_pick(s->_主按钮->global_rect().center()), s->_主按钮);
}

TEST_F(开始测试, OnAndroidAStoredAccountLogsInByItselfAndACancelBlocksQuietly) {
  // The platform and the stored account are both set before the screen opens, because the
  // automatic login depends on them at that moment.
  eng::os::set_platform_override("Android");
  ASSERT_TRUE(eng::files::write_all(eng::files::user_path("ozvik账号.json"),
                                    R"({"user_id":"7","nick":"老矿工","type":"normal"})"));
  auto 登录 = std::make_shared<eng::plugins::FakeStoreLogin>();
  登录->login_answer = eng::plugins::Answer::cancel;
  eng::plugins::Registry::instance().set_store_login(登录);
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  EXPECT_EQ(文字(s, "登录态"), "已登录 · 老矿工") << "the stored nickname shows at once";
  // A stored nickname is only shown; it does not open the gate. That takes an answer from the
  // plugin.
  EXPECT_FALSE(看得见(s, "主按钮"));
  帧(3);
  EXPECT_EQ(登录->login_calls, 1) << "the login starts by itself once the plugin is ready";
  EXPECT_FALSE(看得见(s, "主按钮"));
  EXPECT_EQ(文字(s, "登录态"), "登录已取消");
  EXPECT_TRUE(看得见(s, "登录钮"));
  // Messages appear as labels directly under the screen, so these are searched for a failure text.
  // A cancel is the player's choice and is reported only in the login line.
  for (eng::Node* c : s->children())
    if (auto* l = dynamic_cast<eng::Label*>(c)) {
      EXPECT_EQ(l->text().find("登录失败"), std::string::npos) << l->text();
    }
}

TEST_F(开始测试, StartLeadsThroughTheLoadingScreenToTheMainScreen) {
  开始界面* s = 开始();
  ASSERT_TRUE(s);
  秒(2.5);
  按(s->_主按钮);
  按(s->_主按钮);  // a second press while leaving switches nothing more
  int 帧数 = 0;
  // Capped at 60 frames, so a switch that never comes fails the checks below instead of hanging
  // the run.
  while (!dynamic_cast<加载界面*>(tree->current_scene()) && 帧数 < 60) {
    帧();
    ++帧数;
  }
  // Turns the counted frames into seconds: leaving takes about 0.38 + 0.06 = 0.44 s. The tolerance
  // of 0.05 covers whole frames.
  EXPECT_NEAR(帧数 * eng::SceneTree::kFrameSeconds, 0.38 + 0.06, 0.05);
  auto* 加载 = dynamic_cast<加载界面*>(tree->current_scene());
  ASSERT_TRUE(加载);
  EXPECT_EQ(几个<开始界面>(), 0);
  EXPECT_EQ(几个<加载界面>(), 1);
  EXPECT_EQ(文字(加载, "百分"), "0%");
  EXPECT_EQ(文字(加载, "小字"), "第一次进矿场要多等一会儿");
  eng::BackgroundLoader::instance().join_all();

  // The main screen arrives underneath; the loading screen covers it for
  // two frames, then goes.
  游戏主界面* 主 = nullptr;
  for (int i = 0; i < 600 && !主; ++i) {
    帧();
    for (eng::Node* c : tree->root()->children())
      if (auto* m = dynamic_cast<游戏主界面*>(c)) 主 = m;
    if (!主) {
      EXPECT_LE(加载->_进度, 1.0);
      if (!加载->_满格了) {
        // Until the bar is full the shown progress may not lag behind its target. The 1e-9 only
        // absorbs rounding.
        EXPECT_GE(加载->_进度 + 1e-9, 加载->_目标进度);
      }
    }
  }
  ASSERT_TRUE(主);
  // It came in once, when added; the hand-over must not take it out and back.
  // The main screen outlives this body (the fixture tears the tree down
  // later, firing tree_exiting): the slots go with the counters they write.
  int 进 = 0, 出 = 0;
  eng::ScopedConnection 听进 = 主->tree_entered.connect_scoped([&] { ++进; });
  eng::ScopedConnection 听出 = 主->tree_exiting.connect_scoped([&] { ++出; });
  EXPECT_EQ(文字(加载, "百分"), "100%");
  // The shortest showing is 1.3 + 0.25 = 1.55 s, and 0.02 allows for about one frame.
  EXPECT_GE(加载->_露面, 1.3 + 0.25 - 0.02) << "a fast load still shows the whole run";
  // Later children of the root lie on top, so the loading screen has to be last to hide the main
  // screen's first frames.
  EXPECT_EQ(tree->root()->children().back(), 加载) << "on top of the main screen";
  EXPECT_EQ(tree->current_scene(), 加载);
  帧();
  EXPECT_EQ(tree->current_scene(), 加载);
  帧();
  EXPECT_EQ(tree->current_scene(), 主);
  帧();
  EXPECT_EQ(几个<加载界面>(), 0);
  EXPECT_EQ(几个<开始界面>(), 0);
  EXPECT_EQ(几个<游戏主界面>(), 1);
  // Becoming the current scene must not move the main screen in the tree: leaving and entering
  // again would fire both signals and could run its start-up twice.
  EXPECT_EQ(进, 0);
  EXPECT_EQ(出, 0);
  秒(1);
  EXPECT_EQ(主->_状态.矿场._石头数, 3) << "the main screen's start-up ran";
  EXPECT_EQ(石头们(主).size(), 3u);
}

// However long the background load takes in wall time, a headless run waits
// for it frame by frame: it never takes the 8 s synchronous fallback.
TEST_F(开始测试, AHeadlessLoadingScreenNeverFallsBackWhateverTheMachinesSpeed) {
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level lv, std::string_view t) {
    if (lv != eng::log::Level::info) 警告.emplace_back(t);
  });
  auto n = eng::instance_layout("游戏布局/加载界面");
  auto* 加载 = dynamic_cast<加载界面*>(n.get());
  ASSERT_TRUE(加载);
  tree->change_scene(std::move(n));
  帧();
  EXPECT_TRUE(加载->_加载完了) << "the first frame that asks waits for the worker";
  // Longer than the 8 s limit in game time, so a fallback measured in frames would show up here as
  // a warning.
  秒(9);  // many frames in little wall time
  EXPECT_EQ(几个<游戏主界面>(), 1);
  EXPECT_EQ(几个<加载界面>(), 0);
  for (auto& w : 警告) EXPECT_EQ(w.find("[加载]"), std::string::npos) << w;
}

TEST_F(开始测试, BackgroundsFollowRebirthAndMutation) {
  struct 例 {
    const char* 存档;
    const char* 图;
  };
  // Mutation outranks rebirth: with 转生 5 and 异化过 true the mutated background wins. A rebirth count
  // written as text, "3", is read as a number.
  for (const 例& e :
       {例{"{}", "地上矿区"}, 例{R"({"转生":0})", "地上矿区"},
        例{R"({"转生":2,"异化过":false})", "科技矿区"}, 例{R"({"转生":"3"})", "科技矿区"},
        例{R"({"异化过":true})", "异化之地"}, 例{R"({"转生":5,"异化过":true})", "异化之地"}}) {
    EXPECT_NE(开始界面::背景图(Json::parse(e.存档)).find(e.图), std::string::npos) << e.存档;
  }
}

TEST_F(开始测试, AMainScreenThatCannotLoadLeavesTheLoadingScreenRotatingTipsUntilStuck) {
  std::string 文本;
  ASSERT_TRUE(eng::files::read_all(eng::data_path("游戏布局/加载界面.json"), 文本));
  // Takes the real layout and changes only the main scene's path, so the rest of the screen
  // behaves as it does in the game.
  Json 文档 = eng::parse_layout_text(文本);
  文档["tunables"]["主场景"] = "游戏布局/没有这个主界面";
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level lv, std::string_view s) {
    if (lv != eng::log::Level::info) 警告.emplace_back(s);
  });
  auto n = eng::instance_layout_json(文档, "test");
  auto* 加载 = dynamic_cast<加载界面*>(n.get());
  ASSERT_TRUE(加载);
  tree->change_scene(std::move(n));
  // Lets the failing load finish before the first frame, so the times below do not depend on the
  // machine.
  eng::BackgroundLoader::instance().join_all();
  帧();
  auto 提示 = [&] { return 文字(加载, "小字"); };
  EXPECT_EQ(提示(), 加载界面::提示们[0]);
  秒(2);
  // The bar fills even though the load failed; the full bar alone does not mean there is a scene
  // to switch to.
  EXPECT_EQ(文字(加载, "百分"), "100%");
  EXPECT_EQ(tree->current_scene(), 加载) << "nothing to switch to: it stays";
  auto 说过 = [&](std::string_view 片段) {
    for (auto& w : 警告)
      if (w.find(片段) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(说过("主场景预加载失败"));
  EXPECT_TRUE(说过("打不开主场景"));
  // Tips change every 3.2 s in their order (each swap fades for 0.38 s).
  for (int i = 1; i <= 4; ++i) {
    // Waits up to a fixed age of the screen instead of a fixed span, so errors do not add up. For
    // i = 1 that is 3.7 s: the swap starts at 3.2 and its fade ends at 3.58.
    秒(3.2 * i + 0.5 - 加载->_露面);
    EXPECT_EQ(提示(), 加载界面::提示们[i]) << i;
  }
  秒(15.5 - 加载->_露面);
  EXPECT_TRUE(加载->_卡住了);
  EXPECT_EQ(提示(), 加载界面::卡住提示);
  // Long enough for six more tip changes at 3.2 s each, so a rotation that was still running would
  // have replaced the text.
  秒(20);
  EXPECT_EQ(提示(), 加载界面::卡住提示) << "stuck for good";
  auto* 小字 = 加载->get<eng::Label>("小字");
  ASSERT_TRUE(小字);
  EXPECT_NEAR(小字->text_style().color.g, 0.76, 1e-6);
}
