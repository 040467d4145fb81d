// A headless tree holding the real main-screen layout, for scene tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/ui/ui.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/游戏.h"
#include "engine/core/timer.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/楼层系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/矿石系统.h"
#include "游戏代码/子系统/连击系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

class 主界面测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    存档::等写完();  // a save still queued by an earlier screen lands before the folder is reset
    eng::clock::use_virtual(true);
    // Every save the screen writes from kept sections is checked against
    // the one written afresh.
    游戏主界面::_核对存档 = true;
    eng::rng().seed_with(7);
    eng::set_data_root(KD_SOURCE_DIR);
    // The screen saves after every change: each start gets an empty data
    // directory, so no run loads another's save or touches the developer's.
    const auto* 测 = ::testing::UnitTest::GetInstance()->current_test_info();
    数据目录 =
        std::filesystem::temp_directory_path() /
        ("kd_data_" + std::to_string(::getpid()) + "_" + 测->test_suite_name() + "." + 测->name());
    std::error_code ec;
    std::filesystem::remove_all(数据目录, ec);
    eng::files::set_user_dir_override(数据目录.string());
    eng::register_ui_types();
    eng::register_audio_types();
    游戏::注册();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
  void TearDown() override {
    // A test's sink writes into its own locals, gone by now: what the
    // screens say as they leave goes to the terminal.
    eng::log::set_sink(nullptr);
    tree.reset();    // a screen leaving the tree writes a save still pending
    存档::等写完();  // the writer thread must not touch the folder removed below
    eng::files::set_user_dir_override("");
    std::error_code ec;
    std::filesystem::remove_all(数据目录, ec);
  }

  // Opens the main screen and runs its two-frame start-up.
  游戏主界面* 打开(std::function<void(游戏主界面*)> 进场前 = {}) {
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    auto* s = dynamic_cast<游戏主界面*>(n.get());
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    if (进场前) 进场前(s);
    tree->change_scene(std::move(n));
    帧(3);
    return s;
  }
  // Opens the screen, then the drawer, and lets the spring settle.
  游戏主界面* 打开抽屉(std::function<void(游戏主界面*)> 进场前 = {}) {
    游戏主界面* s = 打开(std::move(进场前));
    if (!s) return nullptr;
    秒(1.0);
    s->抽屉->toggle_menu();
    秒(2.0);
    return s;
  }
  // A toast or label with this text is on the effects layer.
  static bool 有字(游戏主界面* s, const std::string& 文字) {
    for (eng::Node* c : s->_特效层->children())
      if (auto* l = dynamic_cast<eng::Label*>(c); l && l->text() == 文字) return true;
    return false;
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  void 秒(double s) { tree->advance(s); }
  void 点(eng::Vec2 p) {
    tree->push_touch(eng::InputType::touch_press, p);
    tree->push_touch(eng::InputType::touch_release, p);
    帧();
  }
  // The save as the screen wrote it by the end of this frame.
  eng::Json 存下的() {
    帧();
    存档::等写完();
    return 存档::读(存档::存档路径()).对象;
  }
  // A plain (legacy) save for the next screen to load.
  void 写存档(const std::string& 明文) {
    存档::等写完();  // a screen closed just before may still be writing its save over this one
    std::filesystem::create_directories(数据目录);
    ASSERT_TRUE(eng::files::write_all(存档::存档路径(), 明文));
  }
  static std::vector<石头*> 石头们(游戏主界面* s) { return s->矿场->_活石头(); }

  std::unique_ptr<eng::SceneTree> tree;
  std::filesystem::path 数据目录;
};
