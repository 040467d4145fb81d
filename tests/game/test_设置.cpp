// The settings screen on the real main screen: sliders and buses, toggles,
// the developer area's unlock and every command, the reset's two presses,
// and moving a save to another device through the clipboard.
#include <cmath>
#include <fstream>

#include "engine/audio/audio_server.h"
#include "engine/services/base64.h"
#include "engine/services/clipboard.h"
#include "engine/services/json.h"
#include "engine/services/plugin_doubles.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/lists.h"
#include "engine/ui/range.h"
#include "tests/game/主界面测试.h"
#include "tests/game/广告测试.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/界面/开始界面.h"
#include "游戏代码/界面/评价界面.h"
#include "游戏代码/子系统/手机系统.h"
#include "游戏代码/界面/设置界面.h"
#include "游戏代码/服务/背景音乐.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/子系统/设置系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/规则/科技表.h"

namespace {

namespace json = eng::json;

// Adds to the main screen tests a fake clipboard, a log that can be searched and short ways to the
// controls of the settings screen. Buttons are mostly driven by emitting their signal, which works
// whether or not they are visible or scrolled into view.
class 设置测试 : public 主界面测试 {
 protected:
  void SetUp() override {
    主界面测试::SetUp();
    // The audio server is one instance for the whole process, so volumes and mutes set by an
    // earlier test would otherwise carry over.
    eng::AudioServer::instance().reset();
    // The double is a member of this fixture, so TearDown has to unhook it before the fixture is
    // destroyed.
    eng::clipboard::use(&剪贴板);
    eng::log::set_sink([this](eng::log::Level, std::string_view t) { 日志.emplace_back(t); });
  }
  void TearDown() override {
    eng::clipboard::use(nullptr);
    // Plugin doubles are registered for the whole process; clearing them keeps one test's store
    // from answering in the next.
    eng::plugins::Registry::instance().clear();
    主界面测试::TearDown();
  }
  // The main screen with its settings screen open.
  设置界面* 开设置(游戏主界面*& s) {
    s = 打开();
    if (!s || !s->设置 || !s->设置->界面()) return nullptr;
    s->_打开设置();
    秒(0.5);
    return s->设置->界面();
  }
  static eng::Button* 钮(设置界面* 界, const std::string& 路径) {
    return 界->get<eng::Button>("面板/滚动/内容/" + 路径);
  }
  // The label is used unchecked, so a wrong path crashes here instead of failing an expectation.
  static std::string 字(设置界面* 界, const std::string& 路径) {
    return 界->get<eng::Label>("面板/滚动/内容/" + 路径)->text();
  }
  static eng::SpinBox* 框(设置界面* 界, const std::string& 行) {
    return 界->get<eng::SpinBox>("面板/滚动/内容/开发者/开发内容/" + 行 + "/数值框");
  }
  static eng::Bus* 总线(const char* 名) { return eng::AudioServer::instance().bus(名); }
  // The title's place is measured once, and each tap gets its own frame so that taps are counted
  // one by one.
  void 点标题(设置界面* 界, int 次) {
    const eng::Vec2 p = 界->get<eng::Control>("面板/标题")->global_rect().center();
    for (int i = 0; i < 次; ++i) {
      tree->push_input(eng::InputEvent::mouse(true, p));
      tree->push_input(eng::InputEvent::mouse(false, p));
      帧();
    }
  }
  // Compares whole lines, so the expected text must match the log exactly, prefix included.
  bool 记过(const std::string& 行) const {
    return std::find(日志.begin(), 日志.end(), 行) != 日志.end();
  }
  std::string 标记路径() const { return (数据目录 / 设置界面::解锁存档).string(); }
  // Can be called before any save was written, so it creates the folder first. The marker has to
  // be there before the main screen opens to count in that run.
  void 写标记(const std::string& 内容) {
    std::filesystem::create_directories(数据目录);
    ASSERT_TRUE(eng::files::write_all(标记路径(), 内容));
  }
  // The save must hold the 设置 object; a missing one would be dereferenced as null.
  static const eng::Json& 设(const eng::Json& 档) { return *json::find(档, "设置"); }

  eng::clipboard::Fake 剪贴板;
  std::vector<std::string> 日志;
};

TEST(设置界面字, VolumeTextAndMarker) {
  // Up to 0.001 a volume reads as off. Just above it the text is rounded: 0.0015 gives 0% and
  // 0.005 already gives 1%.
  struct 例 {
    double v;
    const char* 字;
  } 例们[] = {{0, "关"}, {0.001, "关"}, {0.0015, "0%"}, {0.005, "1%"}, {0.7, "70%"}, {1, "100%"}};
  for (const 例& c : 例们) EXPECT_EQ(设置界面::音量字(c.v), c.字) << c.v;
  // Whitespace around the marker is ignored, but what remains has to be exactly one 1; "11" and "1
  // 1" do not unlock.
  for (const char* 有 : {"1", "1\n", " 1\r\n"}) EXPECT_TRUE(设置界面::标记有效(有)) << 有;
  for (const char* 无 : {"", "0", "11", "1 1", "true"}) EXPECT_FALSE(设置界面::标记有效(无)) << 无;
}

TEST_F(设置测试, SlidersSetTheBusesByTheCurveAndTheSave) {
  背景音乐::开(*tree);  // as the start screen leaves it
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  EXPECT_EQ(字(界, "音乐行/行/数值"), "70%");
  EXPECT_EQ(字(界, "音效行/行/数值"), "100%");
  // The expected decibels follow 80 * log10(volume): 0.7 gives -12.39, 0.5 gives -24.08 and full
  // volume gives 0.
  EXPECT_NEAR(总线("音乐")->volume_db(), -12.39, 0.01);

  // For muted rows the decibel column is not compared, so its 0 means nothing there.
  struct 例 {
    const char* 行;
    const char* 总线名;
    double 值;
    const char* 字;
    bool 静音;
    float 分贝;
  } 例们[] = {{"音乐行", "音乐", 0, "关", true, 0},
              {"音乐行", "音乐", 70, "70%", false, -12.39f},
              {"音效行", "音效", 50, "50%", false, -24.08f},
              {"音效行", "音效", 0, "关", true, 0},
              {"音效行", "音效", 100, "100%", false, 0}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(std::string(c.行) + " " + std::to_string(c.值));
    // The slider runs from 0 to 100 while the save keeps a fraction: 50 on the slider is stored as
    // 0.5.
    界->get<eng::HSlider>(std::string("面板/滚动/内容/") + c.行 + "/行/滑条")->set_value(c.值);
    EXPECT_EQ(字(界, std::string(c.行) + "/行/数值"), c.字);
    EXPECT_EQ(总线(c.总线名)->is_muted(), c.静音);
    if (!c.静音) {
      EXPECT_NEAR(总线(c.总线名)->volume_db(), c.分贝, 0.01);
    }
    const eng::Json 档 = 存下的();
    // The fallback of -1 makes a missing key fail, since no row expects a negative volume.
    EXPECT_NEAR(json::to_real(json::find(设(档), c.总线名), -1), c.值 / 100, 1e-9);
  }
  // The service must end on the last value set for each row: 70 for music, 100 for effects.
  auto* 乐 = dynamic_cast<背景音乐*>(tree->service(背景音乐::名));
  ASSERT_TRUE(乐);
  EXPECT_NEAR(乐->音效音量(), 1.0, 1e-9);
  EXPECT_NEAR(乐->音量(), 0.7, 1e-9);
  EXPECT_TRUE(乐->在放()) << "the music loops on the music bus";
}

TEST_F(设置测试, SavedVolumesLoadWithTheLoadingsCoercions) {
  // A value that is not a number gives the default, 0.7 or 1.0, and that includes true and the
  // text "0.5". Numbers are clamped to the range 0 to 1, so 3.5 becomes 1 and -2 becomes 0.
  struct 例 {
    const char* 设置;
    double 音乐, 音效;
  } 例们[] = {
      {R"({"音乐": null, "音效": "x"})", 0.7, 1.0},
      {R"({"音乐": 3.5, "音效": -2})", 1.0, 0.0},
      {R"({"音乐": 0.25, "音效": "0.5"})", 0.25, 1.0},
      {R"({"音乐": true, "音效": 0})", 0.7, 0.0},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.设置);
    // A new tree for each row, because the music service stays with its tree and would keep the
    // volumes of the row before.
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    写存档(std::string(R"({"层数": 3, "设置": )") + c.设置 + "}");
    // The music service reads the file itself, as the start screen starts it.
    背景音乐* 乐 = 背景音乐::开(*tree);
    ASSERT_TRUE(乐);
    EXPECT_NEAR(乐->音量(), c.音乐, 1e-9);
    EXPECT_NEAR(乐->音效音量(), c.音效, 1e-9);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->_状态.设置._音乐音量, c.音乐, 1e-9);
    EXPECT_NEAR(s->_状态.设置._音效音量, c.音效, 1e-9);
    // The bus is muted at the same threshold at which the volume text turns to off.
    EXPECT_EQ(总线("音效")->is_muted(), c.音效 <= 0.001);
    tree.reset();
  }
}

TEST_F(设置测试, WithoutASaveTheMusicPlaysAtTheDefaultAndTheWarningNamesThePath) {
  背景音乐* 乐 = 背景音乐::开(*tree);
  ASSERT_TRUE(乐);
  EXPECT_EQ(背景音乐::开(*tree), 乐) << "one service for the whole run";
  EXPECT_NEAR(乐->音量(), 0.7, 1e-9);
  EXPECT_TRUE(乐->在放());
  EXPECT_TRUE(乐->循环着());
  EXPECT_TRUE(记过("没找到存档（" + 存档::存档路径() +
                   "），音乐按默认音量放；新档是正常的，路径写错就不正常"));
  // Screens come and go; the music stays.
  打开();
  // Replaces the main screen by an empty one; the service belongs to the tree and not to a screen,
  // so it has to survive.
  tree->change_scene(std::make_unique<eng::Control>());
  帧(2);
  EXPECT_EQ(tree->service(背景音乐::名), 乐);
  EXPECT_TRUE(乐->在放());
}

TEST_F(设置测试, TogglesChangeWhatTheyShowAndTheSave) {
  写存档(R"({"助手": 2, "助手名字": ["阿甲", "阿乙"], "科技": ["hire"]})");
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  // Collects the names the helpers show in the field, skipping empty ones, so hidden names give an
  // empty list.
  auto 名字们 = [&] {
    std::vector<std::string> 出;
    for (eng::Node* n : tree->group("助手"))
      if (auto* d = dynamic_cast<助手*>(n); d && !d->名字.empty()) 出.push_back(d->名字);
    return 出;
  };
  EXPECT_EQ(钮(界, "名字行/按钮")->text(), "显 示");
  钮(界, "名字行/按钮")->pressed.emit();
  EXPECT_EQ(钮(界, "名字行/按钮")->text(), "已隐藏");
  EXPECT_TRUE(名字们().empty());
  钮(界, "血条行/按钮")->pressed.emit();
  钮(界, "樱桃行/按钮")->pressed.emit();
  EXPECT_EQ(钮(界, "樱桃行/按钮")->text(), "自 动");
  eng::Json 档 = 存下的();
  EXPECT_EQ(设(档)["恐龙名字"], false);
  EXPECT_EQ(设(档)["血条"], false);
  EXPECT_EQ(设(档)["自动喂樱桃"], true);
  EXPECT_FALSE(s->_状态.矿场._显示血条);
  // The switch must reach stones already lying in the field, not just those that appear later.
  for (石头* 石 : 石头们(s)) EXPECT_FALSE(石->显血条) << 石->矿种名;

  钮(界, "名字行/按钮")->pressed.emit();
  // Hiding may clear only what the helpers display: after the second press the stored names are
  // still the two from the save.
  EXPECT_EQ(s->_状态.助手._助手名字, (std::vector<std::string>{"阿甲", "阿乙"}));

  // The flash is a developer command of its own, with its toast.
  EXPECT_EQ(钮(界, "闪白行/按钮")->text(), "关 闭");
  钮(界, "闪白行/按钮")->pressed.emit();
  EXPECT_EQ(钮(界, "闪白行/按钮")->text(), "开 启");
  EXPECT_TRUE(有字(s, "闪电闪光已开启"));
  // Stored at the top level of the save, unlike the three switches above, which lie under 设置.
  EXPECT_EQ(存下的()["闪电闪光"], true);
}

TEST_F(设置测试, TheTwentiethTitleTapAsksForThePassphraseWhichUnlocksForGood) {
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  EXPECT_FALSE(界->开发者区显示());
  // One tap short of the twenty, so the prompt must not be there yet.
  点标题(界, 19);
  EXPECT_FALSE(界->口令框());
  点标题(界, 1);
  eng::ConfirmationDialog* 框 = 界->口令框();
  ASSERT_TRUE(框);
  EXPECT_EQ(框->title(), "开发者口令");
  EXPECT_EQ(框->text(), "请输入口令");
  // The count starts over once the prompt opens, so the taps already made do not count towards
  // another one.
  EXPECT_EQ(界->标题点数(), 0);
  eng::LineEdit* 入 = 界->口令输入();
  ASSERT_TRUE(入);
  EXPECT_TRUE(入->secret) << "what is typed is never shown";

  const std::string 错的 = "这不是口令这不是口令";
  入->set_text(错的);
  eng::InputEvent 回车;
  回车.type = eng::InputType::key;
  回车.key = eng::Key::enter;
  回车.pressed = true;
  tree->push_input(回车);
  帧();
  EXPECT_EQ(界->口令框(), 框) << "a wrong one keeps the prompt";
  EXPECT_EQ(框->text(), "口令不对，再试一次");
  EXPECT_TRUE(入->text().empty());
  // Exactly one line: an Enter handled by both the input line and the dialog would check the text
  // twice.
  EXPECT_EQ(std::count(日志.begin(), 日志.end(), "[设置] 口令不对"), 1) << "one check per Enter";
  EXPECT_FALSE(界->开发者区显示());

  // The text typed next is accepted only in a build whose passphrase was never configured; with a
  // passphrase of its own the test stops here.
  ASSERT_TRUE(eng::settings::developer_passphrase_is_placeholder());
  // Spaces before and a line break after are trimmed before the comparison, as happens easily with
  // pasted text.
  入->set_text("  开发者口令还没有配置\n");
  框->confirm();
  帧();
  EXPECT_FALSE(界->口令框());
  EXPECT_TRUE(界->开发者区显示());
  EXPECT_TRUE(记过("[设置] 开发者区已解锁"));
  std::string 标记;
  ASSERT_TRUE(eng::files::read_all(标记路径(), 标记));
  // Written without a line break; reading it back is what unlocks the section on later starts.
  EXPECT_EQ(标记, "1");
  // Neither the wrong nor the accepted passphrase may appear in any log line.
  for (const std::string& 行 : 日志) {
    EXPECT_EQ(行.find(错的), std::string::npos) << 行;
    EXPECT_EQ(行.find("开发者口令还没有配置"), std::string::npos) << 行;
  }
}

TEST_F(设置测试, TheMarkerFileShowsTheDeveloperSectionAtOnce) {
  struct 例 {
    const char* 内容;
    bool 显示;
  } 例们[] = {{"1\n", true}, {"1", true}, {"0", false}, {"", false}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.内容);
    // The marker is looked at when the screen is built, so each row needs a new tree and a new
    // main screen.
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    写标记(c.内容);
    游戏主界面* s = nullptr;
    设置界面* 界 = 开设置(s);
    ASSERT_TRUE(界);
    EXPECT_EQ(界->开发者区显示(), c.显示);
    // Even an unlocked section starts folded; the fold button is emitted directly, so it can be
    // tried in the locked rows too.
    EXPECT_FALSE(界->开发者区展开());
    钮(界, "开发者/顶/折钮")->pressed.emit();
    EXPECT_TRUE(界->开发者区展开());
    EXPECT_EQ(钮(界, "开发者/顶/折钮")->text(), "收 起 ▲");
    tree.reset();
  }
}

TEST_F(设置测试, TheNumberBoxesSendTheirCommandsInTheCommandsRanges) {
  写标记("1");
  写存档(R"({"金币": 5000, "层数": 4})");
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  eng::SpinBox* 币 = 框(界, "金币行");
  ASSERT_TRUE(币);
  EXPECT_EQ(币->value(), 5000);
  EXPECT_EQ(框(界, "层数行")->value(), 4);
  EXPECT_GE(币->max_value, 1e15) << "the coin box reaches as far as the command";
  EXPECT_EQ(框(界, "矿石行")->max_value, 30);
  const int64_t 旧上次 = s->_状态.金币._上次金币;
  // One step of the coin box is 1000, so 5000 becomes 6000.
  币->increment(1);
  EXPECT_EQ(s->_状态.金币._金币, 6000);
  EXPECT_EQ(s->_状态.金币._上次金币, 旧上次 + 1000) << "not counted as income";
  EXPECT_EQ(json::to_integer(json::find(存下的(), "金币")), 6000);
  框(界, "矿石行")->set_value(30);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 30);
}

TEST_F(设置测试, EveryDeveloperCommandDoesWhatItSaysAndSaves) {
  写存档(R"({"金币": 100, "科技": ["hire"], "已发现": ["石头", "恐龙蛋"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->设置);
  设置系统& 设置 = *s->设置;
  // Calls the command as the screen's signal would, then runs a frame so that toasts and nodes it
  // causes are there to be checked.
  auto 跑 = [&](const char* 代号, int64_t 值, const std::string& 文 = "") {
    设置._跑开发者指令(代号, 值, 文);
    帧();
  };

  // Negative amounts are held at zero and not subtracted.
  跑("金币", -5);
  EXPECT_EQ(s->_状态.金币._金币, 0);
  跑("金币", 777777);
  EXPECT_EQ(s->_状态.金币._金币, 777777);
  // The label shortens and rounds: 777777 reads 778K.
  EXPECT_EQ(s->get<eng::Label>("金币数值")->text(), "778K");

  // Floors are held between 1 and 100, so 250 ends at 100 and 0 at 1.
  跑("层数", 250);
  EXPECT_EQ(s->_状态.楼层._层数, 100);
  跑("层数", 0);
  EXPECT_EQ(s->_状态.楼层._层数, 1);
  跑("矿石等级", 99);
  EXPECT_EQ(s->_状态.矿石._矿石等级, 30);

  跑("助手数", 50);
  EXPECT_EQ(s->_状态.助手._助手数, 4) << "three, and one more for the egg";
  EXPECT_EQ(s->_状态.助手._助手名字.size(), 4u);
  EXPECT_EQ(static_cast<int>(tree->group("助手").size()), 4);
  // Lowering the number must also shorten the list of names, or the save would hold names without
  // a helper.
  跑("助手数", 1);
  EXPECT_EQ(s->_状态.助手._助手名字.size(), 1u);

  跑("解锁科技", 0);
  // Unlocking covers finished technologies only: talents and nodes not marked done are passed
  // over, and talents get their own command below.
  for (const 科技表::节点& n : 科技表::表)
    if (!n.talent && n.done) {
      EXPECT_TRUE(s->_状态.科技.已有.contains(n.id)) << n.id;
    }
  跑("练满天赋", 0);
  for (const 科技表::节点& n : 科技表::表)
    if (n.talent) {
      EXPECT_EQ(s->_状态.科技.天赋[std::string(n.id)], 科技表::天赋上限) << n.id;
    }
  跑("拿齐宝藏", 0);
  for (const auto& 行 : 特殊宝藏表::表) EXPECT_TRUE(s->_状态.图鉴._图鉴已见.contains(行.名字));

  跑("加道具", 3, "普通炸弹");
  EXPECT_EQ(s->道具->数("普通炸弹"), 3);
  EXPECT_TRUE(有字(s, "普通炸弹 ×3"));
  // A stack of items stops at 999, however much is asked for.
  跑("加道具", 5000, "樱桃");
  EXPECT_EQ(s->道具->数("樱桃"), 999);
  // The save lists this one as discovered, so the command only says that it is owned already.
  跑("加道具", 1, "恐龙蛋");
  EXPECT_TRUE(有字(s, "已经有「恐龙蛋」了 · 加成早就生效着"));
  // Treasures still to be revealed go into the mystery items, and an
  // interactive one goes in again even when it was discovered.
  const std::string 交互(交互宝藏表::表[0].名字), 见过的(交互宝藏表::表[1].名字);
  跑("加道具", 2, 交互);
  EXPECT_EQ(s->神秘->_数神秘(交互), 2);
  EXPECT_TRUE(有字(s, "「" + 交互 + "」×2 已放进仓库 · 点它一下揭晓"));
  s->_状态.图鉴._图鉴已见.insert(见过的);
  跑("加道具", 1, 见过的);
  EXPECT_EQ(s->神秘->_数神秘(见过的), 1);
  跑("解密冷却", 0);
  EXPECT_TRUE(s->_状态.神秘._解密冷却关);
  EXPECT_TRUE(有字(s, "解密冷却已关闭"));
  EXPECT_EQ(存下的()["解密冷却关"], true);
  // An unknown name must end in a log line and change nothing else.
  跑("加道具", 1, "不存在的东西");
  EXPECT_TRUE(记过("开发者指令要的东西不认识：不存在的东西"));

  // The same command is run twice: without a store plugin it only shows a toast, and with the
  // double registered it reports once with a step of 1.
  跑("成就", 0, "depth_25");
  EXPECT_TRUE(有字(s, "Ozvik模块没起来（安卓版才有）"));
  auto 商店 = std::make_shared<eng::plugins::FakeStoreFeatures>();
  eng::plugins::Registry::instance().set_store_features(商店);
  跑("成就", 0, "depth_25");
  ASSERT_EQ(商店->reported.size(), 1u);
  EXPECT_EQ(商店->reported[0], (std::pair<std::string, int>{"depth_25", 1}));
  EXPECT_TRUE(有字(s, "已报成就：depth_25"));

  跑("什么指令", 1);
  EXPECT_TRUE(记过("没听过的开发者指令：什么指令"));

  // Checks the file after all commands. The coins are still 777777, so unlocking, filling talents
  // and adding items cost nothing.
  const eng::Json 档 = 存下的();
  EXPECT_EQ(json::to_integer(json::find(档, "金币")), 777777);
  EXPECT_EQ(json::to_integer(json::find(档, "层数")), 1);
  EXPECT_EQ(json::to_integer(json::find(档, "助手")), 1);
  EXPECT_EQ(json::find(档, "道具")->value("普通炸弹", 0), 3);
}

TEST_F(设置测试, TheAchievementAndRatingTestsUseTheStoreAndLeaveTheRatingStateAlone) {
  写标记("1");
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界 && s->手机);
  std::vector<std::string> 开过;
  // Replaces the opening of links by a recorder that answers yes at once. It writes to 开过 by
  // reference, so the list has to live as long as the phone can open links.
  s->手机->设商店({"", "12345", "", ""}, [&](const std::string& 链, 商店链接::答复 答) {
    开过.push_back(链);
    答(true);
  });
  auto 商店 = std::make_shared<eng::plugins::FakeStoreFeatures>();
  eng::plugins::Registry::instance().set_store_features(商店);
  const std::string 发 = "开发者/开发内容/";
  auto* 选 = 界->get<eng::OptionButton>("面板/滚动/内容/" + 发 + "成就行/选谁");
  ASSERT_TRUE(选);
  EXPECT_EQ(选->selected(), 0);
  // The entries count from zero: the third one is depth_75.
  选->select(2);
  钮(界, 发 + "成就行/解锁")->pressed.emit();
  帧();
  ASSERT_EQ(商店->reported.size(), 1u);
  EXPECT_EQ(商店->reported[0].first, "depth_75");
  EXPECT_TRUE(有字(s, "已报成就：depth_75"));

  钮(界, 发 + "评价行/弹一个")->pressed.emit();
  帧();
  评价界面* 窗 = nullptr;
  // The rating window is added as a child of the settings screen, so it is searched for there.
  for (eng::Node* c : 界->children())
    if (auto* w = dynamic_cast<评价界面*>(c)) 窗 = w;
  ASSERT_TRUE(窗);
  窗->去评价.emit();
  帧(2);
  EXPECT_TRUE(记过("[评价测试] 点了「去评价」→ 打开Ozvik游戏页"));
  ASSERT_EQ(开过.size(), 1u);
  EXPECT_NE(开过[0].find("12345"), std::string::npos) << 开过[0];
  // A test popup must not touch the saved rating state, or the real question might never be asked.
  EXPECT_EQ(s->_状态.手机._评价状态, "");
}

TEST_F(设置测试, TwoResetPressesWithinThreeSecondsResetAndGoToTheStartScreen) {
  写标记("1");
  // One gap on each side of the three seconds in which the first press stays armed.
  struct 例 {
    double 隔;
    bool 重置;
  } 例们[] = {{3.1, false}, {2.9, true}};
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.隔);
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    写存档(R"({"金币": 4321, "层数": 9})");
    游戏主界面* s = nullptr;
    设置界面* 界 = 开设置(s);
    ASSERT_TRUE(界);
    eng::Button* 重置 = 钮(界, "开发者/开发内容/危险行/重置钮");
    钮(界, "开发者/顶/折钮")->pressed.emit();
    重置->pressed.emit();
    EXPECT_EQ(重置->text(), "再按一次确定！");
    秒(c.隔);
    // After 3.1 seconds this counts as a first press again; after 2.9 it confirms and the save is
    // deleted.
    重置->pressed.emit();
    帧(2);
    if (c.重置) {
      EXPECT_FALSE(eng::files::exists(存档::存档路径()));
      EXPECT_TRUE(dynamic_cast<开始界面*>(tree->current_scene()));
    } else {
      EXPECT_TRUE(界->重置待确认()) << "armed again, not sent";
      EXPECT_EQ(重置->text(), "再按一次确定！");
      EXPECT_TRUE(eng::files::exists(存档::存档路径()));
      EXPECT_EQ(tree->current_scene(), s);
    }
    tree.reset();
  }
}

TEST_F(设置测试, AResetThatCannotDeleteTheFileSaysSoAndStaysInTheGame) {
  // A non-empty folder where the file should be cannot be removed.
  ASSERT_TRUE(eng::files::make_dirs(存档::存档路径() + "/里面"));
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->设置);
  s->设置->_跑开发者指令("重置存档", 0);
  // Two frames, because the change to the start screen is not complete the moment the button is
  // pressed.
  帧(2);
  EXPECT_TRUE(有字(s, "存档删不掉，没有重置"));
  EXPECT_EQ(tree->current_scene(), s);
  // The player stays in the running game, so a reset that failed must not leave it marked as no
  // longer saving.
  EXPECT_FALSE(s->_存档已停);
}

TEST_F(设置测试, AnExportedCodeImportedInAFreshFolderGivesTheSameGame) {
  写存档(R"({"金币": 123456, "层数": 37, "科技": ["hire", "alien"], "科技树": true,
      "已发现": ["石头", "金矿", "恐龙蛋"], "设置": {"音乐": 0.3}})");
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  钮(界, "存档行/导出钮")->pressed.emit();
  帧();
  EXPECT_TRUE(有字(s, "存档码已复制到剪贴板"));
  const std::string 码 = 剪贴板.held;
  ASSERT_TRUE(码.starts_with(存档::导出前缀));
  // The code has to stay on one line to survive being pasted into chats and notes.
  EXPECT_EQ(码.find('\n'), std::string::npos);
  const eng::Json 原 = 存下的();

  // Another device: a fresh folder and a new game.
  tree.reset();
  // Waits for the save being written in the background; a write that ended later could bring the
  // file back into the deleted folder.
  存档::等写完();
  std::filesystem::remove_all(数据目录);
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  界 = 开设置(s);
  ASSERT_TRUE(界);
  // Gives the second device a save of its own, different from the code, so that the backup can be
  // told from the import.
  s->金币->_设金币(50);
  帧();
  // Reads the raw text before the import, because the backup must match it byte for byte.
  const std::string 旧 = [&] {
    存档::等写完();
    std::string b;
    eng::files::read_all(存档::存档路径(), b);
    return b;
  }();
  // A line break picked up while copying must not spoil the code.
  剪贴板.held = 码 + "\n";
  钮(界, "存档行/导入钮")->pressed.emit();
  帧();
  eng::ConfirmationDialog* 问 = 界->问框();
  ASSERT_TRUE(问);
  // The question shows what the code holds and not the current game: 123456 coins read as 123K.
  EXPECT_NE(问->text().find("第 37 层 · 123K 金币"), std::string::npos) << 问->text();
  问->confirm();
  帧(2);
  EXPECT_TRUE(dynamic_cast<开始界面*>(tree->current_scene()));
  存档::等写完();
  std::string 备份;
  // The former save is kept beside the new one under its own suffix, so an import by mistake can
  // be undone.
  ASSERT_TRUE(eng::files::read_all(存档::存档路径() + std::string(存档::导入前后缀), 备份));
  EXPECT_EQ(备份, 旧);

  const eng::Json 入 = 存档::读(存档::存档路径()).对象;
  for (const char* 键 : {"金币", "层数", "科技", "已发现", "科技树"})
    EXPECT_EQ(入[键], 原[键]) << 键;
  EXPECT_NEAR(设(入)["音乐"].get<double>(), 0.3, 1e-9);

  // The next screen loads it as the game.
  tree.reset();
  // The start screen's tree is gone, and its last write has to be finished before the next screen
  // reads the file.
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  s = 打开();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->_状态.楼层._层数, 37);
  EXPECT_EQ(s->_状态.金币._金币, 123456);
}

TEST_F(设置测试, ACodeThatDoesNotOpenIsRefusedAndTheSaveIsUntouched) {
  写存档(R"({"金币": 42, "层数": 5})");
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  钮(界, "存档行/导出钮")->pressed.emit();
  帧();
  std::string 改一个 = 剪贴板.held;
  // Forty characters past the prefix lies inside the packed data, so the prefix stays valid and
  // only the content is damaged.
  const size_t 处 = 存档::导出前缀.size() + 40;
  // Swaps in another valid base64 letter, so the code still decodes and has to be refused by a
  // later check.
  改一个[处] = 改一个[处] == 'A' ? 'B' : 'A';
  // The right prefix and proper JSON, but only base64 encoded: a code written by hand this way
  // must be refused.
  std::string 明文码 =
      std::string(存档::导出前缀) + eng::base64::encode(R"({"金币": 9, "层数": 99})");
  const eng::Json 前 = 存下的();
  struct 例 {
    std::string 文字;
    const char* 提示;
  } 例们[] = {
      {改一个, "剪贴板里不是能用的存档码"},
      {"随便一段话", "剪贴板里不是能用的存档码"},
      {std::string(存档::导出前缀) + "@@@", "剪贴板里不是能用的存档码"},
      {明文码, "剪贴板里不是能用的存档码"},
      {"  \n", "剪贴板是空的，先在另一台设备上导出"},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.文字);
    剪贴板.held = c.文字;
    钮(界, "存档行/导入钮")->pressed.emit();
    帧();
    EXPECT_FALSE(界->问框());
    EXPECT_TRUE(有字(s, c.提示));
  }
  // From here on the clipboard fails for reading and writing alike, and each gets its own message.
  剪贴板.fails = true;
  钮(界, "存档行/导入钮")->pressed.emit();
  帧();
  EXPECT_TRUE(有字(s, "剪贴板读不出来"));
  钮(界, "存档行/导出钮")->pressed.emit();
  帧();
  EXPECT_TRUE(有字(s, "剪贴板用不了，存档码没复制上"));
  EXPECT_EQ(tree->current_scene(), s);
  EXPECT_FALSE(eng::files::exists(存档::存档路径() + std::string(存档::导入前后缀)));
  eng::Json 后 = 存下的();
  // The time of the last save changes with every write, so it is taken out of both sides before
  // comparing.
  后.erase("最后时间");
  eng::Json 前后 = 前;
  前后.erase("最后时间");
  EXPECT_EQ(后, 前后);
}

// The browser's clipboard answers some frames later and may refuse a read:
// nothing is told before the answer, a second press meanwhile is not a second
// request, a refusal is told as one, and an answer that finds the screen
// closed or the main screen gone does nothing.
TEST_F(设置测试, AClipboardThatAnswersLaterIsWaitedFor) {
  写存档(R"({"金币": 42, "层数": 5})");
  剪贴板.answers_later = true;
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  // Three frames pass after each press, enough for a toast that came too early to be seen.
  auto 按 = [&](const char* 钮名) {
    钮(界, std::string("存档行/") + 钮名)->pressed.emit();
    帧(3);
  };

  按("导出钮");
  按("导出钮");
  按("导入钮");
  // Three presses, one request: while an export is waiting, neither a second export nor an import
  // may start another.
  EXPECT_EQ(剪贴板.waiting(), 1u);
  EXPECT_FALSE(有字(s, "存档码已复制到剪贴板"));
  // Returns how many waiting requests it answered.
  EXPECT_EQ(剪贴板.answer(), 1);
  帧();
  EXPECT_TRUE(有字(s, "存档码已复制到剪贴板"));
  ASSERT_TRUE(剪贴板.held.starts_with(存档::导出前缀));

  按("导入钮");
  EXPECT_FALSE(界->问框());
  剪贴板.answer();
  帧();
  ASSERT_TRUE(界->问框());
  EXPECT_NE(界->问框()->text().find("第 5 层 · 42 金币"), std::string::npos);
  // Cancelled so that no dialog is left open, because the checks below take any dialog for a new
  // one.
  界->问框()->cancel();
  帧();

  剪贴板.refuses = true;
  按("导入钮");
  剪贴板.answer();
  帧();
  EXPECT_TRUE(有字(s, "没有读剪贴板的权限，允许后再点导入"));
  EXPECT_FALSE(界->问框());
  按("导出钮");
  剪贴板.answer();
  帧();
  EXPECT_TRUE(有字(s, "剪贴板用不了，存档码没复制上"));
  剪贴板.refuses = false;

  // The request is under way when the screen closes, so its answer must not open a dialog over the
  // game.
  按("导入钮");
  界->关闭();
  秒(0.5);
  剪贴板.answer();
  帧();
  EXPECT_FALSE(界->问框());

  按("导入钮");
  // The main screen is replaced while the answer is still due, and the frames after it let the old
  // one be freed.
  tree->change_scene(std::make_unique<eng::Node>());
  帧(2);
  剪贴板.answer();
  帧(2);  // the answer finds nobody (the sanitizer build sees a freed one)
  EXPECT_EQ(剪贴板.waiting(), 0u);
}

TEST_F(设置测试, TheDoneButtonAndTheBackdropClose) {
  游戏主界面* s = nullptr;
  设置界面* 界 = 开设置(s);
  ASSERT_TRUE(界);
  EXPECT_TRUE(界->开着());
  EXPECT_NEAR(界->面板()->scale().x, 1.0, 1e-3);
  界->get<eng::Button>("面板/完成钮")->pressed.emit();
  秒(0.3);
  EXPECT_FALSE(界->visible());
  // The phone opens the same settings screen, so the pointer got at the start is still the right
  // one.
  s->手机->_打开设置();  // the phone's settings app
  秒(0.5);
  EXPECT_TRUE(界->visible());
  点({20, 20});  // the backdrop, outside the panel
  秒(0.3);
  EXPECT_FALSE(界->visible());
  // The back key closes it.
  s->_打开设置();
  秒(0.5);
  eng::InputEvent 返回;
  返回.type = eng::InputType::key;
  返回.key = eng::Key::escape;
  返回.pressed = true;
  tree->push_input(返回);
  // The release is sent as well, so the key does not stay held down for later frames.
  返回.pressed = false;
  tree->push_input(返回);
  秒(0.3);
  EXPECT_FALSE(界->visible());
}

// The ad test talks to the service straight, so no feature's marker is set.
class 设置广告测试 : public 广告测试 {};

TEST_F(设置广告测试, TheAdTestAsksForAVideoAndItsStatusFollowsTheService) {
  std::filesystem::create_directories(数据目录);
  // The marker has to be there before the main screen is built, or the ad row would stay in a
  // locked section.
  ASSERT_TRUE(eng::files::write_all((数据目录 / 设置界面::解锁存档).string(), "1"));
  游戏主界面* s = 开屏();
  ASSERT_TRUE(s && s->设置 && s->设置->界面());
  设置界面* 界 = s->设置->界面();
  s->_打开设置();
  秒(0.5);
  const std::string 行 = "面板/滚动/内容/开发者/开发内容/广告行/";
  auto* 状态 = 界->get<eng::Label>(行 + "状态");
  EXPECT_EQ(状态->text(), "就绪");
  界->get<eng::Button>(行 + "看一个")->pressed.emit();
  // Checked before any frame runs: the status changes with the press itself, while the reward
  // arrives in the frames after it.
  EXPECT_EQ(状态->text(), "正在要广告…");
  ASSERT_EQ(插件->shows.size(), 1u);
  EXPECT_EQ(插件->shows[0].reward_name, "测试奖励");
  EXPECT_EQ(插件->shows[0].amount, 100);
  帧(3);
  EXPECT_EQ(状态->text(), "奖励到账");
  EXPECT_EQ(s->_状态.广告._广告在等, "");
  EXPECT_EQ(s->_状态.广告._翻倍到, 0) << "no feature was paid";
}

}  // namespace
