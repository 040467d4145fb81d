/*
 * Checks the tech tree's table and rules as plain data, without a screen. Most tests set up a 局面,
 * change its sets and ask the rules through 况(), which hands them the owned techs, talent levels,
 * collapsed branches and the mutation switch. Seeing a node, meeting its prerequisite and being
 * able to pay for it are separate questions, and many tests hold one fixed while another changes.
 * The remaining tests cover the table's own consistency, talent prices and effect texts, reading
 * saved values, the automatic selection and the placing of rows without a position.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "游戏代码/规则/科技表.h"

namespace {

using namespace 科技表;

// A tree state that owns its sets; the rules read it through 树况.
struct 局面 {
  名集 已有 = 默认节点();
  // A talent without an entry has level 0, so an empty map means that nothing is trained.
  等级表 天赋{};
  名集 收起{"外星人", "星能苹果"};  // a fresh game: neither found yet
  bool 异化开 = false;
  // Called anew for every question, so a change made between two checks shows in the second.
  树况 况() const { return {已有, 天赋, 收起, 异化开}; }
};

// An unknown id fails the test but still returns a usable empty row, so the remaining checks can
// run. That row is static because a reference to it leaves the function.
const 节点& 行(std::string_view id) {
  const 节点* n = _找(id);
  EXPECT_NE(n, nullptr) << id;
  static const 节点 空{};
  return n ? *n : 空;
}

std::set<std::string_view> 看得见(const 局面& 局) {
  std::set<std::string_view> 集;
  for (const 节点& n : 表)
    if (可见(局.况(), n)) 集.insert(n.id);
  return 集;
}

// Every talent at 20 and every plain tech owned but the given ones.
局面 差不多全有(std::set<std::string_view> 除了) {
  // Starts as a fresh game, so both branches stay collapsed until a test clears 收起.
  局面 局;
  for (const 节点& n : 表) {
    if (除了.contains(n.id)) continue;
    // Talents go into the level map and plain techs into the owned set. An id in the wrong
    // container would count for nothing.
    if (n.talent)
      局.天赋[std::string(n.id)] = 天赋上限;
    else
      局.已有.emplace(n.id);
  }
  return 局;
}

// The order is part of the rules: 自动选中 takes the first suitable row, so moving a row can change
// what gets selected.
TEST(科技表, 行与顺序) {
  const std::vector<std::string_view> 顺序 = {
      "core",          "pick",       "scan",        "coin",        "cart",         "auto",
      "double",        "tempo",      "greed",       "gem",         "fortune",      "scrap",
      "junkprice",     "bomb",       "bomb_heavy",  "hire",        "leg",          "hand",
      "power",         "cherry",     "alien",       "alien_power", "alien_freq",   "alien_sweep",
      "crit",          "heavy",      "fine",        "deep",        "gas",          "dino_dmg",
      "treasure",      "appraise",   "sharp",       "deadly",      "boom_coin",    "crit_splash",
      "combo_power",   "combo_coin", "wide_window", "no_break",    "armor_pierce", "rock_break",
      "weak_point",    "blast_up",   "gas_up",      "spring_up",   "dino_lead",    "dino_food",
      "dino_more",     "dino_loot",  "slime_ward",  "slime_bane",  "slime_hunt",   "abyss_pick",
      "abyss_luck",    "miasma",     "abyss",       "thunder",     "thunder_fast", "thunder_wide",
      "thunder_power", "apple_bite"};
  // Fatal on purpose, because the loop below uses the same index for both lists.
  ASSERT_EQ(表.size(), 顺序.size());
  for (size_t i = 0; i < 表.size(); ++i) EXPECT_EQ(表[i].id, 顺序[i]) << "第 " << i + 1 << " 行";
}

TEST(科技表, 每行的共同约定) {
  std::set<std::string_view> 编号, 天赋, 根, 互斥, 异化, 不连线;
  int 分支行 = 0;
  for (const 节点& n : 表) {
    EXPECT_TRUE(编号.insert(n.id).second) << "重复的 " << n.id;
    EXPECT_FALSE(n.name.empty()) << n.id;
    EXPECT_FALSE(n.desc.empty()) << n.id;
    EXPECT_TRUE(n.done) << n.id;
    EXPECT_TRUE(n.有位置) << n.id;
    EXPECT_FALSE(图标路径(n.icon).empty()) << n.id << " 的图标 " << n.icon;
    if (n.from.empty())
      根.insert(n.id);
    else
      EXPECT_NE(_找(n.from), nullptr) << n.id << " 的前置 " << n.from;
    if (n.talent) {
      天赋.insert(n.id);
      // A talent's price comes from its level through 天赋价格, so the cost column has to stay 0.
      EXPECT_EQ(n.cost, 0) << n.id;
    }
    // Exclusion goes both ways.
    if (!n.互斥.empty()) {
      互斥.insert(n.id);
      // If only one side named the other, buying in one order would block the second tech and
      // buying in the other order would not.
      EXPECT_EQ(行(n.互斥).互斥, n.id) << n.id;
    }
    if (n.异化) 异化.insert(n.id);
    if (n.不连线) 不连线.insert(n.id);
    if (!n.分支.empty()) ++分支行;
  }
  EXPECT_EQ(天赋.size(), 16u);
  // Both counts together give the 62 rows: 16 talents and 46 plain techs.
  EXPECT_EQ(表.size() - 天赋.size(), 46u);
  EXPECT_EQ(根, (std::set<std::string_view>{"core"}));
  EXPECT_EQ(互斥, (std::set<std::string_view>{"heavy", "fine"}));
  EXPECT_EQ(不连线, (std::set<std::string_view>{"abyss"}));
  EXPECT_EQ(异化,
            (std::set<std::string_view>{"slime_ward", "slime_bane", "slime_hunt", "abyss_pick",
                                        "abyss_luck", "miasma", "abyss", "thunder", "thunder_fast",
                                        "thunder_wide", "thunder_power"}));
  // alien with its three talents makes four, apple_bite is the fifth.
  EXPECT_EQ(分支行, 5);
  EXPECT_EQ(默认节点(), (名集{"core"}));
}

TEST(科技表, 抽查各行) {
  struct 例 {
    std::string_view id, name;
    int64_t cost;
    std::string_view from;
    eng::Vec2 pos;
    std::string_view icon;
    bool talent = false;
    std::string_view 分支{};
    bool 异化 = false;
  };
  // Two rows, scrap and dino_loot, share the name 拾荒, so only the id identifies a row. abyss costs
  // 0 without being a talent, so a cost of 0 does not tell the two kinds apart.
  const 例 表例[] = {
      {"core", "采矿核心", 0, "", {0, 0}, "图标核心"},
      {"pick", "镐头强化", 150, "core", {0, -210}, "图标锤子"},
      {"tempo", "节奏", 0, "double", {-210, -630}, "图标沙漏", true},
      {"scrap", "拾荒", 700, "scan", {-630, 0}, "图标杂物"},
      {"dino_loot", "拾荒", 2600, "hire", {-420, 630}, "图标助手"},
      {"alien", "外星人", 8000, "coin", {420, -210}, "图标外星人", false, "外星人"},
      {"alien_sweep", "扫射", 0, "alien_power", {630, -420}, "图标外星人", true, "外星人"},
      {"fine", "精筛", 1800, "pick", {210, -210}, "图标石头"},
      {"dino_more", "扩编", 9000, "hire", {420, 840}, "图标助手"},
      {"abyss", "异化之地", 0, "core", {-1260, -420}, "图标异化水晶", false, "", true},
      {"slime_bane", "破黏", 2000, "slime_ward", {-1470, -210}, "图标锤子", false, "", true},
      {"miasma", "瘴气", 0, "abyss_pick", {-1260, 420}, "图标金币", true, "", true},
      {"apple_bite", "尖牙", 0, "abyss", {-1260, 630}, "图标助手", true, "星能苹果"},
  };
  for (const 例& 项 : 表例) {
    const 节点& n = 行(项.id);
    EXPECT_EQ(n.name, 项.name) << 项.id;
    EXPECT_EQ(n.cost, 项.cost) << 项.id;
    EXPECT_EQ(n.from, 项.from) << 项.id;
    EXPECT_EQ(n.pos, 项.pos) << 项.id;
    EXPECT_EQ(n.icon, 项.icon) << 项.id;
    EXPECT_EQ(n.talent, 项.talent) << 项.id;
    EXPECT_EQ(n.分支, 项.分支) << 项.id;
    EXPECT_EQ(n.异化, 项.异化) << 项.id;
  }
  // dino_pick is no row of the table, although 读科技 accepts it in a save and turns it into
  // dino_loot.
  EXPECT_EQ(_找("dino_pick"), nullptr);
  EXPECT_EQ(_找(""), nullptr);
}

TEST(科技表, 抽查描述) {
  // The texts are compared character by character, including the asterisks in slime_bane, which
  // belong to the stored text.
  const std::pair<std::string_view, std::string_view> 表例[] = {
      {"core", "科技树的根，一开始就送给你"},
      {"scrap", "敲碎矿石时有 8% 的几率崩出一件杂物（烂木板、破布、齿轮……），捡进仓库能卖钱"},
      {"fortune", "稀罕玩意更容易冒头：每级让这一层的稀有矿几率 +1.5‰、碎石里崩出宝藏的几率 +0.5‰"},
      {"heavy",
       "镐力 ×1.5，但每颗矿少掉 25% 金币 —— 走「打得快、赚得少」的路子（和「精筛」只能选一条）"},
      {"slime_bane", "打**带护盾的矿**时伤害翻倍 —— 剥盾从三下变两下，后面每一刀都省"},
      {"abyss_luck", "异化之地里最值钱的四种矿（虫石 / 血矿石 / 金矿 / 黑金石）出现率 ×1.4"},
      {"apple_bite", "红恐龙每级多咬 1 点：练满一口 21，史莱姆两口就烂"},
  };
  for (const auto& [id, desc] : 表例) EXPECT_EQ(行(id).desc, desc) << id;
}

TEST(科技表, 图标路径) {
  EXPECT_EQ(图标路径("图标核心"), "游戏图片/UI图片/科技核心.png");
  EXPECT_EQ(图标路径("图标金币"), "游戏图片/资源图片/金币.png");
  EXPECT_EQ(图标路径("图标助手"), "游戏图片/UI图片/绿恐龙.png");
  EXPECT_EQ(图标路径("图标异化水晶"), "游戏图片/UI图片/异化水晶.png");
  EXPECT_EQ(图标路径("图标锁"), 锁图);
  // The full name is needed: without its prefix it is unknown, and an unknown name gives an empty
  // path instead of a substitute picture.
  EXPECT_EQ(图标路径("核心"), "");
  EXPECT_EQ(图标路径(""), "");
}

TEST(科技表, 新开局只见十五个) {
  局面 局;
  // Eight of the fifteen are talents, which show before their prerequisite is owned. double shows
  // although pick is missing, because the talent tempo hangs below it.
  EXPECT_EQ(看得见(局), (std::set<std::string_view>{
                            "core", "pick", "scan", "coin", "double", "scrap", "hire", "tempo",
                            "greed", "fortune", "junkprice", "leg", "hand", "power", "cherry"}));
  EXPECT_TRUE(算拥有(局.况(), "core"));
  EXPECT_FALSE(算拥有(局.况(), "pick"));
}

// A plain tech with no talent below it appears once its prerequisite is owned.
TEST(科技表, 买下前置才露出来) {
  局面 局;
  EXPECT_FALSE(可见(局.况(), 行("gem")));
  // Owning core is not enough for cart, and pick does not bring it out either, since its
  // prerequisite is another row.
  EXPECT_FALSE(可见(局.况(), 行("cart")));
  局.已有.insert("pick");
  EXPECT_TRUE(可见(局.况(), 行("gem")));
  EXPECT_TRUE(可见(局.况(), 行("heavy")));
  EXPECT_FALSE(可见(局.况(), 行("armor_pierce")));  // below gem, not pick
  EXPECT_FALSE(可见(局.况(), 行("cart")));
}

TEST(科技表, 收起的分支连已有的也藏起来) {
  局面 局;
  局.已有.insert("coin");
  局.已有.insert("alien");
  // Neither the purchase nor the three trained levels override the collapse; removing the branch's
  // name from 收起 is what brings all four back.
  局.天赋["alien_power"] = 3;
  for (std::string_view id : {"alien", "alien_power", "alien_freq", "alien_sweep"})
    EXPECT_FALSE(可见(局.况(), 行(id))) << id;
  局.收起.erase("外星人");
  for (std::string_view id : {"alien", "alien_power", "alien_freq", "alien_sweep"})
    EXPECT_TRUE(可见(局.况(), 行(id))) << id;
}

TEST(科技表, 重镐与精筛只能选一条) {
  for (auto [有, 无] : {std::pair{"heavy", "fine"}, std::pair{"fine", "heavy"}}) {
    局面 局;
    局.已有.insert("pick");
    // Both techs cost exactly 1800, so one coin less has to fail whichever of the two is tried.
    EXPECT_TRUE(可买(局.况(), 行(无), 1800)) << 无;
    EXPECT_FALSE(可买(局.况(), 行(无), 1799)) << 无;
    局.已有.insert(有);
    // The excluded tech stays on the map. It just cannot be bought, not even with 2^53 coins, far
    // above any price.
    EXPECT_TRUE(可见(局.况(), 行(无))) << 无;
    for (int64_t 金币 : {int64_t{0}, int64_t{1800}, int64_t{1} << 53})
      EXPECT_FALSE(可买(局.况(), 行(无), 金币)) << 无 << " " << 金币;
  }
}

TEST(科技表, 可买) {
  局面 局;
  EXPECT_FALSE(可买(局.况(), 行("core"), 1000));  // owned
  EXPECT_TRUE(可买(局.况(), 行("pick"), 150));
  // About a million coins rule out the price as the reason, so the refusal comes from the missing
  // prerequisite here and from the kind of row in the next line.
  EXPECT_FALSE(可买(局.况(), 行("double"), 1 << 20));  // pick not owned
  EXPECT_FALSE(可买(局.况(), 行("tempo"), 1 << 20));   // a talent is trained
  局.已有.insert("pick");
  EXPECT_TRUE(可买(局.况(), 行("double"), 2200));
}

TEST(科技表, 天赋前置练到一级才算) {
  局面 局;
  局.收起.clear();
  局.已有.insert("coin");
  局.已有.insert("alien");
  const 节点& 扫射 = 行("alien_sweep");
  // The talent can be seen while its prerequisite is still at level 0; only training it is
  // refused.
  EXPECT_TRUE(可见(局.况(), 扫射));
  EXPECT_FALSE(前置满足(局.况(), 扫射));
  EXPECT_FALSE(可练(局.况(), 扫射, int64_t{1} << 40));
  局.天赋["alien_power"] = 1;
  EXPECT_TRUE(前置满足(局.况(), 扫射));
  // Alien talents cost five times the base price, and the first level is 45 × 5 = 225.
  EXPECT_TRUE(可练(局.况(), 扫射, 225));
  EXPECT_FALSE(可练(局.况(), 扫射, 224));
  // A talent never enters the owned set: a stray id there owns nothing.
  局.天赋.clear();
  局.已有.insert("alien_power");
  EXPECT_FALSE(前置满足(局.况(), 扫射));
}

TEST(科技表, 练到二十级为止) {
  局面 局;
  局.已有.insert("pick");
  局.已有.insert("double");
  const 节点& 节奏 = 行("tempo");
  // Level 19 is the last one that can be trained from; its price, 20460, is the end of the price
  // list.
  局.天赋["tempo"] = 19;
  EXPECT_TRUE(可练(局.况(), 节奏, 20460));
  EXPECT_FALSE(可练(局.况(), 节奏, 20459));
  // A level above the cap reads as 20 and counts as finished, so no amount of coins buys another
  // step.
  for (int 级 : {20, 21, 1000000000}) {
    局.天赋["tempo"] = 级;
    EXPECT_EQ(等级(局.况(), "tempo"), 20);
    EXPECT_FALSE(可练(局.况(), 节奏, int64_t{1} << 53)) << 级;
  }
  // A negative level reads as 0: not owned, and trainable at the first price of 45.
  局.天赋["tempo"] = -4;
  EXPECT_EQ(等级(局.况(), "tempo"), 0);
  EXPECT_FALSE(算拥有(局.况(), "tempo"));
  EXPECT_TRUE(可练(局.况(), 节奏, 45));
  EXPECT_EQ(等级(局.况(), "greed"), 0);
}

TEST(科技表, 异化分支) {
  局面 局;
  // All seven show as soon as the mutation switch is on, with abyss still unowned. abyss_pick and
  // thunder are plain techs, but talents hang below them.
  const std::set<std::string_view> 异化开就见 = {
      "abyss", "abyss_pick", "miasma", "thunder", "thunder_fast", "thunder_wide", "thunder_power"};
  for (std::string_view id : 异化开就见) EXPECT_FALSE(可见(局.况(), 行(id))) << id;
  局.异化开 = true;
  for (std::string_view id : 异化开就见) EXPECT_TRUE(可见(局.况(), 行(id))) << id;
  EXPECT_FALSE(可见(局.况(), 行("slime_ward")));
  EXPECT_FALSE(可见(局.况(), 行("apple_bite")));  // its own branch, still collapsed
  局.已有.insert("abyss");
  EXPECT_TRUE(可见(局.况(), 行("slime_ward")));
  EXPECT_TRUE(可见(局.况(), 行("slime_hunt")));
  // Visibility opens one step at a time: slime_bane waits for slime_ward, and owning abyss does
  // not reach that far.
  EXPECT_FALSE(可见(局.况(), 行("slime_bane")));
  EXPECT_TRUE(可买(局.况(), 行("slime_ward"), 1200));
}

// The star apple is not a mutation node: shown with its branch, trained only
// below an owned abyss.
TEST(科技表, 尖牙) {
  局面 局;
  const 节点& 尖牙 = 行("apple_bite");
  EXPECT_FALSE(可见(局.况(), 尖牙));
  局.收起.erase("星能苹果");
  EXPECT_TRUE(可见(局.况(), 尖牙));
  EXPECT_FALSE(可练(局.况(), 尖牙, int64_t{1} << 40));
  // Opening the mutation branch alone makes no difference; owning abyss is what counts.
  局.异化开 = true;
  EXPECT_FALSE(可练(局.况(), 尖牙, int64_t{1} << 40));
  局.已有.insert("abyss");
  EXPECT_TRUE(可练(局.况(), 尖牙, 45));
}

TEST(科技表, 天赋价格) {
  // Prices for levels 0 to 19, each about 1.38 times the one before and rounded to whole coins.
  const int64_t 一倍[] = {45,   62,   86,   118,  163,  225,  311,  429,   592,   817,
                          1127, 1556, 2147, 2962, 4088, 5642, 7785, 10744, 14826, 20460};
  // The factor applies to the rounded base price: 86 × 5 = 430. Multiplying first and rounding
  // afterwards would give other values.
  const int64_t 五倍[] = {225, 310, 430, 590, 815};
  for (int L = 0; L < 20; ++L) EXPECT_EQ(天赋价格("tempo", L), 一倍[L]) << L;
  for (std::string_view id : {"alien_power", "alien_freq", "alien_sweep"}) {
    EXPECT_EQ(天赋加价(id), 5.0);
    for (int L = 0; L < 5; ++L) EXPECT_EQ(天赋价格(id, L), 五倍[L]) << id << " " << L;
    EXPECT_EQ(天赋价格(id, 19), 102300) << id;  // five times the base, 20460
    // Five times the sum of the base list, 74185 × 5.
    EXPECT_EQ(天赋全价(id), 370925) << id;
  }
  EXPECT_EQ(天赋加价("miasma"), 1.0);
  EXPECT_EQ(天赋价格("miasma", 19), 20460);
  // Levels outside 0..20 are priced as the nearest end.
  EXPECT_EQ(天赋价格("tempo", -3), 45);
  // Level 20 still has a price although nothing can be bought with it. The price function knows no
  // cap, so the check for a maxed talent belongs to the caller, as in 可练.
  EXPECT_EQ(天赋价格("tempo", 20), 28235);
  EXPECT_EQ(天赋价格("tempo", 500), 28235);
  EXPECT_EQ(天赋已花("tempo", 0), 0);
  // The sum of the steps already taken, levels 0, 1 and 2, which is 193. The price of the next
  // step is not part of it.
  EXPECT_EQ(天赋已花("tempo", 3), 45 + 62 + 86);
  EXPECT_EQ(天赋已花("tempo", -1), 0);
  EXPECT_EQ(天赋已花("tempo", 99), 74185);
  EXPECT_EQ(天赋全价("tempo"), 74185);
}

TEST(科技表, 读科技) {
  struct 例 {
    const char* json;  // nullptr: no such key
    名集 期望;
  };
  // core is in every result, even if the save is missing or is not a list. Duplicates merge, and
  // unknown ids, values that are not strings and talents such as tempo are dropped one by one
  // without losing the valid entries beside them.
  const 例 表例[] = {
      {nullptr, {"core"}},
      {"[]", {"core"}},
      {R"("pick")", {"core"}},
      {R"({"pick": true})", {"core"}},
      {"null", {"core"}},
      {R"(["pick", "double", "core", "pick"])", {"core", "pick", "double"}},
      {R"(["dino_pick"])", {"core", "dino_loot"}},
      {R"(["tempo", "alien_power", "nope", "", 3, null, ["pick"], "abyss"])", {"core", "abyss"}},
  };
  for (const 例& 项 : 表例) {
    if (!项.json) {
      EXPECT_EQ(读科技(nullptr), 项.期望);
      continue;
    }
    const eng::Json 值 = eng::Json::parse(项.json);
    EXPECT_EQ(读科技(&值), 项.期望) << 项.json;
  }
}

// Levels from a save are untrusted: only numbers reach the formulas, and
// only as whole levels 0..20.
TEST(科技表, 读天赋) {
  struct 例 {
    const char* json;
    等级表 期望;
  };
  // Fractions are cut off, not rounded, so 19.999 becomes 19 and -0.5 becomes 0. Huge values have
  // to be limited before the conversion, since turning 1e300 into an int is undefined. Values of
  // another type leave no entry at all, not even a 0, and neither do ids that are not talents.
  const 例 表例[] = {
      {R"({"tempo": 20, "greed": 0, "alien_power": 7, "apple_bite": 1})",
       {{"tempo", 20}, {"greed", 0}, {"alien_power", 7}, {"apple_bite", 1}}},
      {R"({"tempo": 3.9, "greed": -0.5, "leg": 19.999})",
       {{"tempo", 3}, {"greed", 0}, {"leg", 19}}},
      {R"({"tempo": -2, "greed": -1e300})", {{"tempo", 0}, {"greed", 0}}},
      {R"({"tempo": 21, "greed": 1e9, "leg": 18446744073709551615, "hand": 1e300})",
       {{"tempo", 20}, {"greed", 20}, {"leg", 20}, {"hand", 20}}},
      {R"({"tempo": "5", "greed": true, "leg": null, "hand": [3], "power": {"x": 1}})", {}},
      {R"({"core": 3, "pick": 1, "nope": 5, "": 2})", {}},
      {R"([["tempo", 3]])", {}},
      {R"("tempo")", {}},
      {"7", {}},
      {"null", {}},
  };
  for (const 例& 项 : 表例) {
    const eng::Json 值 = eng::Json::parse(项.json);
    EXPECT_EQ(读天赋(&值), 项.期望) << 项.json;
  }
  EXPECT_EQ(读天赋(nullptr), 等级表{});
}

TEST(科技表, 自动选中) {
  struct 例 {
    std::string 名;
    局面 局;
    std::string 当前, 期望;
  };
  局面 有镐;
  有镐.已有.insert("pick");
  局面 练过;
  练过.天赋["tempo"] = 3;
  // A selection moves only when it is empty or an owned plain tech. The search then runs down the
  // table for a row not yet owned or not yet maxed, skipping collapsed branches, and keeps the old
  // value if there is none. It is looser than 可买: fine is chosen although heavy excludes it, and
  // abyss although the mutation switch is off.
  const 例 表例[] = {
      {"新开局", 局面{}, "", "pick"},
      {"选着已有的", 局面{}, "core", "pick"},
      {"选着没有的就不动", 局面{}, "bomb_heavy", "bomb_heavy"},
      {"没练的天赋也不动", 局面{}, "tempo", "tempo"},
      {"练过的天赋也不动", 练过, "tempo", "tempo"},
      {"没练满的天赋也能被选上",
       [] {
         局面 局 = 差不多全有({"alien"});
         // greed drops from 20 to 5, which makes it the one row left to choose, as alien is
         // collapsed.
         局.天赋["greed"] = 5;
         return 局;
       }(),
       "core", "greed"},
      {"顺着表找", 有镐, "pick", "scan"},
      {"收起的分支跳过；没有合格的就不动", 差不多全有({"alien"}), "core", "core"},
      {"没有合格的，空着也不动", 差不多全有({"alien"}), "", ""},
      {"分支打开就选它",
       [] {
         局面 局 = 差不多全有({"alien"});
         // The opposite of the case with the collapsed branch: the same purchases, but alien now
         // counts.
         局.收起.clear();
         return 局;
       }(),
       "core", "alien"},
      {"不看互斥", 差不多全有({"fine"}), "core", "fine"},
      {"不看异化分支", 差不多全有({"abyss"}), "core", "abyss"},
  };
  for (const 例& 项 : 表例) EXPECT_EQ(自动选中(项.局.况(), 项.当前), 项.期望) << 项.名;
}

TEST(科技表, 布局就是表里的位置) {
  // With a position in every row, nothing has to be searched for and the layout just returns the
  // table's values.
  const auto 位 = 布局();
  ASSERT_EQ(位.size(), 表.size());
  for (const 节点& n : 表) EXPECT_EQ(位.at(std::string(n.id)), n.pos) << n.id;
}

// Rows without a place go below their prerequisite: the nearest free column
// first, right before left; a prerequisite placed later makes them wait a
// pass, and one never placed leaves them around the root.
TEST(科技表, 找空位) {
  const 节点 行表[] = {
      {.id = "d", .from = "b", .有位置 = false},
      {.id = "r", .pos = {0, 0}},
      {.id = "a", .from = "r", .有位置 = false},
      {.id = "b", .from = "r", .有位置 = false},
      {.id = "c", .from = "r", .有位置 = false},
      {.id = "e", .from = "不存在", .有位置 = false},
      {.id = "f", .有位置 = false},
      // Just not near enough to take e's and f's spots.
      {.id = "挡甲", .pos = {-420, 399}},
      {.id = "挡乙", .pos = {629, 200}},
  };
  // Columns are 210 apart and rows 200. In the first pass a, b and c go below r at columns 0, 210
  // and -210; f has no prerequisite, goes around the root too and gets 420. d has to wait for b
  // and then lands below it at (210, 400). e never finds its prerequisite and comes last, at -420,
  // although it stands before f. The blockers are 209 and 199 away from those spots, one short of
  // a full step, and still do not block them.
  const auto 位 = 布局(行表);
  const std::pair<std::string, eng::Vec2> 期望[] = {
      {"r", {0, 0}},      {"a", {0, 200}},       {"b", {210, 200}},
      {"c", {-210, 200}}, {"f", {420, 200}},     {"d", {210, 400}},
      {"e", {-420, 200}}, {"挡甲", {-420, 399}}, {"挡乙", {629, 200}},
  };
  ASSERT_EQ(位.size(), std::size(期望));
  for (const auto& [id, 点] : 期望) EXPECT_EQ(位.at(id), 点) << id;
}

TEST(科技表, 找不到空位就放正下方) {
  // The rows only view their ids, so the strings must not move. A deque leaves its elements in
  // place when it grows at the end; a vector would relocate them.
  std::deque<std::string> 名;
  std::vector<节点> 行表;
  // Fills 13 columns and 6 rows, 78 spots in all, which leaves the search around the root nothing
  // free.
  for (int 列 = -6; 列 <= 6; ++列)
    for (int 排 = 1; 排 <= 6; ++排) {
      名.push_back(std::to_string(列) + "," + std::to_string(排));
      行表.push_back({.id = 名.back(), .pos = {列 * 210.0f, 排 * 200.0f}});
    }
  行表.push_back({.id = "晚来", .有位置 = false});
  // The spot straight below the root is already taken by the row "0,1". Overlapping is accepted
  // here, so a row gets a position in any case.
  EXPECT_EQ(布局(行表).at("晚来"), eng::Vec2(0, 200));
}

TEST(科技表, 效果文字) {
  struct 例 {
    std::string_view id;
    int 级;
    std::string 期望;
  };
  // The rows sit where a formula changes its behaviour. hand loses 0.06 per level: level 14 gives
  // 1 - 0.84 = 0.16, and level 15 would give 0.10 but stops at 0.15. power adds a coin every third
  // level, so from 4 the next comes at 6, while from 18 it would need 21, beyond the cap.
  // alien_freq loses 1.6 per level and stops at 10: 11.2 at 13, then 10.0 instead of 9.6. cherry
  // gains 0.35 per level, shown with one decimal.
  const 例 表例[] = {
      {"leg", 0, "跑腿速度 70 → 85 像素/秒"},
      {"leg", 5, "跑腿速度 145 → 160 像素/秒"},
      {"leg", 20, "跑腿速度 370 像素/秒（练到头了）"},
      {"hand", 0, "啄一口歇 1.00 → 0.94 秒"},
      {"hand", 14, "啄一口歇 0.16 → 0.15 秒"},
      {"hand", 15, "啄一口歇 0.15 → 0.15 秒"},
      {"hand", 20, "啄一口歇 0.15 秒（练到头了）"},
      {"power", 0, "啄碎的矿多掉 0 枚（再练 3 级多掉 1 枚）"},
      {"power", 2, "啄碎的矿多掉 0 → 1 枚金币"},
      {"power", 4, "啄碎的矿多掉 1 枚（再练 2 级多掉 1 枚）"},
      {"power", 16, "啄碎的矿多掉 5 枚（再练 2 级多掉 1 枚）"},
      {"power", 17, "啄碎的矿多掉 5 → 6 枚金币"},
      {"power", 18, "啄碎的矿多掉 6 枚金币（到头了，练满也就这样）"},
      {"power", 19, "啄碎的矿多掉 6 枚金币（到头了，练满也就这样）"},
      {"power", 20, "啄碎的矿多掉 6 枚金币（练到头了）"},
      {"tempo", 0, "点一下有 0% → 4% 的几率再白算一下"},
      {"tempo", 5, "点一下有 20% → 24% 的几率再白算一下"},
      {"tempo", 20, "点一下有 80% 的几率再白算一下（练到头了）"},
      {"greed", 5, "每敲碎一颗矿的金币 +40% → +48%"},
      {"greed", 20, "每敲碎一颗矿的金币 +160%（练到头了）"},
      {"fortune", 0, "这一层的稀有矿几率 +0.0 → +1.5‰，崩出宝藏 +0.0 → +0.5‰"},
      {"fortune", 5, "这一层的稀有矿几率 +7.5 → +9.0‰，崩出宝藏 +2.5 → +3.0‰"},
      {"fortune", 20, "这一层的稀有矿几率 +30.0‰、崩出宝藏 +10.0‰（练到头了）"},
      {"junkprice", 5, "仓库里的杂物多卖 30% → 36%"},
      {"junkprice", 20, "仓库里的杂物多卖 120%（练到头了）"},
      {"cherry", 0, "敲碎矿石摘到樱桃的几率 0.0% → 0.4%"},
      {"cherry", 10, "敲碎矿石摘到樱桃的几率 3.5% → 3.9%"},
      {"cherry", 20, "敲碎矿石摘到樱桃的几率 7.0%（练到头了）"},
      {"alien_power", 0, "一道激光让范围内的矿各挨 15 → 20 下"},
      {"alien_power", 20, "一道激光让范围内的矿各挨 115 下（练到头了）"},
      {"alien_freq", 0, "每隔 32.0 → 30.4 秒来一趟"},
      {"alien_freq", 13, "每隔 11.2 → 10.0 秒来一趟"},
      {"alien_freq", 20, "每隔 10.0 秒来一趟（练到头了）"},
      {"alien_sweep", 5, "一道激光罩住半径 120 → 127"},
      {"alien_sweep", 20, "一道激光罩住半径 225 的范围（练到头了）"},
  };
  for (const 例& 项 : 表例) EXPECT_EQ(效果文字(项.id, 项.级), 项.期望) << 项.id << " " << 项.级;
  // Out-of-range levels read as the nearest end.
  EXPECT_EQ(效果文字("leg", -3), 效果文字("leg", 0));
  EXPECT_EQ(效果文字("leg", 99), 效果文字("leg", 20));
  // These five talents have no effect text, just like plain techs and unknown ids, so callers have
  // to expect an empty string even for a valid talent.
  for (std::string_view id :
       {"thunder_fast", "thunder_wide", "thunder_power", "miasma", "apple_bite", "core", "nope"})
    for (int 级 : {0, 5, 20}) EXPECT_EQ(效果文字(id, 级), "") << id << " " << 级;
}

}  // namespace
