// Junk: the table and its qualities, the draw, the unit price (rules, no
// tree); then the ground item's life, the thrower's cap, pick-up, selling
// and the save on the real main screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/random.h"
#include "游戏代码/杂物表.h"
#include "游戏代码/游戏状态.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace {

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
  ASSERT_EQ(杂物表::表.size(), std::size(应));
  for (size_t i = 0; i < std::size(应); ++i) {
    SCOPED_TRACE(应[i].名字);
    EXPECT_EQ(杂物表::表[i].名字, 应[i].名字);
    EXPECT_EQ(杂物表::表[i].品质, 应[i].品质);
    EXPECT_EQ(杂物表::表[i].价, 应[i].价);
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
  const std::pair<int64_t, const char*> 例[] = {{1, "破旧"},  {50, "破旧"}, {51, "寻常"},
                                                {80, "寻常"}, {81, "精良"}, {95, "精良"},
                                                {96, "稀罕"}, {100, "稀罕"}};
  for (auto [r, 名] : 例) EXPECT_EQ(杂物表::按数取品质(r).名字, 名) << "r = " << r;
}

TEST(杂物表, 每件的机会是品质的机会均分给同品质的行) {
  eng::rng().seed_with(11);
  std::map<std::string_view, int> 数;
  constexpr int 次 = 40000;
  for (int i = 0; i < 次; ++i) {
    const 杂物表::杂物行* 行 = 杂物表::抽一件();
    ASSERT_TRUE(行);
    ++数[行->名字];
  }
  const std::map<std::string_view, double> 份{
      {"破旧", 0.125}, {"寻常", 0.1}, {"精良", 0.0375}, {"稀罕", 0.025}};
  for (const auto& 行 : 杂物表::表)
    EXPECT_NEAR(数[行.名字] / double(次), 份.at(行.品质), 0.008) << 行.名字;
}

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
    游戏状态 s;
    if (e.回收级) s.科技.天赋["junkprice"] = e.回收级;
    if (e.卖价) s.宝藏.特殊加成["卖价"] = e.卖价;
    if (e.鉴定) s.科技.已有.insert("appraise");
    EXPECT_EQ(杂物表::单价(s, e.名字), e.价)
        << e.名字 << " level " << e.回收级 << " bonus " << e.卖价 << " appraise " << e.鉴定;
  }
}

}  // namespace
