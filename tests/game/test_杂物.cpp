// Junk: the table and its qualities, the draw, the unit price (rules, no
// tree); then the ground item's life, the thrower's cap, pick-up, selling
// and the save on the real main screen.
#include <filesystem>
#include <map>

#include "engine/core/random.h"
#include "engine/ui/basic.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/规则/宝藏表.h"
#include "游戏代码/规则/杂物表.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/主界面/游戏状态.h"
#include "游戏代码/规则/金币算术.h"

namespace {

// Rows are compared by position, because the order of the table matters elsewhere: saves list junk
// in it and the quality draw adds up weights in it.
TEST(杂物表, 各行如表且图都在) {
  struct 行 {
    const char* 名字;
    const char* 品质;
    int64_t 价;
  };
  const 行 应[] = {
      {"烂木板", "破旧", 2},    {"破布", "破旧", 3},      {"碎玻璃", "破旧", 4},
      {"粘土", "破旧", 5},      {"鱼骨", "寻常", 7},      {"生锈钉子", "寻常", 8},
      {"罐头", "寻常", 9},      {"生锈铁皮", "精良", 13}, {"陶瓷碎片", "精良", 15},
      {"开裂水杯", "精良", 17}, {"皮质皮带", "精良", 20}, {"断裂弹簧", "稀罕", 30},
      {"生锈齿轮", "稀罕", 38},
  };
  // Checked with ASSERT, so the loop cannot index past a shorter table.
  ASSERT_EQ(杂物表::表.size(), std::size(应));
  for (size_t i = 0; i < std::size(应); ++i) {
    SCOPED_TRACE(应[i].名字);
    EXPECT_EQ(杂物表::表[i].名字, 应[i].名字);
    EXPECT_EQ(杂物表::表[i].品质, 应[i].品质);
    EXPECT_EQ(杂物表::表[i].价, 应[i].价);
    // The lookup returns the table's own row, not a copy, so addresses can be compared.
    EXPECT_EQ(杂物表::找(应[i].名字), &杂物表::表[i]);
    EXPECT_TRUE(
        std::filesystem::exists(std::string(KD_SOURCE_DIR) + "/" + 杂物表::贴图(应[i].名字)));
  }
  struct 品 {
    const char* 名字;
    eng::Color 色;
    int 权重;
  };
  const 品 品应[] = {{"破旧", {0.78f, 0.74f, 0.66f, 1}, 50},
                     {"寻常", {0.72f, 0.87f, 0.6f, 1}, 30},
                     {"精良", {0.58f, 0.8f, 0.98f, 1}, 15},
                     {"稀罕", {1.0f, 0.82f, 0.36f, 1}, 5}};
  ASSERT_EQ(杂物表::品质表.size(), std::size(品应));
  for (size_t i = 0; i < std::size(品应); ++i) {
    EXPECT_EQ(杂物表::品质表[i].名字, 品应[i].名字);
    EXPECT_EQ(杂物表::品质表[i].色, 品应[i].色);
    EXPECT_EQ(杂物表::品质表[i].权重, 品应[i].权重);
  }
}

// Lookup needs the exact name: a prefix, a trailing space or an empty name finds nothing. A name
// that is not junk has no quality and falls back to the neutral colour.
TEST(杂物表, 按全名查找与品质颜色) {
  EXPECT_FALSE(杂物表::找("烂木"));
  EXPECT_FALSE(杂物表::找("烂木板 "));
  EXPECT_FALSE(杂物表::找(""));
  EXPECT_FALSE(杂物表::找("樱桃")) << "an item is not junk";
  EXPECT_EQ(杂物表::品质颜色("生锈齿轮"), (eng::Color{1.0f, 0.82f, 0.36f, 1}));
  EXPECT_EQ(杂物表::品质颜色("樱桃"), 杂物表::暖白);
  EXPECT_EQ(杂物表::杂物品质("樱桃"), nullptr);
  EXPECT_EQ(杂物表::杂物品质("鱼骨"), &杂物表::品质表[1]);
}

TEST(杂物表, 抽品质按表序累计权重) {
  EXPECT_EQ(杂物表::总权重(), 100);
  // These are the first and last numbers of each quality. The weights 50, 30, 15 and 5 add up to
  // limits of 50, 80, 95 and 100, and the draw runs from 1 to 100 inclusive.
  const std::pair<int64_t, const char*> 例[] = {{1, "破旧"},  {50, "破旧"}, {51, "寻常"},
                                                {80, "寻常"}, {81, "精良"}, {95, "精良"},
                                                {96, "稀罕"}, {100, "稀罕"}};
  for (auto [r, 名] : 例) EXPECT_EQ(杂物表::按数取品质(r).名字, 名) << "r = " << r;
}

TEST(杂物表, 每件的机会是品质的机会均分给同品质的行) {
  // A fixed seed makes the draws the same on every run, so the check below cannot fail now and
  // then.
  eng::rng().seed_with(11);
  std::map<std::string_view, int> 数;
  constexpr int 次 = 40000;
  for (int i = 0; i < 次; ++i) {
    const 杂物表::杂物行* 行 = 杂物表::抽一件();
    ASSERT_TRUE(行);
    ++数[行->名字];
  }
  // A quality's share is divided by its number of rows: 50% over four gives 0.125, 30% over three
  // 0.1, 15% over four 0.0375 and 5% over two 0.025. Adding a row to a quality therefore changes
  // the chance of its neighbours.
  const std::map<std::string_view, double> 份{
      {"破旧", 0.125}, {"寻常", 0.1}, {"精良", 0.0375}, {"稀罕", 0.025}};
  for (const auto& 行 : 杂物表::表)
    EXPECT_NEAR(数[行.名字] / double(次), 份.at(行.品质), 0.008) << 行.名字;
}

// Prices are floored after the bonuses are applied. The recycling talent gives 6% a level, raised
// by resonance, and appraise adds a quarter: 38 × 1.25 = 47.5 is paid as 47.
TEST(杂物表, 单价) {
  struct 例 {
    const char* 名字;
    int 回收级;
    double 卖价;
    bool 鉴定;
    int64_t 价;
  };
  const 例 表[] = {
      {"烂木板", 0, 0, false, 2},       {"烂木板", 0, 0, true, 2},  // 2.5 rounds down
      {"生锈齿轮", 0, 0, false, 38},    {"生锈齿轮", 0, 0, true, 47},
      {"皮质皮带", 5, 0, false, 26},   // 20 × 1.3, whole despite binary fractions
      {"生锈齿轮", 10, 0, false, 63},  // 38 × (1 + 0.6 × 1.1 resonance)
      {"皮质皮带", 0, 0.05, false, 21}, {"皮质皮带", 0, 0.05, true, 26},
      {"樱桃", 0, 0, true, 0},      // not junk
      {"烂木板", 0, -5, false, 1},  // never below 1
  };
  for (const 例& e : 表) {
    // Each row starts from a fresh state, and a zero leaves the key out altogether, so the
    // defaults for missing entries are tested too.
    游戏状态 s;
    if (e.回收级) s.科技.天赋["junkprice"] = e.回收级;
    if (e.卖价) s.宝藏.特殊加成["卖价"] = e.卖价;
    if (e.鉴定) s.科技.已有.insert("appraise");
    EXPECT_EQ(杂物表::单价(s, e.名字), e.价)
        << e.名字 << " level " << e.回收级 << " bonus " << e.卖价 << " appraise " << e.鉴定;
  }
}

// ---------------------------------------------------------------- on the screen

using eng::Vec2;

class 杂物测试 : public 主界面测试 {
 protected:
  // With scavenging, and a bonus that makes every rock drop (or none).
  游戏主界面* 打开拾荒(double 掉落加成 = 0, bool 拾荒 = true) {
    游戏主界面* s = 打开();
    if (!s) return nullptr;
    // The tech goes straight into the state after opening, so the test needs neither a purchase
    // nor a save.
    if (拾荒) s->_状态.科技.已有.insert("scrap");
    if (掉落加成) s->_状态.宝藏.特殊加成["杂物掉落"] = 掉落加成;
    return s;
  }
  // The thrower takes screen coordinates, hence the conversion from the field's own.
  static Vec2 场中(游戏主界面* s) {
    eng::Control* 场 = s->矿场->部件.矿场;
    return 场->to_global(场->size() * 0.5f);
  }
  // Without a handler a picked-up piece goes into the junk stock; with one, the handler gets it
  // and the stock stays as it was.
  static 杂物* 抛(游戏主界面* s, const char* 名 = "烂木板", 杂物系统::捡起处理 处理 = {}) {
    return s->杂物->_抛出杂物({名, 杂物表::贴图(名)}, 场中(s), std::nullopt, std::move(处理));
  }
  static int 场上杂物(游戏主界面* s) {
    int n = 0;
    // Counts nodes, so a piece that has expired or been picked up still counts until its animation
    // ends and it leaves the tree.
    for (eng::Node* c : s->矿场->部件.矿场->children()) n += dynamic_cast<杂物*>(c) != nullptr;
    return n;
  }
  static Vec2 屏中(杂物* 物) { return 物->to_global(物->size() * 0.5f); }
};

TEST_F(杂物测试, 没有拾荒什么都不掉有了才按绝对加成掉) {
  游戏主界面* s = 打开拾荒(1.0, /*拾荒=*/false);
  ASSERT_TRUE(s && s->杂物);
  for (int i = 0; i < 50; ++i) s->杂物->_撒落杂物(场中(s));
  EXPECT_EQ(场上杂物(s), 0) << "no scrap: nothing, whatever the bonus";

  // 0.05 + 0.05 is a chance of 0.1 per rock, not 0.05 × 1.05.
  s->_状态.科技.已有.insert("scrap");
  s->_状态.宝藏.特殊加成["杂物掉落"] = 0.05;
  eng::rng().seed_with(3);
  constexpr int 次 = 3000;
  for (int i = 0; i < 次; ++i) s->杂物->_撒落杂物(场中(s));
  // About 300 pieces are counted although only twelve may lie on the ground: no frame has run, so
  // those pushed out are still children of the field. A multiplied chance of 0.0525 would fall
  // outside the tolerance.
  EXPECT_NEAR(场上杂物(s) / double(次), 0.1, 0.02);

  // And through a real broken rock.
  秒(2);
  s->_状态.宝藏.特殊加成["杂物掉落"] = 1.0;
  // No frame runs between this count and the last one, so even if the cap pushes a piece out, the
  // difference is exactly the one new drop.
  int 前 = 场上杂物(s);
  石头* 石 = 石头们(s).at(0);
  while (!石->已碎()) 石->敲一下(1000, true);
  EXPECT_EQ(场上杂物(s), 前 + 1);
}

// When a piece is thrown, those already gone are dropped from the list first, and only if it is
// still full does the oldest expire. Otherwise a picked-up piece would cost another one its place.
TEST_F(杂物测试, 上限十二先剪掉没了的再让最老的过期) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  int 樱桃 = 0;
  std::vector<杂物*> 们;
  for (int i = 0; i < 12; ++i)  // a cherry with its own handler counts as well
    们.push_back(i == 5 ? 抛(s, "樱桃", [&](const std::string&, Vec2) { ++樱桃; }) : 抛(s));
  秒(1);
  ASSERT_EQ(s->杂物->地上().size(), 12u);
  EXPECT_TRUE(们[3]->捡起());
  EXPECT_EQ(s->杂物->数("烂木板"), 1);

  抛(s);  // the picked one is pruned: room without pushing anyone out
  EXPECT_FALSE(们[0]->没了());
  EXPECT_EQ(s->杂物->地上().size(), 12u);

  抛(s);  // full: the oldest fades out, lost
  // Read before any frame runs: once the fade ends, the node is deleted and this pointer dangles.
  EXPECT_TRUE(们[0]->没了());
  EXPECT_FALSE(们[1]->没了());
  EXPECT_EQ(s->杂物->地上().size(), 12u);
  // Gives the fade time to finish, so that a piece collected by mistake at its end would show up
  // in the stock.
  秒(1);
  EXPECT_EQ(s->杂物->数("烂木板"), 1) << "pushed out is not collected";
  EXPECT_EQ(樱桃, 0);
}

TEST_F(杂物测试, 落点在矿场边距内且避开已有的) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  eng::Control* 场 = s->矿场->部件.矿场;
  Vec2 区 = 场->size();
  // Two opposite corners and the middle, four throws each, make twelve: just the cap, so nothing
  // is pushed out and the list keeps the order of throwing.
  const Vec2 角[] = {场->to_global({0, 0}), 场->to_global(区), 场中(s)};
  for (Vec2 处 : 角)
    for (int i = 0; i < 4; ++i) {
      杂物* 物 = s->杂物->_抛出杂物({"破布", 杂物表::贴图("破布")}, 处);
      ASSERT_TRUE(物);
      秒(1);
      Vec2 中 = 物->中心(), 半 = 物->size() * 0.5f;
      // The margin of 44 is measured from the edge of the piece, not its middle, so half its size
      // is added. The small slack is for float rounding.
      EXPECT_GE(中.x, 44 + 半.x - 0.01f);
      EXPECT_GE(中.y, 44 + 半.y - 0.01f);
      EXPECT_LE(中.x, 区.x - 44 - 半.x + 0.01f);
      EXPECT_LE(中.y, 区.y - 44 - 半.y + 0.01f);
    }
  // Thrown at one point, the later ones keep apart from the earlier ones.
  auto& 地 = s->杂物->地上();
  float 最近 = 1e9f;
  // The first eight entries came from the corners; entries 8 to 11 were all thrown at the middle
  // and give six pairs to compare.
  for (size_t i = 8; i < 地.size(); ++i)
    for (size_t j = 8; j < i; ++j) 最近 = std::min(最近, (地[i]->中心() - 地[j]->中心()).length());
  EXPECT_GT(最近, 20.f);
}

// Junk, cherries and keys keep clear of a treasure lying where they land, as
// they keep clear of each other: thrown from the same rock, each lands away
// from it.
TEST_F(杂物测试, 落下时也避开地上的宝藏) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s && s->宝藏);
  const char* 名们[] = {"烂木板", "樱桃", "木头钥匙"};
  float 最近 = 1e9f;
  for (uint64_t 种子 = 1; 种子 <= 20; ++种子) {
    for (const char* 名 : 名们) {
      // Seeding before both throws makes each of the 60 cases repeatable. Ground junk and treasure
      // are cleared, so the new piece has only this one treasure to avoid.
      eng::rng().seed_with(种子);
      s->杂物->_收走地上杂物();
      s->宝藏->_收走地上宝藏();
      秒(1);
      杂物* 宝 = s->宝藏->_抛出宝藏(宝藏表::表[0], 场中(s));
      ASSERT_TRUE(宝);
      秒(1);
      杂物* 物 = s->杂物->_抛出杂物({名, 杂物表::贴图(名)}, 场中(s));
      ASSERT_TRUE(物);
      秒(1);
      // Keeps the smallest distance over all seeds and names, so a single bad landing is enough to
      // fail.
      最近 = std::min(最近, (物->中心() - 宝->中心()).length());
    }
  }
  EXPECT_GT(最近, 30.f);
}

TEST_F(杂物测试, 点一下和助手来捡只算一次) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  int 变了 = 0;
  s->事件.杂物变了.connect([&] { ++变了; });
  杂物* 物 = 抛(s, "生锈齿轮");
  int 报 = 0;
  // A second listener beside the stock's own, so a double report would show even if the stock
  // counted only once.
  物->被捡起.connect([&](const std::string& 名, Vec2) {
    ++报;
    EXPECT_EQ(名, "生锈齿轮");
  });
  秒(1.5);
  // A slide past the tap tolerance picks nothing up.
  Vec2 中 = 屏中(物);
  tree->push_touch(eng::InputType::touch_press, 中);
  tree->push_touch(eng::InputType::touch_drag, 中 + Vec2{30, 0});
  tree->push_touch(eng::InputType::touch_release, 中 + Vec2{30, 0});
  帧();
  EXPECT_FALSE(物->没了());
  int 金币前 = static_cast<int>(s->_状态.金币._金币);

  // A weak handle can still be asked after the node is deleted, which the plain pointer cannot.
  auto w = 物->weak<杂物>();
  点(中);
  EXPECT_TRUE(物->没了());
  EXPECT_FALSE(物->捡起()) << "the assistant comes too late";
  // Taps the same spot while the piece is still flying off; neither a second report nor a second
  // count may follow.
  点(中);
  EXPECT_EQ(报, 1);
  EXPECT_EQ(变了, 1);
  EXPECT_EQ(s->杂物->数("生锈齿轮"), 1);
  EXPECT_EQ(s->_状态.金币._金币, 金币前) << "the tap went to the junk, not a rock under it";
  EXPECT_TRUE(有字(s, "生锈齿轮 +1"));
  EXPECT_EQ(存下的()["杂物"], (eng::Json{{"生锈齿轮", 1}}));
  秒(1);
  EXPECT_FALSE(w) << "flown off and removed";

  // The other way round: fetched first, then tapped.
  杂物* 二 = 抛(s, "破布");
  秒(1.5);
  Vec2 二中 = 屏中(二);
  EXPECT_TRUE(二->捡起());
  点(二中);
  EXPECT_EQ(s->杂物->数("破布"), 1);
}

TEST_F(杂物测试, 没人理五十秒后闪一分钟后消失) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  杂物* 物 = 抛(s);
  auto w = 物->weak<杂物>();
  auto* 条 = 物->get<eng::Control>("倒计时条");
  auto* 芯 = 物->get<eng::Panel>("倒计时条/芯");
  ASSERT_TRUE(条 && 芯);
  EXPECT_TRUE(条->visible());
  秒(25);
  EXPECT_NEAR(芯->size().x, 条->size().x * (35.0 / 60), 1.0) << "the bar empties linearly";
  // The steps fall on both sides of each limit: 49.8 s without a warning, 50.2 s with it, 59.8 s
  // still there and 60.2 s gone.
  秒(24.8);
  EXPECT_FALSE(物->预警中());
  秒(0.4);
  EXPECT_TRUE(物->预警中());
  EXPECT_EQ(芯->style().fill, 杂物::预警红);
  秒(9.6);
  EXPECT_FALSE(物->没了());
  秒(0.4);
  EXPECT_TRUE(物->没了());
  秒(1);
  EXPECT_FALSE(w);
  EXPECT_EQ(s->杂物->数("烂木板"), 0) << "expired is lost";

  // Lifetime 0 or less: forever, without a bar.
  std::string 文;
  // The layout is changed in memory only, so the file on disk keeps its normal lifetime.
  ASSERT_TRUE(eng::files::read_all(std::string(KD_SOURCE_DIR) + "/游戏布局/杂物.json", 文));
  eng::Json 布局 = eng::parse_layout_text(文);
  布局["tunables"]["存活时长"] = 0;
  auto n = eng::instance_layout_json(布局, "测试/杂物");
  auto* 久 = dynamic_cast<杂物*>(n.get());
  ASSERT_TRUE(久);
  // Ownership is released only after the cast has been checked, then handed to the field as the
  // derived type; an early return above would still free the node.
  n.release();
  s->矿场->部件.矿场->add(std::unique_ptr<杂物>(久));
  久->设置({"鱼骨", 杂物表::贴图("鱼骨")}, 杂物表::品质颜色("鱼骨"), {100, 100}, {120, 200});
  // Five times the normal lifetime.
  秒(300);
  EXPECT_FALSE(久->没了());
  EXPECT_FALSE(久->get<eng::Control>("倒计时条")->visible());
}

TEST_F(杂物测试, 清场时地上的都过期) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  杂物* 一 = 抛(s);
  杂物* 二 = 抛(s, "罐头");
  秒(1);
  // Clearing the rocks also expires the junk at once. The pointers are still good below because no
  // frame has run since.
  s->矿场->_清空石头();
  EXPECT_TRUE(一->没了() && 二->没了());
  EXPECT_TRUE(s->杂物->地上().empty());
  EXPECT_EQ(s->杂物->数("烂木板") + s->杂物->数("罐头"), 0);
}

TEST_F(杂物测试, 神秘的报真名画成剪影) {
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  std::string 报的;
  杂物* 物 = 抛(s, "烂木板", [&](const std::string& 名, Vec2) { 报的 = 名; });
  // The piece was thrown as one item but reports the name given here when picked up, so the
  // handler must go by the reported name. Its colour is the silhouette's outline, not that of a
  // quality.
  物->摆成神秘("鹿角化石");
  EXPECT_TRUE(物->是剪影());
  EXPECT_EQ(物->颜色(), 杂物::剪影描边色);
  秒(1);
  物->捡起();
  EXPECT_EQ(报的, "鹿角化石");
  EXPECT_EQ(s->杂物->数("烂木板"), 0) << "its own handler took it";
}

TEST_F(杂物测试, 按种卖出) {
  写存档(R"({"科技": ["scrap", "appraise"], "金币": 10,
             "杂物": {"烂木板": 3, "生锈齿轮": 2}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  int 变了 = 0;
  s->事件.杂物变了.connect([&] { ++变了; });
  // Called for its effect: the save must be clean before the sale below, or the dirty check would
  // prove nothing.
  存下的();

  s->杂物->_on_仓库卖出多件({"破布"});  // none held
  EXPECT_FALSE(s->存档脏());
  EXPECT_EQ(变了, 0);
  EXPECT_EQ(s->_状态.金币._金币, 10);

  auto 单 = s->杂物->_仓库杂物();
  ASSERT_EQ(单.size(), 2u);
  EXPECT_EQ(单[0].名字, "烂木板");
  EXPECT_EQ(单[1].单价, 47);
  EXPECT_EQ(单[1].品质, "稀罕");

  // Every piece of a held kind is sold, the kind not held is passed over, and the whole sale
  // raises one event.
  s->杂物->_on_仓库卖出多件({"生锈齿轮", "破布"});
  EXPECT_EQ(s->_状态.金币._金币, 10 + 2 * 47) << "paid as it stands";
  EXPECT_EQ(s->杂物->数("生锈齿轮"), 0);
  EXPECT_EQ(s->杂物->数("烂木板"), 3);
  EXPECT_EQ(变了, 1);
  EXPECT_EQ(存下的()["杂物"], (eng::Json{{"烂木板", 3}}));
}

TEST_F(杂物测试, 存档只留表里的名字和正的数) {
  // An amount above the cap is cut to it and 2.9 loses its fraction. Negative numbers, zero, text,
  // booleans and names that are not junk are dropped without spoiling the other entries.
  写存档(R"({"杂物": {"生锈齿轮": 1e30, "烂木板": 3, "破布": -2, "碎玻璃": "4",
                      "粘土": 2.9, "樱桃": 5, "鱼骨": 0, "罐头": true}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  const std::map<std::string, int64_t, std::less<>> 应{
      {"烂木板", 3}, {"粘土", 2}, {"生锈齿轮", 金币算术::金币上限}};
  EXPECT_EQ(s->_状态.杂物._杂物, 应);
  s->_保存();
  eng::Json 存 = 存下的()["杂物"];
  // The keys are compared as a list because order counts: sorted by bytes, as the state's map
  // holds them, 生锈齿轮 would come before 粘土.
  std::vector<std::string> 键;
  for (auto& [k, v] : 存.items()) 键.push_back(k);
  EXPECT_EQ(键, (std::vector<std::string>{"烂木板", "粘土", "生锈齿轮"})) << "table order";

  // Read back exactly as written.
  tree.reset();
  // The old screen is gone and its writes are finished before a new one opens, so the new one
  // reads the complete file.
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  游戏主界面* 再 = 打开();
  ASSERT_TRUE(再);
  EXPECT_EQ(再->_状态.杂物._杂物, 应);

  // A list where an object belongs reads as no junk at all.
  写存档(R"({"杂物": [1, 2]})");
  tree.reset();
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  EXPECT_TRUE(打开()->_状态.杂物._杂物.empty());
}

// KD_WRITE_DOCS=1: junk lying on the field with its countdown bars, the
// oldest piece blinking, drawn by the GPU canvas to docs/junk-on-field.png.

TEST_F(杂物测试, DocsPictureOfJunkOnTheField) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 打开拾荒();
  ASSERT_TRUE(s);
  秒(1.0);
  // The index wraps round the number of rocks, and with no rocks left the piece comes from the
  // middle of the field.
  auto 从石头 = [&](size_t i, const char* 名) {
    auto 石们 = 石头们(s);
    Vec2 处 = 石们.empty() ? 场中(s) : 石们[i % 石们.size()]->中心点();
    s->杂物->_抛出杂物({名, 杂物表::贴图(名)}, 处);
  };
  从石头(0, "生锈齿轮");
  秒(20);
  从石头(1, "开裂水杯");
  从石头(2, "烂木板");
  秒(20);
  从石头(0, "鱼骨");
  从石头(1, "罐头");
  从石头(2, "破布");
  // The first piece is now 20 + 20 + 11.1 = 51.1 s old, just past the 50 s at which the warning
  // starts; the others are 31.1 and 11.1 s old, so their bars differ in length.
  秒(11.1);
  eng::Image img = 文档画布::画(*tree);
  // Comes before the assertion, which would return early and leave the metrics set for later
  // tests.
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/junk-on-field.png");
}

}  // namespace
