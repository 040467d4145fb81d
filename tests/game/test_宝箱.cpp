// Chests and keys: the kind table and the drop and pity rules, and on the
// main screen the drops and pick-ups, the opening with its lock and timeline,
// the prize kept with the consumption, and the saved sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/json.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/宝箱系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/宝箱种类表.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/场上/木头宝箱.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/特殊宝藏表.h"

namespace {

using eng::Vec2;
using 宝箱种类表::保底;
using 宝箱种类表::情形;

// Rows are matched by position, and the tests below take 表[0] to 表[3] as wood, iron, gold and ice,
// so reordering the table changes what they check as well as failing here.
TEST(宝箱种类表, 各行照表) {
  struct 例 {
    std::string_view 箱, 钥匙;
    int 层;
    double 箱率, 钥率;
    std::string_view 宝贝;
    eng::Color 光;
    int 保底;
    bool 异化;
  };
  const 例 表例[] = {
      {"木头宝箱", "木头钥匙", 5, 0.03, 0.03, "恐龙蛋", {1.0f, 0.82f, 0.45f}, 5, false},
      {"铁质宝箱", "铁制钥匙", 20, 0.012, 0.012, "飞船碎片", {0.62f, 0.82f, 1.0f}, 0, false},
      {"黄金宝箱", "黄金钥匙", 5, 0.02, 0.02, "魔能香蕉", {1.0f, 0.85f, 0.35f}, 0, true},
      {"冰晶宝箱", "冰晶钥匙", 20, 0.012, 0.012, "星能苹果", {0.55f, 0.9f, 1.0f}, 0, false}};
  // ASSERT, not EXPECT: the loop indexes both tables by the same i, so a shorter 表 would be read
  // past its end.
  ASSERT_EQ(宝箱种类表::表.size(), std::size(表例));
  for (size_t i = 0; i < std::size(表例); ++i) {
    const auto& 行 = 宝箱种类表::表[i];
    const 例& e = 表例[i];
    EXPECT_EQ(行.名字, e.箱);
    EXPECT_EQ(行.钥匙, e.钥匙);
    EXPECT_EQ(行.层, e.层);
    EXPECT_DOUBLE_EQ(行.箱掉率, e.箱率);
    EXPECT_DOUBLE_EQ(行.钥匙掉率, e.钥率);
    EXPECT_EQ(行.宝贝, e.宝贝);
    EXPECT_EQ(行.光色, e.光);
    EXPECT_EQ(行.首次保底, e.保底);
    EXPECT_EQ(行.要异化, e.异化);
    // Chest and key are catalogue items with pictures; the prize a special treasure.
    EXPECT_TRUE(物品表::找(行.名字) && 物品表::找(行.钥匙)) << e.箱;
    EXPECT_TRUE(特殊宝藏表::_找特殊宝藏(行.宝贝)) << e.宝贝;
    // Comparing addresses shows that both lookups hand back the row of the table itself, from the
    // chest's name or from the key's.
    EXPECT_EQ(宝箱种类表::找(e.箱), &行);
    EXPECT_EQ(宝箱种类表::按钥匙找(e.钥匙), &行);
    EXPECT_EQ(宝箱种类表::配对钥匙名(e.箱), e.钥匙);
  }
  // The chest lookup doesn't accept a key's name, and a name that is no chest gets an empty key
  // name instead of a failure.
  EXPECT_EQ(宝箱种类表::找("木头钥匙"), nullptr);
  EXPECT_EQ(宝箱种类表::配对钥匙名("樱桃"), "");
}

// Chest and key are judged apart. An opened chest, a discovered prize, too low a floor or a
// missing mutation stops both, while a chest held or lying stops only the chest, and a key already
// dropped stops only the key.
TEST(宝箱种类表, 掉落条件按序) {
  const auto& 木 = 宝箱种类表::表[0];
  const auto& 金 = 宝箱种类表::表[2];
  // Members not named in these initialisers keep their defaults, so each row states just what
  // differs from a fresh life.
  const 情形 可{.层数 = 5};
  struct 例 {
    const char* 为何;
    const 宝箱种类表::宝箱种类& 种;
    情形 况;
    bool 箱, 钥匙;
  };
  const 例 表例[] = {
      {"floor 5, nothing yet", 木, 可, true, true},
      {"floor 4", 木, {.层数 = 4}, false, false},
      {"deep floor", 木, {.层数 = 100}, true, true},
      {"prize discovered (a later life)", 木, {.宝贝已发现 = true, .层数 = 9}, false, false},
      {"opened this life", 木, {.层数 = 9, .开过 = true}, false, false},
      {"one held: the key may still drop", 木, {.层数 = 9, .持有箱 = 1}, false, true},
      {"one lying: the key may still drop", 木, {.层数 = 9, .地上有 = true}, false, true},
      {"key dropped: the chest may still drop", 木, {.层数 = 9, .钥匙掉过 = true}, true, false},
      {"gold before mutation", 金, {.层数 = 100}, false, false},
      {"gold after mutation", 金, {.已异化 = true, .层数 = 5}, true, true},
      {"gold after mutation, floor 4", 金, {.已异化 = true, .层数 = 4}, false, false},
  };
  for (const 例& e : 表例) {
    EXPECT_EQ(宝箱种类表::箱能掉(e.种, e.况), e.箱) << e.为何;
    EXPECT_EQ(宝箱种类表::钥匙能掉(e.种, e.况), e.钥匙) << e.为何;
  }
}

// There are three outcomes because "none given" can still settle the matter: 定了不发 uses up the
// pity, while 不管 leaves the question as it was. The floor is a minimum, not an exact match, so a
// first look on floor 30 still gives a chest for a pity floor of 5.
TEST(宝箱种类表, 保底只在首次到五层时发) {
  const auto& 木 = 宝箱种类表::表[0];
  const auto& 铁 = 宝箱种类表::表[1];
  struct 例 {
    const char* 为何;
    const 宝箱种类表::宝箱种类& 种;
    情形 况;
    保底 结果;
  };
  const 例 表例[] = {
      {"floor 5, nothing yet", 木, {.层数 = 5}, 保底::发一只},
      {"floor 30 first", 木, {.层数 = 30}, 保底::发一只},
      {"floor 4", 木, {.层数 = 4}, 保底::不管},
      {"decided already", 木, {.层数 = 6, .保底定过 = true}, 保底::不管},
      {"prize discovered", 木, {.宝贝已发现 = true, .层数 = 5}, 保底::不管},
      {"held: decided, none given", 木, {.层数 = 5, .持有箱 = 1}, 保底::定了不发},
      {"lying: decided, none given", 木, {.层数 = 5, .地上有 = true}, 保底::定了不发},
      {"opened: decided, none given", 木, {.层数 = 5, .开过 = true}, 保底::定了不发},
      {"no pity floor", 铁, {.层数 = 50}, 保底::不管},
  };
  for (const 例& e : 表例) EXPECT_EQ(宝箱种类表::算保底(e.种, e.况), e.结果) << e.为何;
}

// Loading filters each set against its own column of the table. Of the five entries under 开过 only
// 木头宝箱 survives: one is false, one is a key's name, one is unknown, and 1 is a number rather than
// true.
TEST(宝箱种类表, 读档只留表里的真值) {
  eng::Json j = eng::Json::parse(R"({
    "开过": {"木头宝箱": true, "铁质宝箱": false, "木头钥匙": true, "假箱": true, "冰晶宝箱": 1},
    "钥匙掉过": {"铁制钥匙": true, "铁质宝箱": true},
    "发过": [ "木头宝箱" ]})");
  宝箱状态 读 = 宝箱系统::_读宝箱状态(&j);
  EXPECT_EQ(读._宝箱开过, (std::set<std::string, std::less<>>{"木头宝箱"}));
  EXPECT_EQ(读._钥匙掉过, (std::set<std::string, std::less<>>{"铁制钥匙"}));
  EXPECT_TRUE(读._宝箱发过.empty()) << "not an object";
  // A section that is a plain string instead of an object also loads as an empty state, without an
  // error.
  eng::Json 文字("宝箱");
  EXPECT_TRUE(宝箱系统::_读宝箱状态(&文字)._宝箱开过.empty());
}

// Shared helpers for the main-screen tests. They look through the live scene nodes instead of
// keeping lists of their own, so a result holds just for the frame in which it is asked.
class 宝箱测试 : public 主界面测试 {
 protected:
  // Only the floor number is written; no floor is entered, so the pity rule doesn't run until a
  // test calls _进入新层 itself. The result may be null, which the tests assert on first.
  游戏主界面* 开到(int 层) {
    游戏主界面* s = 打开();
    if (s) s->_状态.楼层._层数 = 层;
    return s;
  }
  static 仓库界面& 仓(游戏主界面* s) { return *s->仓库->部件.界面; }
  // A chest already queued for deletion is still a child of the field until it is freed, so it is
  // left out of the count.
  static int 场上宝箱(游戏主界面* s) {
    int n = 0;
    for (eng::Node* c : s->杂物->部件.矿场->children())
      if (auto* 箱 = dynamic_cast<木头宝箱*>(c); 箱 && !箱->is_queued_for_deletion()) ++n;
    return n;
  }
  static 木头宝箱* 场上第一只(游戏主界面* s) {
    for (eng::Node* c : s->杂物->部件.矿场->children())
      if (auto* 箱 = dynamic_cast<木头宝箱*>(c); 箱 && !箱->is_queued_for_deletion()) return 箱;
    return nullptr;
  }
  // Looks only at labels directly under the effects layer and compares the start of the text, so
  // whatever follows the prize's name in the hint doesn't matter.
  static bool 有前缀字(游戏主界面* s, const std::string& 前缀) {
    for (eng::Node* c : s->_特效层->children())
      if (auto* l = dynamic_cast<eng::Label*>(c); l && l->text().starts_with(前缀)) return true;
    return false;
  }
  // Null when no show is in the tree, which is how the timeline test tells that it has gone.
  static 开箱展示* 展示(游戏主界面* s) {
    return dynamic_cast<开箱展示*>(s->_特效层->get_node("开箱展示"));
  }
  Vec2 场中(游戏主界面* s) {
    return s->杂物->部件.矿场->to_global(s->杂物->部件.矿场->size() * 0.5f);
  }
  // Puts the items straight into the bag, bypassing drops and pick-ups, so neither 钥匙掉过 nor the
  // pity record is touched by the drop path.
  static void 持有(游戏主界面* s, std::string_view 名, int64_t 个 = 1) { s->道具->_加道具(名, 个); }
};

TEST_F(宝箱测试, 碎石掉箱捡起进背包且不重复掉) {
  游戏主界面* s = 开到(5);
  ASSERT_TRUE(s && s->宝箱);
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 1.0;  // the bonus is added to the chance itself
  石头* 石 = 石头们(s).at(0);
  while (!石->已碎()) 石->敲一下(1000, true);
  EXPECT_EQ(场上宝箱(s), 1) << "the wooden chest drops; the gold one needs a mutation";
  // With the bonus at 1.0 the roll can't miss, so five tries without a second chest show that the
  // rule refuses it, not luck.
  for (int i = 0; i < 5; ++i) s->宝箱->_撒落宝箱(场中(s));
  EXPECT_EQ(场上宝箱(s), 1) << "one of a kind lies there already";
  // The two waits bracket the landing: at 1.3 s the shadow is still fainter than its full
  // strength, at 1.5 s it has reached it.
  秒(1.3);
  木头宝箱* 箱 = 场上第一只(s);
  ASSERT_TRUE(箱);
  EXPECT_LT(箱->影子()->modulate().a, 木头宝箱::影子浓度) << "the shadow comes after the squash";
  秒(0.2);
  ASSERT_TRUE(箱);
  EXPECT_EQ(箱->name(), "木头宝箱");
  EXPECT_NEAR(箱->影子()->modulate().a, 木头宝箱::影子浓度, 1e-3) << "landed";
  // The shadow sits under the picture as drawn.
  eng::Rect2 画 = 箱->图标()->drawn_rect();
  // The shadow is 0.94 of the drawn width, and its height is 0.3 of that: a picture drawn 100 wide
  // gets a shadow of 94 by 28.2.
  EXPECT_NEAR(箱->影子()->size().x, 画.size.x * 0.94f, 0.01);
  EXPECT_NEAR(箱->影子()->size().y, 画.size.x * 0.94f * 0.3f, 0.01);

  // The field clears for a new floor: the chest stays.
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 0;
  s->楼层->_进入新层();
  秒(1);
  // The same pointer, not just a chest of the same kind: the one lying there was kept, not
  // replaced.
  ASSERT_EQ(场上第一只(s), 箱);

  Vec2 心 = 箱->global_rect().center();
  tree->push_touch(eng::InputType::touch_press, 心);
  tree->push_touch(eng::InputType::touch_release, 心);
  帧();
  EXPECT_EQ(s->道具->数("木头宝箱"), 1) << "a touch and its emulated mouse: one chest";
  EXPECT_TRUE(有字(s, "木头宝箱 +1 · 在仓库里点一下打开"));
  EXPECT_TRUE(有字(s, "还需要一把「木头钥匙」"));
  // The chest stops counting as lying as soon as it is picked up; its node is only required to be
  // gone a second later.
  EXPECT_FALSE(s->宝箱->_地上还有宝箱());
  秒(1);
  EXPECT_EQ(场上宝箱(s), 0) << "flown off and gone";
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 1.0;
  for (int i = 0; i < 5; ++i) s->宝箱->_撒落宝箱(场中(s));
  EXPECT_EQ(场上宝箱(s), 0) << "one is held";
  EXPECT_EQ(存下的()["道具"]["木头宝箱"], 1);
}

TEST_F(宝箱测试, 钥匙一命一把发光可捡) {
  游戏主界面* s = 开到(5);
  ASSERT_TRUE(s);
  // On floor 5 without a mutation only the wooden key can drop. At 0.03 a try, 2000 misses in a
  // row have a chance of about 0.97^2000, or 3e-27, so the loop ends by finding one.
  for (int i = 0; i < 2000 && s->杂物->地上().empty(); ++i) s->宝箱->_撒落钥匙(场中(s));
  ASSERT_EQ(s->杂物->地上().size(), 1u);
  EXPECT_TRUE(s->_状态.宝箱._钥匙掉过.contains("木头钥匙"));
  // Without the once-a-life rule, 500 tries at 0.03 would all miss with a chance of only about
  // 2e-7.
  for (int i = 0; i < 500; ++i) s->宝箱->_撒落钥匙(场中(s));
  EXPECT_EQ(s->杂物->地上().size(), 1u) << "one key a life";
  杂物* 钥 = s->杂物->地上().front().get();
  ASSERT_TRUE(钥);
  EXPECT_EQ(钥->名字(), "木头钥匙");
  EXPECT_EQ(钥->颜色(), 宝箱种类表::表[0].光色);
  秒(1);
  点(钥->global_rect().center());
  EXPECT_EQ(s->道具->数("木头钥匙"), 1);
  EXPECT_TRUE(有字(s, "木头钥匙 +1 · 去仓库里开箱子"));
  EXPECT_EQ(s->杂物->数("木头钥匙"), 0) << "not junk";
  eng::Json 存 = 存下的();
  // The saved set is keyed by the key's name, not the chest's, which is also what loading accepts.
  EXPECT_EQ(存["宝箱"]["钥匙掉过"], eng::Json::parse(R"({"木头钥匙": true})"));
}

TEST_F(宝箱测试, 恐龙拾取先捡宝箱) {
  写存档(R"({"科技": ["hire", "dino_loot", "scrap"], "助手": 1, "层数": 5})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->助手);
  s->杂物->_抛出杂物({"烂木板", "游戏图片/杂物图片/烂木板.png"}, 场中(s));
  ASSERT_TRUE(s->宝藏->_抛出宝藏(宝藏表::表[0], 场中(s)));
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 1.0;
  s->宝箱->_撒落宝箱(场中(s));  // thrown after the junk and the treasure, taken before both
  ASSERT_EQ(场上宝箱(s), 1);
  // The treasure count is compared with this starting value, so the test doesn't depend on what
  // the save began with.
  const size_t 宝藏数 = s->_状态.宝藏._宝藏.size();
  // One run picks up one thing, so the three calls show the whole order: chest, treasure, junk.
  s->助手->_跑恐龙拾取();
  EXPECT_EQ(s->道具->数("木头宝箱"), 1);
  EXPECT_EQ(s->_状态.宝藏._宝藏.size(), 宝藏数);
  EXPECT_EQ(s->杂物->数("烂木板"), 0);
  s->助手->_跑恐龙拾取();
  EXPECT_EQ(s->_状态.宝藏._宝藏.size(), 宝藏数 + 1) << "then the treasure";
  EXPECT_EQ(s->杂物->数("烂木板"), 0);
  s->助手->_跑恐龙拾取();
  EXPECT_EQ(s->杂物->数("烂木板"), 1);
}

TEST_F(宝箱测试, 保底进五层发一只读档不发) {
  游戏主界面* s = 开到(4);
  ASSERT_TRUE(s);
  // Entering a floor judges the number already set, so this call is judged as floor 4, one short
  // of the pity floor.
  s->楼层->_进入新层();
  EXPECT_EQ(s->道具->数("木头宝箱"), 0) << "floor 4";
  s->_状态.楼层._层数 = 5;
  s->楼层->_进入新层();
  EXPECT_EQ(s->道具->数("木头宝箱"), 1);
  EXPECT_TRUE(有字(s, "获得「木头宝箱」×1"));
  EXPECT_TRUE(有字(s, "回仓库点它一下开箱 · 「木头钥匙」敲碎矿石时会掉"));
  s->_状态.楼层._层数 = 6;
  // The chest is taken away so that holding one can't be the reason for the next refusal; only the
  // recorded 发过 is left to stop it.
  s->道具->_取一个("木头宝箱");
  s->楼层->_进入新层();
  EXPECT_EQ(s->道具->数("木头宝箱"), 0) << "once a life";
  eng::Json 存 = 存下的();
  EXPECT_EQ(存["宝箱"]["发过"], eng::Json::parse(R"({"木头宝箱": true})"));

  // Loading a deep save with nothing decided hands nothing out.
  tree.reset();
  // The old tree's saves have to be finished before the new file is written, or a late write could
  // replace it.
  存档::等写完();
  写存档(R"({"层数": 12, "金币": 5})");
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  游戏主界面* t = 打开();
  ASSERT_TRUE(t);
  秒(1);
  EXPECT_EQ(t->道具->数("木头宝箱"), 0);
  // Loading doesn't record a decision either, so the pity stays open instead of being silently
  // used up.
  EXPECT_TRUE(t->_状态.宝箱._宝箱发过.empty());
}

TEST_F(宝箱测试, 开箱时间线与锁) {
  游戏主界面* s = 开到(5);
  ASSERT_TRUE(s);
  秒(1);
  持有(s, "木头宝箱");
  持有(s, "木头钥匙");
  s->仓库->_打开仓库();
  秒(1);
  ASSERT_TRUE(仓(s).开着());
  石头* 石 = 石头们(s).at(0);
  const int64_t 前血 = 石->剩余硬度;

  // The signal is what the warehouse sends for a use, and the checks below run without a frame in
  // between, so the settling must happen inside the handler.
  仓(s).请求使用.emit("木头宝箱");
  // At once: the warehouse closes, the lock holds, chest, key and prize are
  // settled and saved together.
  EXPECT_FALSE(仓(s).开着());
  EXPECT_TRUE(s->开箱锁->_开箱锁着());
  EXPECT_EQ(s->道具->数("木头宝箱"), 0);
  EXPECT_EQ(s->道具->数("木头钥匙"), 0);
  EXPECT_TRUE(s->_状态.图鉴._图鉴已见.contains("恐龙蛋"));
  eng::Json 存 = 存下的();
  EXPECT_FALSE(存["道具"].contains("木头宝箱"));
  EXPECT_FALSE(存["道具"].contains("木头钥匙"));
  EXPECT_EQ(存["宝箱"]["开过"], eng::Json::parse(R"({"木头宝箱": true})"));
  EXPECT_NE(std::find(存["已发现"].begin(), 存["已发现"].end(), "恐龙蛋"), 存["已发现"].end());
  EXPECT_FALSE(有前缀字(s, "找到了 恐龙蛋")) << "the hint waits for the chest";

  // A second request while it runs does nothing.
  仓(s).请求使用.emit("木头宝箱");
  // The chest is placed about 0.3 s after the request: not there at 0.25 s, there at 0.35 s.
  秒(0.25);
  EXPECT_EQ(场上宝箱(s), 0);
  秒(0.1);
  木头宝箱* 箱 = s->宝箱->正在开的箱();
  ASSERT_TRUE(箱);
  EXPECT_EQ(箱->中心(), s->宝箱->_开箱摆点());
  ASSERT_TRUE(展示(s));
  EXPECT_FALSE(展示(s)->开着()) << "the show waits for the prize";

  点(石->敲击点());
  EXPECT_EQ(石->剩余硬度, 前血) << "taps are blocked";

  // The clock now stands near 1.3 s. The hint is due at about 0.3 + 1.1 = 1.4 s, so it must still
  // be missing here and present after the next 0.1 s.
  秒(0.95);
  EXPECT_FALSE(有前缀字(s, "找到了 恐龙蛋"));
  EXPECT_TRUE(s->宝箱->正在开的箱());
  秒(0.1);
  EXPECT_TRUE(有前缀字(s, "找到了 恐龙蛋")) << "1.1 s after the chest is placed";
  // From here the system no longer holds the chest, but its node plays on, so the local pointer is
  // used for the rest of the show.
  EXPECT_EQ(s->宝箱->正在开的箱(), nullptr);
  EXPECT_FALSE(箱->宝贝());
  auto* 开箱声 = 箱->get<eng::AudioPlayer>("开箱音效");
  ASSERT_TRUE(开箱声);
  EXPECT_EQ(开箱声->plays(), 0u);
  // Counted from the request, the prize is due at 0.3 + 0.2 + 2.25 + 0.14 = 2.89 s, and this wait
  // brings the clock to about 2.9 s.
  秒(1.5);  // 0.2 s entrance + 2.25 s charge-up + 0.14 s
  ASSERT_TRUE(箱->宝贝()) << "burst, the prize popped out";
  EXPECT_EQ(开箱声->plays(), 1u) << "with its own sound";
  ASSERT_TRUE(展示(s) && 展示(s)->开着());
  EXPECT_TRUE(s->开箱锁->_开箱锁着());

  秒(开箱展示::可点秒 + 0.05);
  ASSERT_TRUE(展示(s)->可点());
  EXPECT_TRUE(s->开箱锁->_开箱锁着()) << "held until the show is tapped away";
  // The middle of the 720 by 1280 screen. This tap closes the show, and the lock is released once
  // the closing time has passed.
  点({360, 640});
  秒(开箱展示::收场秒 + 0.05);
  EXPECT_FALSE(s->开箱锁->_开箱锁着()) << "tapped away";
  秒(2);
  EXPECT_EQ(场上宝箱(s), 0) << "bounced and left";
  EXPECT_FALSE(展示(s));
  点(石->敲击点());
  EXPECT_LT(石->剩余硬度, 前血) << "taps reach the field again";
}

TEST_F(宝箱测试, 开不了也留下宝贝) {
  // The chest cannot be placed: the prize is the player's all the same.
  游戏主界面* s = 开到(20);
  ASSERT_TRUE(s);
  s->宝箱->场景 = "游戏布局/没有这个箱子";
  持有(s, "铁质宝箱");
  持有(s, "铁制钥匙");
  s->宝箱->_on_仓库使用("铁质宝箱");
  // Just past the 0.3 s at which the chest would have been placed. With no chest to wait for, the
  // hint comes at once and the lock is released, so the player isn't left locked out.
  秒(0.4);
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_TRUE(s->_状态.图鉴._图鉴已见.contains("飞船碎片"));
  EXPECT_TRUE(有前缀字(s, "找到了 飞船碎片"));

  // The game dies inside the 1.4 s: what was saved holds the prize.
  持有(s, "冰晶宝箱");
  持有(s, "冰晶钥匙");
  s->宝箱->场景 = "游戏布局/木头宝箱";
  s->宝箱->_on_仓库使用("冰晶宝箱");
  // After the chest is placed and before the hint at 1.4 s, so the game ends with the opening half
  // done.
  秒(0.5);
  tree.reset();
  存档::等写完();
  eng::Json 存 = 存档::读(存档::存档路径()).对象;
  EXPECT_NE(std::find(存["已发现"].begin(), 存["已发现"].end(), "星能苹果"), 存["已发现"].end());
  EXPECT_TRUE(存["宝箱"]["开过"].contains("冰晶宝箱"));
  EXPECT_FALSE(存["道具"].contains("冰晶宝箱"));
  EXPECT_FALSE(存["道具"].contains("冰晶钥匙"));
}

// A prize already discovered (a chest opened in an older save) makes no news:
// no "找到了" hint, whether the chest is shown or cannot be.
TEST_F(宝箱测试, 早已发现的宝贝不再提示) {
  for (const char* 场景 : {"游戏布局/木头宝箱", "游戏布局/没有这个箱子"}) {
    SCOPED_TRACE(场景);
    游戏主界面* s = 开到(20);
    ASSERT_TRUE(s);
    s->宝箱->场景 = 场景;
    // Recording the discovery shows a hint of its own with the same text, which has to be gone
    // before the opening is watched.
    s->图鉴->_记入图鉴("飞船碎片");
    秒(3);  // the discovery's own hint fades
    ASSERT_FALSE(有前缀字(s, "找到了 飞船碎片"));
    持有(s, "铁质宝箱");
    持有(s, "铁制钥匙");
    s->宝箱->_on_仓库使用("铁质宝箱");
    // Each frame is checked because a hint fades within seconds and a single look at the end could
    // miss it. The loop stops early once the show can be tapped, and otherwise runs all 360
    // frames.
    for (int i = 0; i < 6 * 60; ++i) {
      帧();
      ASSERT_FALSE(有前缀字(s, "找到了 飞船碎片")) << "frame " << i;
      if (展示(s) && 展示(s)->可点()) break;
    }
    EXPECT_TRUE(s->_状态.宝箱._宝箱开过.contains("铁质宝箱")) << "opened all the same";
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
}

TEST_F(宝箱测试, 没钥匙只提示) {
  游戏主界面* s = 开到(20);
  ASSERT_TRUE(s);
  持有(s, "铁质宝箱");
  // The key is checked before anything is taken: the chest stays in the bag, nothing is marked
  // opened and the lock is never left on.
  s->宝箱->_on_仓库使用("铁质宝箱");
  EXPECT_TRUE(有字(s, "需要「铁制钥匙」才开得了"));
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_EQ(s->道具->数("铁质宝箱"), 1);
  EXPECT_TRUE(s->_状态.宝箱._宝箱开过.empty());
  s->宝箱->_on_仓库使用("木头钥匙");  // not a chest
  s->宝箱->_on_仓库使用("木头宝箱");  // none held
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
}

TEST_F(宝箱测试, 转生重置与存档往返) {
  写存档(R"({"宝箱": {"开过": {"铁质宝箱": true}, "钥匙掉过": {"铁制钥匙": true, "x": true},
             "发过": {"木头宝箱": true}}, "层数": 9})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->_状态.宝箱._钥匙掉过.contains("铁制钥匙"));
  s->_保存();
  // The unknown "x" was dropped on loading, so it doesn't come back when the state is saved.
  EXPECT_EQ(存下的()["宝箱"], eng::Json::parse(R"({"开过": {"铁质宝箱": true},
      "钥匙掉过": {"铁制钥匙": true}, "发过": {"木头宝箱": true}})"));
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 1.0;
  // On floor 9 only the wooden chest qualifies. Its 发过 mark concerns the pity alone and doesn't
  // stop an ordinary drop.
  s->宝箱->_撒落宝箱(场中(s));
  ASSERT_EQ(场上宝箱(s), 1);
  s->_重开(保留::长久);
  帧();
  EXPECT_EQ(场上宝箱(s), 0);
  // A restart with 保留::长久 still empties all three sets, which are then saved as empty objects
  // rather than left out.
  EXPECT_EQ(存下的()["宝箱"], eng::Json::parse(R"({"开过": {}, "钥匙掉过": {}, "发过": {}})"));
}

// KD_WRITE_DOCS=1: a wooden chest bursting on the field, an iron one and a
// key lying beside it, drawn by the GPU canvas to docs/chest-opening.png.
TEST_F(宝箱测试, DocsPictureOfAChestBursting) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 开到(24);
  ASSERT_TRUE(s);
  // 开到 only wrote the number 24; this applies the floor to the screen before it is drawn.
  s->楼层->_应用楼层();
  秒(1);
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 1.0;
  Vec2 左 = s->杂物->部件.矿场->to_global({150, 560});
  // Names the kind directly, with the bonus at 1.0 making the drop certain, so the picture doesn't
  // depend on a roll.
  s->宝箱->_撒落某只宝箱(宝箱种类表::表[1], 左);
  s->_状态.宝藏.特殊加成["宝箱掉落"] = 0;
  // This key is only scenery: it is thrown as a loose item in the ice row's colour, with a
  // callback that does nothing.
  s->杂物->_抛出杂物({"冰晶钥匙", 物品表::贴图("冰晶钥匙")}, 左 + Vec2{380, 0},
                     宝箱种类表::表[3].光色, [](const std::string&, Vec2) {});
  持有(s, "木头宝箱");
  持有(s, "木头钥匙");
  s->宝箱->_on_仓库使用("木头宝箱");
  秒(0.3 + 0.2 + 2.25 + 0.12);  // placed, entrance, charge-up, into the burst
  eng::Image img = 文档画布::画(*tree);
  // Done before the assertion because a failed ASSERT leaves the test at once and would skip it.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/chest-opening.png");
}

}  // namespace
