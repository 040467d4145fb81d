// The naming dialog on a headless tree: the length limit counted in code
// points (Chinese arrives as committed text), confirming with the button or
// Enter, blanks, Escape taken from everything behind it, the backdrop that
// stops taps, a confirm repeated during the fade, and the removal after it.
// One render on the GPU canvas over the real main screen, to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui.h"
#include "tests/sdl/gl_fixture.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/游戏.h"
#include "游戏代码/主界面/游戏主界面.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

using eng::InputEvent;
using eng::InputType;
using eng::Key;
using eng::Vec2;

namespace {

// Sees every key that reaches the global hooks behind the dialog.
class 听键 : public eng::Node {
 public:
  听键() { set_process_input(true); }
  bool input(const InputEvent& e) override {
    if (e.type == InputType::key) 见到.push_back(e.key);
    return false;
  }
  std::vector<Key> 见到;
};

// A stand-in for the main screen: a key hook and a button drawn before the
// effects layer the dialog goes on.
class 取名框测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::clock::use_virtual(true);
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    auto 屏 = std::make_unique<eng::Control>();
    屏->set_rect({{0, 0}, {720, 1280}});
    听 = 屏->add(std::make_unique<听键>());
    auto 钮 = std::make_unique<eng::Button>("底下的钮");
    钮->set_rect({20, 20, 200, 80});
    底钮 = 屏->add(std::move(钮));
    底钮->pressed.connect([this] { ++底钮按下; });
    层 = 屏->add(std::make_unique<eng::Node>());
    tree->change_scene(std::move(屏));
    帧();
  }

  取名框* 开(const std::string& 默认名 = "恐龙3") {
    auto* d = 层->add(std::make_unique<取名框>());
    d->已命名.connect([this, d](const std::string& 名) {
      名字.push_back(名);
      发出时在关.push_back(d->在关());
    });
    d->已取消.connect([this] { ++取消次数; });
    d->打开(默认名);
    框 = d->weak<取名框>();
    秒(0.3);  // past the entrance
    return d;
  }

  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  void 秒(double s) { tree->advance(s); }
  void 点(Vec2 p) {
    tree->push_touch(InputType::touch_press, p);
    tree->push_touch(InputType::touch_release, p);
    帧();
  }
  void 点(eng::Control* c) { 点(c->global_rect().center()); }
  void 键(Key k) {
    InputEvent e;
    e.type = InputType::key;
    e.key = k;
    e.pressed = true;
    tree->push_input(e);
    e.pressed = false;
    tree->push_input(e);
    帧();
  }
  // What an input method delivers: the composition, then the commit.
  void 拼(const std::string& s) {
    InputEvent e;
    e.type = InputType::text_editing;
    e.text = s;
    tree->push_input(e);
    帧();
  }
  void 打(const std::string& s) {
    InputEvent e;
    e.type = InputType::text;
    e.text = s;
    tree->push_input(e);
    帧();
  }

  std::unique_ptr<eng::SceneTree> tree;
  听键* 听 = nullptr;
  eng::Button* 底钮 = nullptr;
  eng::Node* 层 = nullptr;
  eng::Weak<取名框> 框;
  int 底钮按下 = 0, 取消次数 = 0;
  std::vector<std::string> 名字;
  std::vector<bool> 发出时在关;
};

TEST_F(取名框测试, 打开时铺满屏幕面板居中默认名全选并有焦点) {
  取名框* d = 开("恐龙3");
  EXPECT_EQ(d->rect(), (eng::Rect2{{0, 0}, {720, 1280}}));
  EXPECT_EQ(d->面板()->global_rect(), (eng::Rect2{{80, 494}, {取名框::框宽, 取名框::框高}}));
  EXPECT_FLOAT_EQ(d->modulate().a, 1);
  EXPECT_EQ(d->面板()->scale(), (Vec2{1, 1}));
  eng::LineEdit* 入 = d->输入框();
  EXPECT_EQ(入->text(), "恐龙3");
  EXPECT_EQ(入->selected_text(), "恐龙3");
  EXPECT_TRUE(入->has_focus());
  // The first commit replaces the offered name.
  打("阿");
  EXPECT_EQ(入->text(), "阿");
  // A window resized while it waits: still covering, still centred.
  tree->set_screen_size({1000, 800});
  EXPECT_EQ(d->rect(), (eng::Rect2{{0, 0}, {1000, 800}}));
  EXPECT_EQ(d->面板()->position(), (Vec2{220, 254}));
}

namespace {
// Our font has no emoji; the estimate used in tests draws everything.
struct 无表情字体 : eng::FontMetrics {
  eng::Vec2 measure_line(std::string_view s, int size) override {
    return {static_cast<float>(s.size() * size) / 3, static_cast<float>(size)};
  }
  float line_height(int size) override { return static_cast<float>(size) * 1.4f; }
  float ascent(int size) override { return static_cast<float>(size); }
  bool can_draw(char32_t cp) override { return cp < 0x1F000; }
};
}  // namespace

TEST_F(取名框测试, 画不出来的字进不了名字并说一声) {
  eng::set_font_metrics(std::make_unique<无表情字体>());
  取名框* d = 开("恐龙3");
  eng::LineEdit* 入 = d->输入框();
  // An emoji alone leaves the offered name as it was.
  打("\U0001F436");
  EXPECT_EQ(入->text(), "恐龙3");
  EXPECT_EQ(d->提示()->text(), 取名框::去掉提示);
  打("小\U0001F436黑");
  EXPECT_EQ(入->text(), "小黑");
  EXPECT_EQ(d->提示()->text(), 取名框::去掉提示);
  // The next clean commit brings the usual hint back.
  打("白");
  EXPECT_EQ(入->text(), "小黑白");
  EXPECT_EQ(d->提示()->text(), 取名框::平常提示);
  键(Key::enter);
  EXPECT_EQ(名字, std::vector<std::string>{"小黑白"});
  eng::set_font_metrics(nullptr);
}

// What is typed (each string one commit), what the input then holds, and the
// name Enter confirms.
TEST_F(取名框测试, 最多八个字回车确认空白用默认名) {
  struct 例 {
    std::vector<std::string> 提交;
    std::string 输入中, 名;
  };
  const 例 例们[] = {
      {{}, "恐龙3", "恐龙3"},
      {{"小绿"}, "小绿", "小绿"},
      {{"一二三四五六七八九"}, "一二三四五六七八", "一二三四五六七八"},
      {{"一二三四五六七八", "九"}, "一二三四五六七八", "一二三四五六七八"},
      {{"abc", "defgh", "i", "j"}, "abcdefgh", "abcdefgh"},
      {{"小恐龙", "Rex", "呀!", "?"}, "小恐龙Rex呀!", "小恐龙Rex呀!"},
      {{"   "}, "   ", "恐龙3"},
      {{"\xE3\x80\x80\xE3\x80\x80"}, "\xE3\x80\x80\xE3\x80\x80", "恐龙3"},  // 2 ideographic spaces
      {{" 阿呆 "}, " 阿呆 ", "阿呆"},
      {{"\xE3\x80\x80大 壮\t"}, "\xE3\x80\x80大 壮\t", "大 壮"},
      // A plate shows no control characters, even pasted inside the name.
      {{"阿\x01呆\n\xC2\x85"}, "阿\x01呆\n\xC2\x85", "阿呆"},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.输入中);
    SetUp();
    名字.clear();
    取名框* d = 开("恐龙3");
    for (const std::string& s : c.提交) 打(s);
    EXPECT_EQ(d->输入框()->text(), c.输入中);
    EXPECT_LE(d->输入框()->length(), size_t{取名框::名字上限});
    键(Key::enter);
    ASSERT_EQ(名字.size(), 1u);
    EXPECT_EQ(名字[0], c.名);
    EXPECT_EQ(取消次数, 0);
  }
}

TEST_F(取名框测试, Esc取消且后面谁也收不到) {
  取名框* d = 开();
  // While composing, Escape drops the composition and leaves the dialog up.
  拼("xiao");
  键(Key::escape);
  EXPECT_FALSE(d->在关());
  EXPECT_EQ(取消次数, 0);
  打("小");
  键(Key::escape);
  EXPECT_TRUE(d->在关());
  EXPECT_EQ(取消次数, 1);
  // Fading: still taken, and no second cancel.
  键(Key::escape);
  EXPECT_EQ(取消次数, 1);
  EXPECT_TRUE(名字.empty());
  EXPECT_TRUE(听->见到.empty());
  秒(0.3);
  ASSERT_FALSE(框);
  // The hook behind does hear Escape once the dialog is gone.
  键(Key::escape);
  EXPECT_EQ(听->见到.size(), 2u);
}

// The backdrop and the panel take taps but not the keyboard: typing and
// Enter still go to the input, which keeps its selection.
TEST_F(取名框测试, 点遮罩和面板不抢走输入框的键盘) {
  取名框* d = 开();
  点(Vec2{700, 1260});
  点(d->面板()->global_rect().pos + Vec2{12, 12});
  EXPECT_TRUE(d->输入框()->has_focus());
  打("小红");
  键(Key::enter);
  EXPECT_EQ(名字, std::vector<std::string>{"小红"});
}

TEST_F(取名框测试, 点遮罩碰不到下面的控件) {
  开();
  点(底钮);
  点(Vec2{700, 1260});
  EXPECT_EQ(底钮按下, 0);
  EXPECT_TRUE(框);
  EXPECT_FALSE(框->在关());  // the backdrop neither cancels nor confirms
  EXPECT_EQ(取消次数, 0);
  EXPECT_TRUE(名字.empty());
  点(框->取消钮());
  点(底钮);  // during the fade, still in the way
  EXPECT_EQ(底钮按下, 0);
  秒(0.3);
  ASSERT_FALSE(框);
  点(底钮);
  EXPECT_EQ(底钮按下, 1);
}

// Every way of answering twice, the second during the fade: one answer only,
// given after closing has begun, and the dialog gone once the fade is over.
TEST_F(取名框测试, 关闭中再确认不会命名两次淡出后移除) {
  enum 动作 { 钮确定, 钮取消, 回车, 点输入再回车 };
  struct 例 {
    const char* 名;
    std::vector<动作> 动作们;
    int 命名, 取消;
  };
  const 例 例们[] = {
      {"确定两次", {钮确定, 钮确定}, 1, 0},
      {"确定再回车", {钮确定, 点输入再回车}, 1, 0},
      {"回车两次", {回车, 回车}, 1, 0},
      {"回车再点输入回车", {回车, 点输入再回车}, 1, 0},
      {"回车再确定", {回车, 钮确定}, 1, 0},
      {"确定再取消", {钮确定, 钮取消}, 1, 0},
      {"取消再确定", {钮取消, 钮确定, 点输入再回车}, 0, 1},
  };
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    SetUp();
    名字.clear();
    发出时在关.clear();
    取消次数 = 0;
    取名框* d = 开();
    for (动作 a : c.动作们) {
      if (!框) break;
      switch (a) {
        case 钮确定:
          点(d->确定钮());
          break;
        case 钮取消:
          点(d->取消钮());
          break;
        case 回车:
          键(Key::enter);
          break;
        case 点输入再回车:
          点(d->输入框());
          键(Key::enter);
          break;
      }
    }
    EXPECT_EQ(static_cast<int>(名字.size()), c.命名);
    EXPECT_EQ(取消次数, c.取消);
    for (bool 在关 : 发出时在关) EXPECT_TRUE(在关);
    ASSERT_TRUE(框) << "removed before its fade";
    EXPECT_TRUE(框->在关());
    EXPECT_LT(框->modulate().a, 1);
    秒(取名框::淡出时长 + 0.05);
    EXPECT_FALSE(框);
    EXPECT_EQ(tree->focused_control(), nullptr);
  }
}

TEST_F(取名框测试, 不在树里关闭什么也不做) {
  取名框 d;
  d.打开("恐龙1");
  d.关闭();
  EXPECT_FALSE(d.在关());
  EXPECT_EQ(d.输入框()->text(), "恐龙1");
}

// The dialog over the real main screen, drawn by the GPU canvas.
// KD_WRITE_DOCS=1 writes docs/naming-dialog.png.
// The main screen saves as it starts: into a folder of its own.
class 取名框画面 : public eng::testing::GlCanvasTest {
 protected:
  void SetUp() override {
    GlCanvasTest::SetUp();
    if (IsSkipped()) return;
    存档::等写完();
    eng::clock::use_virtual(true);
    eng::rng().seed_with(7);
    eng::set_data_root(KD_SOURCE_DIR);
    数据目录 = std::filesystem::temp_directory_path() /
               ("kd_data_" + std::to_string(::getpid()) + "_取名框画面");
    std::filesystem::remove_all(数据目录, ec);
    eng::files::set_user_dir_override(数据目录.string());
    eng::register_ui_types();
    eng::register_audio_types();
    游戏::注册();
  }
  void TearDown() override {
    if (!数据目录.empty()) {
      存档::等写完();
      eng::files::set_user_dir_override("");
      std::filesystem::remove_all(数据目录, ec);
    }
    GlCanvasTest::TearDown();
  }
  std::filesystem::path 数据目录;
  std::error_code ec;
};

TEST_F(取名框画面, 主界面上的取名框) {
  namespace fs = std::filesystem;
  {
    eng::SceneTree tree;
    tree.set_screen_size({720, 1280});
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    auto* s = dynamic_cast<游戏主界面*>(n.get());
    ASSERT_TRUE(s);
    tree.change_scene(std::move(n));
    tree.advance(1.5);
    ASSERT_TRUE(s->_特效层);
    auto* d = s->_特效层->add(std::make_unique<取名框>());
    d->打开("恐龙1");
    tree.advance(0.4);

    d->hide();
    eng::Image 无框 = render(720, 1280, [&](eng::Canvas& c) { tree.render(c); });
    d->show();
    eng::Image img = render(720, 1280, [&](eng::Canvas& c) { tree.render(c); });
    ASSERT_FALSE(img.empty());
    const char* docs = std::getenv("KD_WRITE_DOCS");
    fs::path out = docs && std::string(docs) == "1"
                       ? fs::path(KD_SOURCE_DIR) / "docs" / "naming-dialog.png"
                       : fs::temp_directory_path() / "kd-naming-dialog.png";
    save(img, out.string());
    std::printf("naming dialog: %s\n", out.string().c_str());

    // Outside the panel the screen shows through the backdrop at 38 %.
    for (Vec2 q : {Vec2{30, 400}, Vec2{700, 900}, Vec2{360, 1150}}) {
      auto 前 = px(无框, static_cast<int>(q.x), static_cast<int>(q.y));
      auto 后 = px(img, static_cast<int>(q.x), static_cast<int>(q.y));
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(后[k], 前[k] * 0.38, 3);
    }
    // Inside the panel, away from text: its fill.
    auto p = px(img, 100, 494 + 250);
    EXPECT_NEAR(p[0], 0.13 * 255, 8);
    EXPECT_NEAR(p[1], 0.11 * 255, 8);
    EXPECT_NEAR(p[2], 0.16 * 255, 8);
    // The middle of the top border: gold, red well above blue.
    auto b = px(img, 360, 495);
    EXPECT_GT(b[0], 150);
    EXPECT_GT(b[0] - b[2], 60);
    // The input's frame, focused: gold too.
    auto f = px(img, 360, 494 + 80);
    EXPECT_GT(f[0] - f[2], 60);
  }
}

}  // namespace
