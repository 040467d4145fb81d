// The six untimed decryption games: their rules as tables over plain state,
// and each game on the stand-in window for what only a tree shows: one
// action per physical tap, the delayed outcomes (the dice's wobble, the
// tart's last wait, the pole's turn and walk) and that none of them acts
// once the game is gone or no longer playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/services/files.h"
#include "engine/ui/button.h"
#include "engine/core/texture.h"
#include "engine/sdl/fonts.h"
#include "tests/game/文档画布.h"
#include "tests/game/解密场地替身.h"
#include "游戏代码/规则/特殊宝藏表.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif
#include "游戏代码/解密/倒水.h"
#include "游戏代码/解密/切蛋挞.h"
#include "游戏代码/解密/掷骰.h"
#include "游戏代码/解密/校准.h"
#include "游戏代码/解密/梯子.h"
#include "游戏代码/解密/猜蘑菇.h"
#include "游戏代码/解密/解密窗.h"

using eng::InputType;
using eng::Vec2;

namespace {

// ---------------------------------------------------------------- rules

TEST(不限时小游戏规则, 掷骰三颗定输赢第四颗不算) {
  struct 例 {
    std::vector<int> 点;
    bool 赢;
    std::string 面, 输因;
  } 表[] = {
      {{5, 5, 4}, true, "5 + 5 + 4 = 14", ""},
      {{6, 6, 4}, true, "6 + 6 + 4 = 16", ""},
      {{6, 6, 5}, false, "6 + 6 + 5 = 17", "三颗一共 17 点，差 -2"},
      {{6, 6, 1}, false, "6 + 6 + 1 = 13", "三颗一共 13 点，差 2"},
      {{1, 1, 1}, false, "1 + 1 + 1 = 3", "三颗一共 3 点，差 12"},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.面);
    掷骰规则 r;
    EXPECT_EQ(r.面(), "—");
    EXPECT_EQ(r.倒计时文字(), "掷出 15 点 · 第 1 / 3 颗");
    for (int p : e.点) EXPECT_TRUE(r.掷(p));
    EXPECT_FALSE(r.掷(6));
    EXPECT_EQ(r.点.size(), 3u);
    EXPECT_EQ(r.赢(), e.赢);
    EXPECT_EQ(r.面(), e.面);
    if (!e.赢) {
      EXPECT_EQ(r.输因(), e.输因);
    }
    EXPECT_EQ(r.倒计时文字(), "掷出 15 点 · 第 3 / 3 颗");
  }
  掷骰规则 r;
  r.掷(3);
  r.掷(2);
  EXPECT_EQ(r.面(), "3 + 2");
  EXPECT_EQ(r.倒计时文字(), "掷出 15 点 · 第 3 / 3 颗");
}

TEST(不限时小游戏规则, 蘑菇只认第一次选) {
  using 果 = 蘑菇规则::结果;
  for (int 真 = 0; 真 < 3; ++真)
    for (int 选 = 0; 选 < 3; ++选) {
      蘑菇规则 r;
      r.真 = 真;
      EXPECT_EQ(r.选(选), 选 == 真 ? 果::对 : 果::错);
      EXPECT_EQ(r.选(真), 果::不算);
    }
}

TEST(不限时小游戏规则, 校准压在区边上算过区越收越窄) {
  using 果 = 校准规则::结果;
  const double 宽[] = {0.18, 0.11, 0.06};
  for (double 边 : {1.0, -1.0}) {
    校准规则 r;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(r.半宽, 宽[i]);
      校准规则 偏了 = r;
      EXPECT_EQ(偏了.按(0.5 + 边 * (宽[i] + 0.001)), 果::偏);
      EXPECT_EQ(r.按(0.5 + 边 * 宽[i]), i < 2 ? 果::过 : 果::成);
      EXPECT_EQ(r.过数, i + 1);
    }
    EXPECT_EQ(r.倒计时文字(), "完美校准 3 / 3 次");
  }
  // The cursor's own centre on the bar, as the press measures it.
  校准规则 r;
  r.光标 = 0.5;
  EXPECT_DOUBLE_EQ(r.中心(496), 0.5);
  r.光标 = 0;
  EXPECT_DOUBLE_EQ(r.中心(496), 5.0 / 496);
  // A sweep takes about 0.91 s and turns back at the ends.
  int 帧 = 0;
  while (r.向 == 1) {
    r.走(1.0 / 60);
    ++帧;
  }
  EXPECT_EQ(r.光标, 1);
  EXPECT_NEAR(帧 / 60.0, 0.91, 0.02);
  r.走(0.1);
  EXPECT_NEAR(r.光标, 0.89, 1e-9);
}

TEST(不限时小游戏规则, 倒水六次正好四升倒进满杯不变) {
  // Cups by index: 0 = 8 L, 1 = 5 L, 2 = 3 L.
  倒水规则 r;
  const std::pair<int, int> 解[] = {{0, 1}, {1, 2}, {2, 0}, {1, 2}, {0, 1}, {1, 2}};
  const int 倒量[] = {5, 3, 3, 2, 5, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(r.赢()) << "pour " << k;
    EXPECT_EQ(r.按(解[k].first).倒了, 0);
    EXPECT_EQ(r.倒计时文字(),
              "已选 " + std::to_string(倒水规则::容[解[k].first]) + " 升杯 · 再点另一只倒过去");
    const auto 一 = r.按(解[k].second);
    EXPECT_EQ(一.倒了, 倒量[k]);
    EXPECT_EQ(一.倒进, 解[k].second);
    EXPECT_EQ(r.选, -1);
  }
  EXPECT_TRUE(r.赢());
  EXPECT_EQ(r.水, (std::array<int, 3>{1, 4, 3}));
  EXPECT_EQ(r.倒计时文字(), "点一个杯子选中");

  // Into a full cup: nothing moves.
  倒水规则 满;
  满.按(1);
  const auto 一 = 满.按(0);
  EXPECT_EQ(一.倒了, 0);
  EXPECT_EQ(满.水, (std::array<int, 3>{8, 0, 0}));
  // The same cup twice only toggles the selection.
  满.按(2);
  EXPECT_EQ(满.选, 2);
  满.按(2);
  EXPECT_EQ(满.选, -1);
  EXPECT_EQ(满.水, (std::array<int, 3>{8, 0, 0}));
}

TEST(不限时小游戏规则, 蛋挞每刀量在剩下那块里留小的一侧) {
  using 种 = 蛋挞规则::一刀::种;
  struct 例 {
    double 位;
    double 剩, 起, 飞起, 飞宽;
  } 表[] = {
      {0.3, 0.3, 0.0, 0.3, 0.7},  // keeps 30 % on the left
      {0.5, 0.5, 0.0, 0.5, 0.5},  // the middle keeps the left
      {0.8, 0.2, 0.8, 0.0, 0.8},  // keeps the right
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.位);
    蛋挞规则 r;
    r.位 = e.位;
    const auto 一 = r.切();
    ASSERT_EQ(一.果, 种::切了);
    EXPECT_NEAR(r.剩, e.剩, 1e-9);
    EXPECT_NEAR(r.起, e.起, 1e-9);
    EXPECT_NEAR(一.飞起, e.飞起, 1e-9);
    EXPECT_NEAR(一.飞宽, e.飞宽, 1e-9);
    EXPECT_EQ(r.刀, 1);
  }

  // Measured within what is left: after keeping the left 30 %, the line at
  // 0.09 is 30 % into it.
  蛋挞规则 r;
  r.位 = 0.3;
  r.切();
  EXPECT_EQ(r.切().果, 种::不算);  // the cut is still being shown
  r.走(1);
  EXPECT_EQ(r.位, 0.3);  // and the line waits for it
  r.动画中 = false;
  r.位 = 0.09;
  EXPECT_EQ(r.切().果, 种::切了);
  EXPECT_NEAR(r.剩, 0.09, 1e-9);
  r.动画中 = false;
  r.位 = 0.5;  // over the bare plate
  EXPECT_EQ(r.切().果, 种::盘上);
  EXPECT_EQ(r.刀, 2);

  // Four cuts and no more; a cut on the piece's very edge leaves nothing.
  蛋挞规则 边;
  for (int i = 0; i < 4; ++i) {
    边.位 = 0;
    EXPECT_EQ(边.切().果, 种::切了);
    边.动画中 = false;
  }
  EXPECT_LE(边.剩, 0);
  EXPECT_TRUE(边.切完());
  EXPECT_EQ(边.切().果, 种::不算);
  EXPECT_EQ(边.倒计时文字(), "第 4 / 4 刀 · 这一侧 0%");
  蛋挞规则 文;
  文.位 = 0.379;
  EXPECT_EQ(文.倒计时文字(), "第 1 / 4 刀 · 这一侧 37%");
}

TEST(不限时小游戏规则, 梯子搭上远台才算过) {
  struct 例 {
    double 长;
    bool 搭上;
    std::string 输因;
  } 表[] = {
      {210, true, ""},
      {245, true, ""},
      {280, true, ""},
      {200, false, "短了 10 · 杆子没搭上，踩空掉下去了"},
      {209.5, false, "短了 0 · 杆子没搭上，踩空掉下去了"},
      {291.9, false, "长了 11 · 走到杆头踩空掉下去了"},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.长);
    梯子规则 r;
    r.远x = 300;
    r.长 = e.长;
    EXPECT_TRUE(r.停());
    EXPECT_FALSE(r.停());
    EXPECT_EQ(r.搭上(), e.搭上);
    if (!e.搭上) {
      EXPECT_EQ(r.输因(), e.输因);
    }
  }
  // Never stopped, the pole passes 380 px about 2.8 s after the start.
  梯子规则 r;
  int 帧 = 0;
  while (r.走(1.0 / 60) == 梯子规则::长果::长着) ++帧;
  EXPECT_NEAR((帧 + 1) / 60.0, 2.82, 0.02);
  EXPECT_EQ(r.倒计时文字(), "杆长 380");
  // A stopped pole grows no more.
  梯子规则 停;
  停.停();
  EXPECT_EQ(停.走(5), 梯子规则::长果::长着);
  EXPECT_EQ(停.长, 0);
}

// ---------------------------------------------------------------- scenes

void 帧(解密场地替身& 场, int n = 1) {
  for (int i = 0; i < n; ++i) 场.帧(eng::SceneTree::kFrameSeconds);
}
void 秒(解密场地替身& 场, double s) { 帧(场, static_cast<int>(s * 60 + 0.5)); }
// One physical tap as a phone sends it: the touch and its emulated mouse copy.
void 点(解密场地替身& 场, const std::string& 名) {
  auto* c = eng::as_control(场.区().find_child(名));
  ASSERT_NE(c, nullptr) << 名;
  const Vec2 p = c->global_rect().center();
  场.树->push_touch(InputType::touch_press, p);
  场.树->push_touch(InputType::touch_release, p);
  帧(场);
}
int 结局数(const 解密场地替身& 场) { return 场.成功次数 + static_cast<int>(场.失败原因.size()); }
// Closing the window mid-game takes the play area and the game with it;
// otherwise the window has ended the game some other way.
void 走开(解密场地替身& 场, bool 关窗) {
  if (关窗) {
    for (size_t i = 0; i < 场.区().child_count(); ++i) 场.区().child(i)->queue_free();
    场.游戏 = nullptr;
  } else {
    场.失败("放弃");
  }
}

TEST(不限时小游戏, 掷骰一下一颗第三颗晃完才揭晓) {
  解密场地替身 场;
  auto& g = 场.开(std::make_unique<掷骰>(场));
  for (int i = 1; i <= 3; ++i) {
    点(场, "骰子");
    EXPECT_EQ(g.规则().点.size(), static_cast<size_t>(i));
  }
  EXPECT_EQ(结局数(场), 0);  // the last die is still wobbling
  秒(场, 0.25);
  ASSERT_EQ(结局数(场), 1);
  EXPECT_EQ(场.成功次数 == 1, g.规则().赢());
  if (!g.规则().赢()) {
    EXPECT_EQ(场.失败原因[0], g.规则().输因());
  }
  点(场, "骰子");
  EXPECT_EQ(g.规则().点.size(), 3u);
  秒(场, 0.5);
  EXPECT_EQ(结局数(场), 1);
}

TEST(不限时小游戏, 蘑菇一下定局再点不算) {
  for (bool 选真 : {false, true}) {
    解密场地替身 场({496, 384}, 选真 ? 11 : 7);
    auto& g = 场.开(std::make_unique<猜蘑菇>(场));
    const int 选 = 选真 ? g.规则().真 : (g.规则().真 + 1) % 3;
    点(场, "蘑菇" + std::to_string(选));
    if (选真) {
      EXPECT_EQ(场.成功次数, 1);
    } else {
      EXPECT_EQ(场.失败原因, (std::vector<std::string>{"选错了 · 恐龙要累一分钟"}));
    }
    点(场, "蘑菇" + std::to_string(g.规则().真));
    EXPECT_EQ(结局数(场), 1);
  }
}

TEST(不限时小游戏, 校准按在中间三次过偏了就输) {
  解密场地替身 场;
  auto& g = 场.开(std::make_unique<校准>(场));
  for (int i = 0; i < 3; ++i) {
    g.改规则().光标 = 0.5;
    g.改规则().向 = 0;  // held still in the middle
    点(场, "钮");
    EXPECT_EQ(g.规则().过数, i + 1);
  }
  EXPECT_EQ(场.成功次数, 1);

  // The finger's touch stops the cursor, not its lifting a moment later.
  解密场地替身 按住;
  auto& g3 = 按住.开(std::make_unique<校准>(按住));
  g3.改规则().光标 = 0.5;
  auto* 钮 = eng::as_control(按住.区().find_child("钮"));
  按住.树->push_touch(InputType::touch_press, 钮->global_rect().center());
  帧(按住, 1);
  帧(按住, 20);  // the cursor has swept out of the zone by now
  按住.树->push_touch(InputType::touch_release, 钮->global_rect().center());
  帧(按住, 1);
  EXPECT_EQ(g3.规则().过数, 1);
  EXPECT_TRUE(按住.失败原因.empty());

  解密场地替身 偏;
  auto& g2 = 偏.开(std::make_unique<校准>(偏));
  帧(偏, 6);  // the cursor starts at the far left
  点(偏, "钮");
  EXPECT_EQ(偏.失败原因, (std::vector<std::string>{"校准偏了"}));
  EXPECT_EQ(g2.规则().过数, 0);
}

TEST(不限时小游戏, 倒水一下一按第六次赢满杯不飘字) {
  解密场地替身 场;
  auto& g = 场.开(std::make_unique<倒水>(场));
  EXPECT_EQ(场.说明, "目标：让其中一杯正好剩 4 升");
  点(场, "杯5");
  EXPECT_EQ(g.规则().选, 1);  // its emulated copy did not deselect it again
  点(场, "杯8");              // into the full cup: nothing moves, nothing floats
  EXPECT_TRUE(场.飘字.empty());
  const char* 解[] = {"杯8", "杯5", "杯5", "杯3", "杯3", "杯8",
                      "杯5", "杯3", "杯8", "杯5", "杯5", "杯3"};
  for (const char* 杯 : 解) {
    EXPECT_EQ(场.成功次数, 0) << 杯;
    点(场, 杯);
  }
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(场.飘字, (std::vector<std::string>{"+5", "+3", "+3", "+2", "+5", "+1"}));
}

TEST(不限时小游戏, 蛋挞四刀后等一会儿才定局刀落盘上当场输) {
  解密场地替身 场;
  auto& g = 场.开(std::make_unique<切蛋挞>(场));
  for (int i = 0; i < 4; ++i) {
    g.改规则().位 = g.规则().起 + g.规则().剩 * 0.4;
    点(场, "钮");
    EXPECT_EQ(g.规则().刀, i + 1);
    点(场, "钮");  // the cut is still being shown
    EXPECT_EQ(g.规则().刀, i + 1);
    秒(场, 0.5);
  }
  EXPECT_EQ(结局数(场), 0);
  秒(场, 0.5);  // 0.95 s after the fourth cut
  EXPECT_EQ(场.成功次数, 1);
  EXPECT_EQ(场.区().find_child("飞片"), nullptr);  // every piece flew off and went

  解密场地替身 盘;
  auto& g2 = 盘.开(std::make_unique<切蛋挞>(盘));
  g2.改规则().位 = 0.2;
  点(盘, "钮");
  秒(盘, 0.5);
  g2.改规则().位 = 0.9;
  点(盘, "钮");
  EXPECT_EQ(盘.失败原因, (std::vector<std::string>{"这一刀切在盘子上了 · 等红线走到蛋挞上再切"}));
}

TEST(不限时小游戏, 梯子转平走过去或掉下去不按就长过头) {
  struct 例 {
    double 按时;  // seconds of growth before the press
    bool 赢;
  } 表[] = {{245.0 / 135, true}, {1.0, false}};
  for (const auto& e : 表) {
    SCOPED_TRACE(e.按时);
    解密场地替身 场;
    auto& g = 场.开(std::make_unique<梯子>(场));
    g.摆远台(300);
    秒(场, e.按时);
    点(场, "钮");
    const double 长 = g.规则().长;
    秒(场, 0.8);  // the turn (0.42 s) and most of the walk
    EXPECT_EQ(结局数(场), 0);
    EXPECT_EQ(g.规则().长, 长);
    秒(场, 1);
    ASSERT_EQ(结局数(场), 1);
    if (e.赢) {
      EXPECT_EQ(场.成功次数, 1);
    } else {
      EXPECT_EQ(场.失败原因[0], g.规则().输因());
      EXPECT_EQ(场.失败原因[0].rfind("短了 ", 0), 0u);
    }
  }
  解密场地替身 场;
  场.开(std::make_unique<梯子>(场));
  秒(场, 2.78);
  EXPECT_EQ(结局数(场), 0);
  秒(场, 0.1);
  EXPECT_EQ(场.失败原因, (std::vector<std::string>{"杆子太长 · 撑到天上去了"}));
}

// The dice's wobble, the tart's last wait and the pole's walk, cut short by
// closing the window or by the window's own ending.
TEST(不限时小游戏, 后手在游戏没了或不在进行时都不动) {
  for (bool 关窗 : {true, false}) {
    SCOPED_TRACE(关窗);
    {
      解密场地替身 场;
      auto& g = 场.开(std::make_unique<掷骰>(场));
      for (int i = 0; i < 3; ++i) 点(场, "骰子");
      ASSERT_EQ(g.规则().点.size(), 3u);
      走开(场, 关窗);
      秒(场, 1);
      EXPECT_EQ(场.成功次数, 0);
      EXPECT_EQ(场.失败原因.size(), 关窗 ? 0u : 1u);
    }
    {
      解密场地替身 场;
      auto& g = 场.开(std::make_unique<切蛋挞>(场));
      for (int i = 0; i < 4; ++i) {
        g.改规则().位 = g.规则().起 + g.规则().剩 * 0.4;
        点(场, "钮");
        秒(场, 0.5);
      }
      ASSERT_EQ(g.规则().刀, 4);
      走开(场, 关窗);
      秒(场, 2);
      EXPECT_EQ(场.成功次数, 0);
      EXPECT_EQ(场.失败原因.size(), 关窗 ? 0u : 1u);
    }
    for (double 走时 : {0.2, 0.6}) {  // turning, then walking
      解密场地替身 场;
      auto& g = 场.开(std::make_unique<梯子>(场));
      g.摆远台(300);
      点(场, "钮");
      ASSERT_TRUE(g.规则().停了);
      秒(场, 走时);
      走开(场, 关窗);
      秒(场, 2);
      EXPECT_EQ(场.成功次数, 0);
      EXPECT_EQ(场.失败原因.size(), 关窗 ? 0u : 1u);
    }
  }
}

TEST(不限时小游戏, 小一号的场地里整台缩小仍点得到) {
  解密场地替身 场({300, 200});
  auto& g = 场.开(std::make_unique<倒水>(场));
  auto* 台 = eng::as_control(场.区().find_child("台"));
  ASSERT_NE(台, nullptr);
  const eng::Rect2 区 = 场.区().global_rect(), 占 = 台->global_rect();
  EXPECT_GE(占.pos.x, 区.pos.x - 0.5f);
  EXPECT_LE(占.end().x, 区.end().x + 0.5f);
  EXPECT_LE(占.end().y, 区.end().y + 0.5f);
  点(场, "杯3");
  EXPECT_EQ(g.规则().选, 2);
}

}  // namespace

// In the real window, by the treasure's name: the table plays the right game,
// and giving up while a delayed step is pending reports nothing.
class 不限时小游戏在窗里 : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::clock::use_virtual(true);
    eng::set_data_root(KD_SOURCE_DIR);
    eng::register_ui_types();
    eng::rng().seed_with(7);
    树.set_screen_size({720, 1280});
    树.change_scene(std::make_unique<eng::Control>());
  }
  void 秒(double s) {
    for (int i = static_cast<int>(s * 60 + 0.5); i > 0; --i)
      树.frame(eng::SceneTree::kFrameSeconds);
  }
  void 点(eng::Control* c) {
    ASSERT_NE(c, nullptr);
    树.push_touch(InputType::touch_press, c->global_rect().center());
    树.push_touch(InputType::touch_release, c->global_rect().center());
    秒(1.0 / 60);
  }
  解密窗* 开(const char* 宝) {
    auto* w = 树.current_scene()->add(std::make_unique<解密窗>());
    w->完成.connect(w, [this](bool 赢) { 结果.push_back(赢); });
    w->打开(宝, *特殊宝藏表::_找特殊宝藏(宝));
    秒(0.5);
    点(w->钮(0));
    return w;
  }
  bool 窗在() const { return !树.current_scene()->children().empty(); }

  eng::SceneTree 树;
  std::vector<bool> 结果;
};

TEST_F(不限时小游戏在窗里, 每件宝藏玩自己的游戏) {
  struct 例 {
    const char* 宝;
    std::function<bool(小游戏*)> 是;
    std::string 倒计时;
  } 表[] = {
      {"筛子", [](小游戏* g) { return dynamic_cast<掷骰*>(g) != nullptr; },
       "掷出 15 点 · 第 1 / 3 颗"},
      {"谜之蘑菇", [](小游戏* g) { return dynamic_cast<猜蘑菇*>(g) != nullptr; }, "只有一朵是真的"},
      {"庄园密码机", [](小游戏* g) { return dynamic_cast<校准*>(g) != nullptr; },
       "完美校准 0 / 3 次"},
      {"燃油桶", [](小游戏* g) { return dynamic_cast<倒水*>(g) != nullptr; }, "点一个杯子选中"},
      {"长长长蛋挞", [](小游戏* g) { return dynamic_cast<切蛋挞*>(g) != nullptr; },
       "第 1 / 4 刀 · 这一侧 50%"},
      {"梯子", [](小游戏* g) { return dynamic_cast<梯子*>(g) != nullptr; }, "杆长 2"},
  };
  for (const auto& e : 表) {
    SCOPED_TRACE(e.宝);
    解密窗* w = 开(e.宝);
    ASSERT_TRUE(w->进行中());
    EXPECT_TRUE(e.是(w->游戏()));
    EXPECT_EQ(w->倒计时()->text(), e.倒计时);
    EXPECT_EQ(w->说明()->visible(), std::string(e.宝) == "燃油桶");
    w->关闭();
    秒(1.0 / 60);
  }
  EXPECT_TRUE(结果.empty());
}

TEST_F(不限时小游戏在窗里, 放弃时还在等的一步不报结果) {
  for (const char* 宝 : {"梯子", "长长长蛋挞", "筛子"}) {
    SCOPED_TRACE(宝);
    解密窗* w = 开(宝);
    if (auto* g = dynamic_cast<梯子*>(w->游戏())) {
      g->摆远台(300);
      点(eng::as_control(w->区().find_child("钮")));  // the pole turns, then the walk
      秒(0.6);
    } else if (auto* t = dynamic_cast<切蛋挞*>(w->游戏())) {
      for (int i = 0; i < 4; ++i) {
        t->改规则().位 = t->规则().起 + t->规则().剩 * 0.4;
        点(eng::as_control(w->区().find_child("钮")));
        秒(0.5);
      }
    } else {
      for (int i = 0; i < 3; ++i) 点(eng::as_control(w->区().find_child("骰子")));
    }
    ASSERT_TRUE(w->进行中());
    点(w->钮(2));  // 放弃
    秒(3);
    EXPECT_FALSE(窗在());
    EXPECT_TRUE(结果.empty());
  }
}

// ---------------------------------------------------------------- picture

// The six games mid-play in the real window at 720 × 1280, side by side at
// half size, for docs/ (tools/docs-pictures).
TEST(不限时小游戏画面, DocsPictureOfTheSixGames) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  eng::clock::use_virtual(true);
  eng::set_data_root(KD_SOURCE_DIR);
  eng::register_ui_types();
  struct 一局 {
    const char* 宝;
    std::function<void(eng::SceneTree&, 解密窗&)> 玩;
  };
  auto 帧数 = [](eng::SceneTree& t, double 秒) {
    for (int i = static_cast<int>(秒 * 60 + 0.5); i > 0; --i)
      t.frame(eng::SceneTree::kFrameSeconds);
  };
  auto 按 = [&](eng::SceneTree& t, 解密窗& w, const char* 名) {
    auto* c = eng::as_control(w.区().find_child(名));
    ASSERT_NE(c, nullptr) << 名;
    t.push_touch(InputType::touch_press, c->global_rect().center());
    t.push_touch(InputType::touch_release, c->global_rect().center());
    帧数(t, 1.0 / 60);
  };
  const 一局 局[] = {
      {"筛子",
       [&](eng::SceneTree& t, 解密窗& w) {
         按(t, w, "骰子");
         帧数(t, 0.3);
         按(t, w, "骰子");
         帧数(t, 0.05);
       }},
      {"谜之蘑菇", [&](eng::SceneTree& t, 解密窗&) { 帧数(t, 0.2); }},
      {"庄园密码机",
       [&](eng::SceneTree& t, 解密窗& w) {
         dynamic_cast<校准*>(w.游戏())->改规则().光标 = 0.5;
         按(t, w, "钮");
         帧数(t, 0.4);
       }},
      {"燃油桶",
       [&](eng::SceneTree& t, 解密窗& w) {
         for (const char* 杯 : {"杯8", "杯5", "杯5", "杯3", "杯3"}) 按(t, w, 杯);
         帧数(t, 0.7);  // past the floating "+3" over the labels
       }},
      {"长长长蛋挞",
       [&](eng::SceneTree& t, 解密窗& w) {
         auto* g = dynamic_cast<切蛋挞*>(w.游戏());
         g->改规则().位 = 0.62;
         按(t, w, "钮");
         帧数(t, 0.6);
         g->改规则().位 = 0.75;
         按(t, w, "钮");
         帧数(t, 0.2);
       }},
      {"梯子",
       [&](eng::SceneTree& t, 解密窗& w) {
         dynamic_cast<梯子*>(w.游戏())->摆远台(330);
         帧数(t, 1.9);
         按(t, w, "钮");
         帧数(t, 0.7);
       }},
  };
  std::vector<eng::Image> 张;
  for (const auto& 一 : 局) {
    SCOPED_TRACE(一.宝);
    eng::rng().seed_with(7);
    eng::SceneTree t;
    t.set_screen_size({720, 1280});
    t.change_scene(std::make_unique<eng::Control>());
    auto* w = t.current_scene()->add(std::make_unique<解密窗>());
    w->打开(一.宝, *特殊宝藏表::_找特殊宝藏(一.宝));
    帧数(t, 0.5);
    t.push_touch(InputType::touch_press, w->钮(0)->global_rect().center());
    t.push_touch(InputType::touch_release, w->钮(0)->global_rect().center());
    帧数(t, 1.0 / 60);
    ASSERT_TRUE(w->进行中());
    一.玩(t, *w);
    ASSERT_TRUE(w->进行中());
    张.push_back(文档画布::画(t));
  }
  eng::set_font_metrics(nullptr);
  constexpr int 宽 = 360, 高 = 640;
  eng::Image 页;
  页.width = 宽 * 3;
  页.height = 高 * 2;
  页.pixels.assign(static_cast<size_t>(页.width) * 页.height * 4, 255);
  for (size_t k = 0; k < 张.size(); ++k) {
    ASSERT_FALSE(张[k].empty());
    const eng::Image 小 = eng::resize_image(张[k], 宽, 高);
    const int x0 = static_cast<int>(k % 3) * 宽, y0 = static_cast<int>(k / 3) * 高;
    for (int y = 0; y < 高; ++y)
      std::copy_n(&小.pixels[static_cast<size_t>(y) * 宽 * 4], 宽 * 4,
                  &页.pixels[(static_cast<size_t>(y0 + y) * 页.width + x0) * 4]);
  }
  文档画布::存(页, std::string(KD_SOURCE_DIR) + "/docs/untimed-games.png");
}
