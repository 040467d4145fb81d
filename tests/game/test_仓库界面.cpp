// The warehouse screen alone, from its layout, in a 720 x 1280 headless tree:
// the grid's order and padding, the bottom buttons, the detail card's cases
// and placement, every request and its subject, the hold on a mystery item,
// refreshes while open; the main screen holding it hidden; and, for docs, a
// picture of a full warehouse with a card open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/游戏.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/金币算术.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

using eng::InputType;
using eng::Vec2;
using K = 仓库格子::种类;

namespace {

std::string 杂物图(std::string_view n) { return "游戏图片/杂物图片/" + std::string(n) + ".png"; }
std::string 宝藏图(std::string_view n) { return "游戏图片/宝藏图片/" + std::string(n) + ".png"; }

const eng::Color 破旧{0.78f, 0.74f, 0.66f, 1}, 寻常{0.72f, 0.87f, 0.6f, 1},
    精良{0.58f, 0.8f, 0.98f, 1}, 稀罕{1.0f, 0.82f, 0.36f, 1};
const eng::Color 上乘{0.6f, 0.84f, 1.0f, 1}, 珍奇{1.0f, 0.72f, 0.32f, 1};

仓库道具 道具(std::string 名, int64_t 数, std::string 用法, bool 拖, bool 用,
              std::string 介绍 = "") {
  return {名, 物品表::贴图(名), 数, std::move(用法), std::move(介绍), 拖, 用};
}

// A player a few floors in: bombs, a chest, a key, junk of every quality,
// two appraised treasures and two not yet, one mystery item.
struct 清单 {
  std::vector<仓库道具> 道具们{
      道具("普通炸弹", 3, "按住拖走", true, false), 道具("木头宝箱", 1, "点一下打开", false, true),
      道具("木头钥匙", 2, "开箱子要用", false, false,
           "敲碎矿石时偶尔会掉一把。木头宝箱得用钥匙才开得了：箱子捡进背包后，点它一下就开。")};
  std::vector<仓库杂物> 杂物们{{"烂木板", 杂物图("烂木板"), 5, "破旧", 破旧, 2},
                               {"生锈齿轮", 杂物图("生锈齿轮"), 2, "寻常", 寻常, 47},
                               {"碎玻璃", 杂物图("碎玻璃"), 1, "精良", 精良, 80},
                               {"罐头", 杂物图("罐头"), 1, "稀罕", 稀罕, 150}};
  std::vector<仓库宝藏> 宝藏们{{1, "怀表", 宝藏图("怀表"), true, "上乘", 190, 上乘},
                               {2, "金杯", 宝藏图("金杯"), false, "", 0, {}},
                               {3, "珍珠项链", 宝藏图("珍珠项链"), true, "珍奇", 420, 珍奇},
                               {4, "神秘化石", 宝藏图("神秘化石"), false, "", 0, {}}};
  std::vector<仓库神秘物品> 神秘们{{"远古巨肉", "", 1, false, false}};
  仓库图表 图表{{"远古巨肉", "游戏图片/交互宝藏/远古巨肉.png"}};
};

class 仓库界面测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::clock::use_virtual(true);
    eng::rng().seed_with(7);
    eng::set_data_root(KD_SOURCE_DIR);
    eng::register_ui_types();
    游戏::注册();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
    auto n = eng::instance_layout("游戏布局/仓库界面");
    s = dynamic_cast<仓库界面*>(n.get());
    ASSERT_TRUE(s);
    tree->change_scene(std::move(n));
    帧();
    s->请求拖出.connect([this](std::string n, Vec2 p) {
      请求.push_back("拖出 " + n);
      拖出点 = p;
    });
    s->请求使用.connect([this](std::string n) { 请求.push_back("使用 " + n); });
    s->请求卖出多件.connect([this](std::vector<std::string> ns) {
      std::string t = "卖出多件";
      for (auto& n : ns) t += " " + n;
      请求.push_back(t);
    });
    s->请求检查宝藏.connect([this](int i) { 请求.push_back("检查 " + std::to_string(i)); });
    s->请求卖出宝藏.connect([this](int i) { 请求.push_back("卖宝藏 " + std::to_string(i)); });
    s->请求一键卖出.connect([this] { 请求.push_back("一键卖出"); });
    s->请求一键鉴定.connect([this] { 请求.push_back("一键鉴定"); });
    s->请求揭晓.connect([this](std::string n) { 请求.push_back("揭晓 " + n); });
    s->请求解密.connect([this](std::string n) { 请求.push_back("解密 " + n); });
  }

  void 装(const 清单& c) { s->刷新(c.道具们, c.杂物们, c.宝藏们, c.神秘们, c.图表); }
  void 打开(const 清单& c = {}) {
    装(c);
    s->打开();
    秒(0.6);
  }
  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(eng::SceneTree::kFrameSeconds);
  }
  void 秒(double t) { tree->advance(t); }
  void 按(Vec2 p) {
    tree->push_touch(InputType::touch_press, p);
    帧();
  }
  void 放(Vec2 p) {
    tree->push_touch(InputType::touch_release, p);
    帧();
  }
  void 点(Vec2 p) {
    按(p);
    放(p);
  }
  Vec2 心(仓库格子* g) { return g->global_rect().center(); }
  // The first cell of this kind and name.
  仓库格子* 格(K k, std::string_view 名 = {}) {
    for (仓库格子* g : s->格子())
      if (g->kind() == k && (名.empty() || g->名字 == 名)) return g;
    ADD_FAILURE() << "no such cell: " << 名;
    return nullptr;
  }
  std::string 卡字(std::string_view 名) {
    eng::Label* l = s->卡片字(名);
    return l && l->visible() ? l->text() : "";
  }

  std::unique_ptr<eng::SceneTree> tree;
  仓库界面* s = nullptr;
  std::vector<std::string> 请求;
  Vec2 拖出点;
};

TEST_F(仓库界面测试, CellsGoMysteryItemsJunkTreasuresAndPadToFullRows) {
  struct 例 {
    int 道具, 杂物, 宝藏, 神秘;
    size_t 格数;
  };
  for (例 e : {例{0, 0, 0, 0, 32}, 例{1, 1, 1, 1, 32}, 例{8, 9, 8, 8, 36}, 例{0, 0, 36, 0, 36},
               例{0, 37, 0, 0, 40}}) {
    SCOPED_TRACE(testing::Message() << e.道具 << "/" << e.杂物 << "/" << e.宝藏 << "/" << e.神秘);
    清单 c;
    c.道具们.assign(e.道具, c.道具们[0]);
    c.杂物们.assign(e.杂物, c.杂物们[0]);
    c.宝藏们.assign(e.宝藏, c.宝藏们[0]);
    c.神秘们.assign(e.神秘, c.神秘们[0]);
    for (int i = 0; i < e.杂物; ++i) c.杂物们[i].名字 += std::to_string(i);
    for (int i = 0; i < e.宝藏; ++i) c.宝藏们[i].序号 = i + 1;
    打开(c);
    ASSERT_EQ(s->格数(), static_cast<int>(e.格数));
    std::vector<K> 应;
    应.insert(应.end(), e.神秘, K::神秘);
    应.insert(应.end(), e.道具, K::道具);
    应.insert(应.end(), e.杂物, K::杂物);
    应.insert(应.end(), e.宝藏, K::宝藏);
    应.resize(e.格数, K::空);
    // The top and, scrolled down, the bottom: each cell where its entry is.
    std::vector<bool> 见过(e.格数);
    for (int 滚 : {0, 1 << 20}) {
      s->滚动()->set_scroll(滚);
      帧();
      int 上一个 = -1;
      for (仓库格子* g : s->格子()) {
        ASSERT_GE(g->位, 0);
        ASSERT_LT(g->位, static_cast<int>(e.格数));
        if (上一个 >= 0) {
          EXPECT_EQ(g->位, 上一个 + 1) << "in grid order, no gaps";
        }
        上一个 = g->位;
        EXPECT_EQ(g->kind(), 应[g->位]) << "cell " << g->位;
        见过[g->位] = true;
      }
    }
    EXPECT_EQ(std::count(见过.begin(), 见过.end(), false), 0) << "every place had its cell";
    EXPECT_EQ(s->空提示字()->visible(), e.道具 + e.杂物 + e.宝藏 + e.神秘 == 0);
    s->滚动()->set_scroll(0);
    帧();
  }
  // Four columns 6 px apart, cells stretched to the row but never under 132 x 140.
  std::vector<仓库格子*> 格们 = s->格子();
  for (int i = 0; i < 4; ++i) {
    eng::Rect2 r = 格们[i]->global_rect();
    EXPECT_GE(r.size.x, 132);
    EXPECT_GE(r.size.y, 140);
    EXPECT_FLOAT_EQ(r.pos.y, 格们[0]->global_rect().pos.y);
    if (i > 0) {
      EXPECT_NEAR(r.pos.x - 格们[i - 1]->global_rect().end().x, 6, 1);
    }
  }
  EXPECT_NEAR(格们[4]->global_rect().pos.y - 格们[0]->global_rect().end().y, 6, 1);
}

TEST_F(仓库界面测试, BottomButtonsCountWhatCanBeSoldAndAppraised) {
  struct 例 {
    const char* 名;
    std::vector<仓库杂物> 杂物;
    std::vector<仓库宝藏> 宝藏;
    std::string 卖字, 鉴字;
  };
  清单 c;
  std::vector<仓库宝藏> 未检{c.宝藏们[1], c.宝藏们[3]};
  // Hand-edited saves: prices and counts at the coin cap sum past 64 bits.
  const int64_t 顶 = 金币算术::金币上限;
  const std::string 顶短 = 数字格式::短(顶);
  std::vector<仓库宝藏> 满价;
  for (int i = 1; i <= 1100; ++i)
    满价.push_back({i, "怀表", 宝藏图("怀表"), true, "传世", 顶, 上乘});
  std::vector<例> 例们{
      {"empty", {}, {}, "一键卖出", "一键鉴定"},
      {"only unappraised", {}, 未检, "一键卖出", "一键鉴定 2 件"},
      // 5 x 2 + 2 x 47 + 80 + 150 + 190 + 420
      {"everything", c.杂物们, c.宝藏们, "一键卖出 11 件 · +944", "一键鉴定 2 件"},
      {"big sum in short form",
       {{"罐头", 杂物图("罐头"), 100, "稀罕", 稀罕, 150}},
       {},
       "一键卖出 100 件 · +15K",
       "一键鉴定"},
      {"1100 treasures at the cap", {}, 满价, "一键卖出 1100 件 · +" + 顶短, "一键鉴定"},
      {"junk counted to the cap",
       {{"罐头", 杂物图("罐头"), 顶, "稀罕", 稀罕, 150},
        {"烂木板", 杂物图("烂木板"), 顶, "破旧", 破旧, 2}},
       {},
       "一键卖出 " + std::to_string(顶) + " 件 · +" + 顶短,
       "一键鉴定"},
      {"an appraised piece priced 0 is not for sale",
       {},
       {{1, "怀表", 宝藏图("怀表"), true, "上乘", 0, 上乘}},
       "一键卖出",
       "一键鉴定"}};
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.名);
    s->刷新({}, e.杂物, e.宝藏);
    EXPECT_EQ(s->一键卖出()->text(), e.卖字);
    EXPECT_EQ(s->一键鉴定()->text(), e.鉴字);
    EXPECT_EQ(s->一键卖出()->disabled(), e.卖字 == "一键卖出");
    EXPECT_EQ(s->一键鉴定()->disabled(), e.鉴字 == "一键鉴定");
  }
}

TEST_F(仓库界面测试, EveryRequestCarriesItsSubject) {
  清单 c;
  struct 例 {
    const char* 做什么;
    std::function<void()> 动作;
    std::vector<std::string> 应;
  };
  auto 卡钮 = [&](K k, std::string_view 名) {
    return [=, this] {
      点(心(格(k, 名)));
      ASSERT_TRUE(s->卡片开着());
      秒(0.3);
      点(s->卡片操作()->global_rect().center());
    };
  };
  std::vector<例> 例们{
      {"press a draggable item", [&] { 按(心(格(K::道具, "普通炸弹"))); }, {"拖出 普通炸弹"}},
      {"press a chest", [&] { 按(心(格(K::道具, "木头宝箱"))); }, {"使用 木头宝箱"}},
      {"sell one kind of junk", 卡钮(K::杂物, "生锈齿轮"), {"卖出多件 生锈齿轮"}},
      {"sell an appraised treasure", 卡钮(K::宝藏, "怀表"), {"卖宝藏 1"}},
      {"inspect an unappraised one", 卡钮(K::宝藏, "金杯"), {"检查 2"}},
      {"sell all", [&] { 点(s->一键卖出()->global_rect().center()); }, {"一键卖出"}},
      {"appraise all", [&] { 点(s->一键鉴定()->global_rect().center()); }, {"一键鉴定"}},
      {"a key is only looked at", [&] { 点(心(格(K::道具, "木头钥匙"))); }, {}},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.做什么);
    打开(c);
    请求.clear();
    e.动作();
    EXPECT_EQ(请求, e.应);
  }
  // The drag starts from the cell's centre on screen.
  打开(c);
  请求.clear();
  按(心(格(K::道具, "普通炸弹")));
  EXPECT_EQ(拖出点, 心(格(K::道具, "普通炸弹")));
  放(心(格(K::道具, "普通炸弹")));

  // A revealed mystery item: one decryption per touch, and per desktop click.
  c.神秘们[0].已揭晓 = true;
  打开(c);
  请求.clear();
  点(心(格(K::神秘)));
  EXPECT_EQ(请求, std::vector<std::string>{"解密 远古巨肉"});
  Vec2 p = 心(格(K::神秘));
  tree->push_input(eng::InputEvent::mouse(true, p));
  tree->push_input(eng::InputEvent::touch(InputType::touch_press, p, 0, true));
  tree->push_input(eng::InputEvent::mouse(false, p));
  tree->push_input(eng::InputEvent::touch(InputType::touch_release, p, 0, true));
  帧();
  EXPECT_EQ(请求.size(), 2u);

  // Disabled bottom buttons send nothing.
  s->刷新({}, {});
  请求.clear();
  点(s->一键卖出()->global_rect().center());
  点(s->一键鉴定()->global_rect().center());
  EXPECT_TRUE(请求.empty());

  // The backdrop closes the screen.
  点({360, 30});
  EXPECT_FALSE(s->开着());
  秒(0.3);
  EXPECT_FALSE(s->visible());
}

// Once closing has begun the warehouse answers no tap in its fade: nothing
// is dragged out, used, sold, appraised, revealed or opened on a card.
TEST_F(仓库界面测试, AClosingWarehouseTakesNoTaps) {
  清单 c;
  struct 例 {
    const char* 做什么;
    std::function<void()> 动作;
  };
  const 例 例们[] = {
      {"press a draggable item", [&] { 按(心(格(K::道具, "普通炸弹"))); }},
      {"press a chest", [&] { 按(心(格(K::道具, "木头宝箱"))); }},
      {"tap junk", [&] { 点(心(格(K::杂物, "生锈齿轮"))); }},
      {"tap a treasure", [&] { 点(心(格(K::宝藏, "怀表"))); }},
      {"sell all", [&] { 点(s->一键卖出()->global_rect().center()); }},
      {"appraise all", [&] { 点(s->一键鉴定()->global_rect().center()); }},
      {"hold a mystery item",
       [&] {
         按(心(格(K::神秘)));
         秒(0.1);
       }},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.做什么);
    打开(c);
    请求.clear();
    s->关闭();
    帧();
    ASSERT_TRUE(s->visible()) << "still fading";
    e.动作();
    EXPECT_TRUE(请求.empty());
    EXPECT_FALSE(s->卡片开着());
    秒(0.3);
    放({360, 30});
    EXPECT_FALSE(s->visible());
  }
}

TEST_F(仓库界面测试, CardsSayWhatTheCellHolds) {
  清单 c;
  打开(c);
  struct 例 {
    K 种;
    const char *名, *小字, *中行, *钱行, *钮;
  };
  for (例 e : {例{K::道具, "木头钥匙", "开箱子要用", "背包里放着 ×2", nullptr, ""},
               例{K::杂物, "烂木板", "破旧 · 一件 2 金币", "仓库里堆着 ×5", "全卖掉能换 10 金币",
                  "卖出 · +10"},
               例{K::宝藏, "怀表", "上乘 · 值 190 金币", "这件已经检查过了", "卖出能换 190 金币",
                  "卖出 · +190"},
               例{K::宝藏, "金杯", "成色、价钱都还不知道", "老物件得亲手看过才算数",
                  "按「检查」当场开出来", "检查"}}) {
    SCOPED_TRACE(e.名);
    点(心(格(e.种, e.名)));
    ASSERT_TRUE(s->卡片开着());
    EXPECT_EQ(卡字("名字"), e.名);
    EXPECT_EQ(卡字("小字"), e.小字);
    EXPECT_EQ(卡字("中行"), e.中行);
    EXPECT_EQ(卡字("钱行"), e.钱行 ? e.钱行 : c.道具们[2].介绍);
    EXPECT_EQ(s->卡片操作()->visible() ? s->卡片操作()->text() : "", e.钮);
    // Junk and treasures mark their cell; items do not.
    EXPECT_EQ(s->选中格(), e.种 == K::道具 ? nullptr : 格(e.种, e.名));
    点(s->卡片关闭()->global_rect().center());
    秒(0.2);
    EXPECT_FALSE(s->卡片开着());
    EXPECT_EQ(s->选中格(), nullptr);
  }
  // A count at the coin cap: the card's sum stops there as the sale does.
  const std::string 顶 = std::to_string(金币算术::金币上限);
  s->刷新({}, {{"罐头", 杂物图("罐头"), 金币算术::金币上限, "稀罕", 稀罕, 150}});
  点(心(格(K::杂物, "罐头")));
  EXPECT_EQ(卡字("钱行"), "全卖掉能换 " + 顶 + " 金币");
  EXPECT_EQ(s->卡片操作()->text(), "卖出 · +" + 顶);
}

TEST_F(仓库界面测试, TapsOpenCloseAndSwitchTheOneCard) {
  清单 c;
  打开(c);
  仓库格子* 木板 = 格(K::杂物, "烂木板");
  // A cell the open card does not cover: first column, next row.
  仓库格子* 怀表 = 格(K::宝藏, "怀表");
  点(心(木板));
  EXPECT_TRUE(s->卡片开着());
  EXPECT_EQ(s->选中格(), 木板);
  点(心(木板));  // the same cell again closes it
  秒(0.2);
  EXPECT_FALSE(s->卡片开着());
  EXPECT_FALSE(s->卡片()->visible());

  点(心(木板));
  点(心(怀表));  // another cell moves the card and the mark
  EXPECT_EQ(s->选中格(), 怀表);
  EXPECT_EQ(卡字("名字"), "怀表");
  点(心(格(K::空)));  // an empty cell changes nothing
  EXPECT_TRUE(s->卡片开着());
  eng::Rect2 r = 怀表->global_rect();
  点({r.end().x + 3, r.center().y});  // the gap between cells closes it
  秒(0.2);
  EXPECT_FALSE(s->卡片开着());
  EXPECT_EQ(s->选中格(), nullptr);
}

TEST_F(仓库界面测试, TheCardSitsBesideItsCellInsideThePanel) {
  清单 c;
  c.杂物们.resize(1);
  c.道具们.clear();
  c.神秘们.clear();
  c.宝藏们.clear();
  for (int i = 0; i < 15; ++i)
    c.杂物们.push_back({"杂" + std::to_string(i), 杂物图("破布"), 1, "破旧", 破旧, 1});
  打开(c);
  eng::Control* 面板 = s->面板();
  float W = 面板->size().x;
  std::vector<仓库格子*> 格们 = s->格子();
  for (int i : {0, 1, 2, 3, 9, 13}) {
    SCOPED_TRACE(i);
    点(心(格们[i]));
    秒(0.3);
    ASSERT_TRUE(s->卡片开着());
    eng::Rect2 卡 = s->卡片()->rect();  // panel coordinates
    eng::Rect2 格子 = {面板->to_local(格们[i]->global_rect().pos), 格们[i]->size()};
    EXPECT_FLOAT_EQ(卡.size.x, 330);
    EXPECT_GE(卡.pos.x, 12);
    EXPECT_LE(卡.end().x, W - 12 + 0.01f);
    EXPECT_GE(卡.pos.y, 112);
    EXPECT_LE(卡.end().y, 面板->size().y - 12 + 0.01f);
    // 147 px cells in a 680 px panel: the third column's right position is
    // pushed back over the cell by the clamp, so it opens on the left.
    int 列 = i % 4;
    if (列 < 2) {
      EXPECT_GE(卡.pos.x, 格子.end().x - 0.5f) << "on the right";
    } else {
      EXPECT_LE(卡.end().x, 格子.pos.x + 0.5f) << "on the left";
    }
    if (列 == 0) {
      EXPECT_NEAR(卡.pos.x, 格子.end().x + 26, 0.5f);
    }
    if (列 == 3) {
      EXPECT_NEAR(卡.end().x, 格子.pos.x - 26, 0.5f);
    }
    if (列 == 1) {
      EXPECT_NEAR(卡.pos.x, W - 330 - 12, 0.5f) << "clamped to the panel";
    }
    if (卡.pos.y > 112 + 0.5f && 卡.end().y < 面板->size().y - 12 - 0.5f) {
      EXPECT_NEAR(卡.center().y, 格子.center().y, 0.5f);
    }
    点(s->卡片关闭()->global_rect().center());
    秒(0.2);
  }
  // Scrolling carries the card along with its cell.
  点(心(格们[13]));
  秒(0.3);
  float 差 = s->卡片()->position().y - 面板->to_local(格们[13]->global_rect().pos).y;
  s->滚动()->set_scroll(100);
  帧(2);
  EXPECT_NEAR(s->卡片()->position().y - 面板->to_local(格们[13]->global_rect().pos).y, 差, 0.5f);
}

TEST_F(仓库界面测试, OnlyCellsTheScrollAreaShowsAreDrawn) {
  清单 c;
  c.宝藏们.clear();
  for (int i = 0; i < 60; ++i)
    c.宝藏们.push_back({i + 1, "金杯", 宝藏图("金杯"), false, "", 0, {}});
  打开(c);
  std::vector<仓库格子*> 格们 = s->格子();
  EXPECT_TRUE(格们.front()->在视野());
  EXPECT_FALSE(格们.back()->在视野());
  s->滚动()->set_scroll(s->滚动()->max_scroll());
  帧();
  格们 = s->格子();
  EXPECT_FALSE(格们.front()->在视野());
  EXPECT_TRUE(格们.back()->在视野());
  EXPECT_TRUE(格们.back()->体->visible());
  EXPECT_EQ(格们.back()->序号, 60);
}

// A long game's hoard: cells only for the rows in view and one on either
// side, handed on as the grid scrolls, none while closed; the card and the
// mark follow their entry wherever its cell is.
TEST_F(仓库界面测试, CellsExistOnlyForTheRowsInView) {
  清单 c;
  c.神秘们.clear();
  c.宝藏们.clear();
  for (int i = 0; i < 5000; ++i)
    c.宝藏们.push_back({i + 1, "金杯", 宝藏图("金杯"), i % 2 == 0, "上乘", 100 + i, 上乘});
  装(c);
  EXPECT_TRUE(s->格子().empty()) << "closed";
  eng::Node* 网格 = s->get_node("面板/滚动/边距/格子父控件");
  ASSERT_TRUE(网格);
  EXPECT_EQ(网格->child_count(), 0u);
  打开(c);
  // 922 px of view over 146 px rows: seven rows seen, one more either side.
  const size_t 最多 = 4 * 10;
  EXPECT_LE(s->格子().size(), 最多);
  EXPECT_EQ(s->滚动()->max_scroll(), (5007 + 3) / 4 * 146 - 6 + 20 - 922);
  for (int 滚 : {146, 5000, 90000, 1 << 20, 300, 0}) {
    SCOPED_TRACE(滚);
    s->滚动()->set_scroll(滚);
    帧();
    std::vector<仓库格子*> 格们 = s->格子();
    EXPECT_LE(格们.size(), 最多);
    EXPECT_LE(网格->child_count(), 最多 + 2 * 4 * 2) << "cells handed on, not piled up";
    // What a cell shows is its entry's: serial, texts and place in the grid.
    for (仓库格子* g : 格们) {
      int 项 = g->位 - 7;  // after the items and the junk
      if (项 < 0 || 项 >= 5000) continue;
      const 仓库宝藏& b = c.宝藏们[static_cast<size_t>(项)];
      EXPECT_EQ(g->序号, b.序号);
      EXPECT_EQ(g->角标->text(), b.已检查 ? std::to_string(b.价) : "？");
      EXPECT_FLOAT_EQ(g->global_rect().pos.y - 格们.front()->global_rect().pos.y,
                      static_cast<float>((g->位 / 4 - 格们.front()->位 / 4) * 146));
    }
    // The rows seen have their cells.
    eng::Rect2 看 = s->滚动()->global_rect();
    int 见 = 0;
    for (仓库格子* g : 格们) 见 += g->在视野() && g->global_rect().intersects(看);
    EXPECT_GE(见, 4 * 6);
  }
  // Among treasures, scrolling refills the cells it has and makes none.
  s->滚动()->set_scroll(146 * 100);
  帧();
  std::vector<eng::Weak<仓库格子>> 原有;
  for (仓库格子* g : s->格子()) 原有.push_back(g->weak<仓库格子>());
  for (int 滚 : {146 * 101, 146 * 100 + 70, 146 * 900, 146 * 100}) {
    s->滚动()->set_scroll(滚);
    帧();
  }
  size_t 还在 = 0;
  for (auto& g : 原有) 还在 += static_cast<bool>(g);
  EXPECT_EQ(还在, 原有.size()) << "the same cells, refilled";

  // A card open on a treasure: scrolled far away and back, it follows its
  // entry, and the mark comes back with the cell.
  s->滚动()->set_scroll(146 * 100);
  帧();
  仓库格子* 这格 = nullptr;
  for (仓库格子* g : s->格子())
    if (!这格 && s->滚动()->global_rect().intersection(g->global_rect()) == g->global_rect())
      这格 = g;
  ASSERT_TRUE(这格);
  int 序号 = 这格->序号;
  点(心(这格));
  秒(0.3);
  ASSERT_TRUE(s->卡片开着());
  EXPECT_EQ(s->选中格(), 这格);
  float 差 = s->卡片()->global_rect().center().y - 心(这格).y;
  s->滚动()->set_scroll(146 * 1000);
  帧();
  EXPECT_EQ(s->选中格(), nullptr) << "no cell there now";
  for (仓库格子* g : s->格子()) EXPECT_NE(g->序号, 序号);
  s->滚动()->set_scroll(146 * 100);
  帧();
  ASSERT_TRUE(s->选中格());
  EXPECT_EQ(s->选中格()->序号, 序号);
  EXPECT_NEAR(s->卡片()->global_rect().center().y - 心(s->选中格()).y, 差, 0.5f);
  秒(0.3);
  点(s->卡片操作()->global_rect().center());
  EXPECT_EQ(请求.back(), (序号 % 2 ? "卖宝藏 " : "检查 ") + std::to_string(序号));

  // Closed, the cells go; a refresh while closed makes none.
  s->关闭();
  秒(0.3);
  帧();
  EXPECT_EQ(网格->child_count(), 0u);
  c.宝藏们.pop_back();
  装(c);
  帧();
  EXPECT_EQ(网格->child_count(), 0u);
  EXPECT_EQ(s->宝藏单().size(), 4999u);
}

TEST_F(仓库界面测试, AHoldRevealsOnceAtFullChargeAndRetreatsBeforeIt) {
  清单 c;
  打开(c);
  仓库格子* 神 = 格(K::神秘);
  Vec2 原位 = s->面板()->position();
  Vec2 图位 = 神->图->position();
  EXPECT_EQ(神->名字行->text(), "？？？");
  EXPECT_EQ(神->提示行->text(), "长按检查");

  // 1.1 s and let go: the ring nearly full, then nothing.
  按(心(神));
  秒(1.1 - 1.0 / 60);
  EXPECT_TRUE(s->蓄力中());
  EXPECT_NEAR(s->蓄力进度(), 0.96f, 0.01f);
  EXPECT_TRUE(神->环->visible());
  EXPECT_NE(s->面板()->position(), 原位) << "the panel trembles";
  EXPECT_GT(神->图->modulate().r, 1.3f);
  放(心(神));
  EXPECT_FALSE(s->蓄力中());
  EXPECT_EQ(s->面板()->position(), 原位);
  EXPECT_EQ(神->图->position(), 图位);
  EXPECT_EQ(神->图->scale(), Vec2(1, 1));
  秒(0.25);
  EXPECT_FALSE(神->环->visible());
  EXPECT_TRUE(请求.empty());

  // 1.15 s: the request once, however long the finger stays.
  按(心(神));
  秒(1.15 - 1.0 / 60);
  EXPECT_EQ(请求, std::vector<std::string>{"揭晓 远古巨肉"});
  EXPECT_FALSE(s->蓄力中());
  秒(0.5);
  放(心(神));
  EXPECT_EQ(请求.size(), 1u);
  EXPECT_EQ(s->面板()->position(), 原位) << "the hard shake ends at rest";

  // A refresh in mid-hold drops it cleanly.
  按(心(神));
  秒(0.5);
  装(c);
  EXPECT_FALSE(s->蓄力中());
  EXPECT_EQ(s->面板()->position(), 原位);
  秒(1.0);
  放(心(格(K::神秘)));
  EXPECT_EQ(请求.size(), 1u);
}

TEST_F(仓库界面测试, ARefreshClosesTheCardAndAnAppraisalReopensIt) {
  清单 c;
  打开(c);
  点(心(格(K::宝藏, "金杯")));
  ASSERT_TRUE(s->卡片开着());
  // The appraisal's answer: fresh lists, then that treasure shown.
  c.宝藏们[1] = {2, "金杯", 宝藏图("金杯"), true, "珍奇", 300, 珍奇};
  装(c);
  EXPECT_FALSE(s->卡片()->visible());
  EXPECT_EQ(s->选中格(), nullptr);
  s->亮出宝藏(2);
  ASSERT_TRUE(s->卡片开着());
  EXPECT_EQ(卡字("小字"), "珍奇 · 值 300 金币");
  EXPECT_EQ(s->选中格(), 格(K::宝藏, "金杯"));
  // A serial the lists no longer hold, or a closed screen: nothing.
  s->亮出宝藏(99);
  EXPECT_FALSE(s->卡片开着());
  s->关闭();
  秒(0.3);
  s->亮出宝藏(2);
  EXPECT_FALSE(s->卡片()->visible());
}

TEST_F(仓库界面测试, TheSecondTapOfADoubleTapOnInspectDoesNotSell) {
  清单 c;
  struct 例 {
    double 隔;  // seconds between the card coming back and the second tap
    std::vector<std::string> 应;
  };
  const 例 例们[] = {{0.05, {"检查 2"}}, {0.2, {"检查 2"}}, {0.4, {"检查 2", "卖宝藏 2"}}};
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.隔);
    c.宝藏们[1] = {2, "金杯", 宝藏图("金杯"), false, "", 0, {}};
    打开(c);
    点(心(格(K::宝藏, "金杯")));
    秒(0.4);
    请求.clear();
    Vec2 钮 = s->卡片操作()->global_rect().center();
    点(钮);
    // The appraisal's answer: the card comes back with 卖出 in the same spot.
    c.宝藏们[1] = {2, "金杯", 宝藏图("金杯"), true, "珍奇", 300, 珍奇};
    装(c);
    s->亮出宝藏(2);
    ASSERT_EQ(s->卡片操作()->text(), "卖出 · +300");
    秒(e.隔);
    ASSERT_TRUE(s->卡片操作()->global_rect().contains(钮)) << "卖出 is where 检查 was";
    点(钮);
    EXPECT_EQ(请求, e.应);
    s->关闭();
    秒(0.4);
  }
}

// The main screen carries the warehouse, hidden until asked for.
class 仓库在主界面测试 : public 主界面测试 {};

TEST_F(仓库在主界面测试, TheMainScreenHoldsItHiddenWithItsDrawerButton) {
  游戏主界面* m = 打开();
  ASSERT_TRUE(m);
  auto* 仓 = m->get<仓库界面>("仓库界面");
  ASSERT_TRUE(仓);
  EXPECT_FALSE(仓->visible());
  EXPECT_TRUE(仓->格子().empty()) << "no cells while closed";
  m->仓库->_打开仓库();
  秒(0.5);
  EXPECT_EQ(仓->格子().size(), 32u);
  EXPECT_TRUE(m->get<eng::Button>("游戏菜单/菜单背景/仓库按钮"));
}

// KD_WRITE_DOCS=1: a stocked warehouse with a junk card open, drawn by the
// GPU canvas to docs/warehouse.png.

TEST_F(仓库界面测试, DocsPictureOfAStockedWarehouse) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  // Built again under real font metrics, so the texts are measured as drawn.
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  auto n = eng::instance_layout("游戏布局/仓库界面");
  s = dynamic_cast<仓库界面*>(n.get());
  ASSERT_TRUE(s);
  tree->change_scene(std::move(n));
  帧();
  打开(清单{});
  点(心(格(K::杂物, "生锈齿轮")));
  秒(0.5);
  eng::Image img = 文档画布::画(*tree);
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/warehouse.png");
}

}  // namespace
