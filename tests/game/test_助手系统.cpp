// Hiring assistants on the main screen: price and cap, the card, the naming
// dialog, placing them on the field, presses over them, feeding from stock,
// and their keys in the save.
#include "engine/core/input.h"
#include "engine/services/json.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"

using eng::Json;
using eng::Vec2;

namespace {
// These tests mostly write a save, open the main screen from it, act through the card, the naming
// dialog or the assistant system, and compare the live state with what is saved again. Hiring runs
// from a tap on the card to the dialog, and only its confirm button spends coins, raises the count
// and puts a dinosaur on the field. Count, names and red flags run in parallel by index, so they
// have to stay the same length. Some tests edit the state directly; where a tech or bonus is
// changed that way, the tech event must be emitted before the cap or the card follows.
class 助手系统测试 : public 主界面测试 {
 protected:
  static eng::Control* 卡(游戏主界面* s) { return s->卡片->_卡("助手"); }
  // Finds the open naming dialog on the effects layer. One that is already closing is passed over,
  // so null means none is taking input even while an old one still fades.
  static 取名框* 框(游戏主界面* s) {
    for (eng::Node* c : s->_特效层->children())
      if (auto* k = dynamic_cast<取名框*>(c); k && !k->在关()) return k;
    return nullptr;
  }
  // Sends the text as an input event through the tree, so it lands in whichever field has the
  // focus, and runs a frame to have it handled.
  void 打字(const std::string& 字) {
    eng::InputEvent e;
    e.type = eng::InputType::text;
    e.text = 字;
    tree->push_input(e);
    帧();
  }
};
}  // namespace

TEST_F(助手系统测试, PricesGrowByThreePointTwoAndTheCapCountsItsSources) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // The price is 120 * 3.2^n, rounded: 1228.8 becomes 1229 and 3932.16 becomes 3932. At 200 the
  // power is far too large for the integer type, so it stops at 2^53 - 1, the last value up to
  // which a double holds every integer.
  const std::pair<int, int64_t> 价[] = {
      {0, 120}, {1, 384}, {2, 1229}, {3, 3932}, {200, 9007199254740991}};
  for (auto [n, 钱] : 价) {
    s->_状态.助手._助手数 = n;
    EXPECT_EQ(s->助手->_下一只助手价钱(), 钱) << n;
  }
  s->_状态.助手._助手数 = 0;
  EXPECT_EQ(s->_状态.助手.助手上限, 3);
  s->_状态.科技.已有.insert("dino_more");
  s->_状态.图鉴._图鉴已见.insert("恐龙蛋");
  s->_状态.宝藏.特殊加成["助手上限"] = 1.7;
  s->事件.科技变了.emit();
  // From the base of 3, the tech, the egg in the codex and the bonus add one each; the bonus of
  // 1.7 counts as 1, its fraction dropped.
  EXPECT_EQ(s->_状态.助手.助手上限, 6);
}

TEST_F(助手系统测试, HiringGoesThroughTheDialogAndPutsANamedDinosaurOnTheField) {
  写存档(R"({"金币": 1000, "科技": ["hire"]})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s);
  ASSERT_TRUE(卡(s));
  EXPECT_TRUE(卡(s)->visible());

  s->卡片->点卡("助手");
  取名框* k = 框(s);
  ASSERT_TRUE(k) << "a tap opens the naming dialog";
  EXPECT_EQ(k->输入框()->text(), "恐龙1");
  EXPECT_EQ(s->_状态.金币._金币, 1000) << "nothing is spent before the name";
  // The field is already filled with the suggested name, so it is selected first for the typing to
  // replace it rather than add to it.
  k->输入框()->select_all();
  打字("小绿");
  // Both presses go through k, with no frame between them, so the dialog is certainly still there
  // for the second.
  k->确定钮()->pressed.emit();
  k->确定钮()->pressed.emit();  // a second confirm during the fade hires nothing more
  帧();
  EXPECT_EQ(s->_状态.助手._助手数, 1);
  // One hire at the first price: 1000 - 120. A second hire would have cost another 384.
  EXPECT_EQ(s->_状态.金币._金币, 880);
  ASSERT_EQ(s->_状态.助手._助手名字, std::vector<std::string>{"小绿"});
  auto 们 = s->助手->_助手们();
  ASSERT_EQ(们.size(), 1u);
  EXPECT_EQ(们[0]->名字, "小绿");
  EXPECT_EQ(们[0]->parent(), s->矿场->部件.矿场);
  EXPECT_TRUE(有字(s, "小绿 来帮忙了！"));
  Json 存 = 存下的();
  EXPECT_EQ(存["助手"], 1);
  EXPECT_EQ(存["助手名字"], Json::array({"小绿"}));

  // Cancelling spends nothing.
  s->卡片->点卡("助手");
  ASSERT_TRUE(框(s));
  // The suggestion is numbered from the current count plus one.
  EXPECT_EQ(框(s)->输入框()->text(), "恐龙2");
  框(s)->取消钮()->pressed.emit();
  秒(0.5);
  EXPECT_EQ(s->_状态.助手._助手数, 1);
  EXPECT_EQ(s->_状态.金币._金币, 880);
  EXPECT_FALSE(框(s));
}

TEST_F(助手系统测试, AFullCardLeavesAndComesBackWhenTheCapRises) {
  // The save has a count but no names, which still has to put three dinosaurs on the field.
  写存档(R"({"金币": 99999, "科技": ["hire"], "助手": 3})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && 卡(s));
  EXPECT_FALSE(卡(s)->visible()) << "a full card is not shown after loading";
  EXPECT_EQ(s->助手->_助手们().size(), 3u);
  s->卡片->点卡("助手");
  EXPECT_TRUE(有字(s, "助手已经雇满 3 只了"));
  EXPECT_FALSE(框(s));

  s->_状态.科技.已有.insert("dino_more");
  s->事件.科技变了.emit();
  帧(2);
  EXPECT_TRUE(卡(s)->visible()) << "room for one more";
  s->卡片->点卡("助手");
  ASSERT_TRUE(框(s));
  框(s)->确定钮()->pressed.emit();
  帧();
  EXPECT_EQ(s->_状态.助手._助手数, 4);
  // The fourth costs the price for three already hired, 3932.
  EXPECT_EQ(s->_状态.金币._金币, 99999 - 3932);
  EXPECT_EQ(s->_状态.助手._助手名字.back(), "恐龙4");
  秒(3);
  EXPECT_FALSE(卡(s)->visible()) << "the card flew away once its coins arrived";
}

TEST_F(助手系统测试, TheCardWaitsForTheHireTechAndTheDialogNeedsTheCoins) {
  游戏主界面* s = 打开抽屉([](游戏主界面* m) { m->_状态.金币._金币 = 100; });
  ASSERT_TRUE(s && 卡(s));
  EXPECT_FALSE(卡(s)->visible());
  s->_状态.科技.已有.insert("hire");
  s->事件.科技变了.emit();
  帧();
  // The tech alone decides whether the card shows: 100 coins are too few for the price of 120, and
  // only the tap reports the missing 20.
  EXPECT_TRUE(卡(s)->visible());
  s->卡片->点卡("助手");
  EXPECT_FALSE(框(s));
  EXPECT_TRUE(有字(s, "还差 20 金币"));
}

TEST_F(助手系统测试, SavedCountsNamesAndRedSkinsLoadCleanedUp) {
  写存档(R"({"科技": ["hire"], "助手": true, "助手名字": ["  大块头 ", "多余"],
            "助手红皮": [true, true]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // A count of true is read as 1, and both lists are then cut to that length, dropping the second
  // name and the second flag.
  EXPECT_EQ(s->_状态.助手._助手数, 1);
  EXPECT_EQ(s->_状态.助手._助手名字, std::vector<std::string>{"大块头"});
  ASSERT_EQ(s->助手->_助手们().size(), 1u);
  EXPECT_TRUE(s->助手->_助手们()[0]->_红皮) << "a star apple's red survives a restart";

  tree.reset();
  // The old tree goes first and its pending writes are waited for, or a late one could overwrite
  // the save written next. From the reset until it is assigned again, s points to a destroyed
  // screen.
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});
  写存档(R"({"科技": ["hire"], "助手": 250, "助手名字": ["", 7, "阿三"]})");
  s = 打开();
  ASSERT_TRUE(s);
  // 250 is capped at 99. An empty name, one that is not a string, and the missing ones are each
  // filled by position, so index 98 becomes 恐龙99.
  EXPECT_EQ(s->_状态.助手._助手数, 99);
  const auto& 名 = s->_状态.助手._助手名字;
  ASSERT_EQ(名.size(), 99u);
  EXPECT_EQ(名[0], "恐龙1");
  EXPECT_EQ(名[1], "恐龙2");
  EXPECT_EQ(名[2], "阿三");
  EXPECT_EQ(名[98], "恐龙99");
  EXPECT_FALSE(s->助手->_助手们()[0]->_红皮) << "no flag saved: plain";
}

TEST_F(助手系统测试, AStarAppleIsSavedBesideTheName) {
  写存档(R"({"科技": ["hire"], "助手": 2, "道具": {"星能苹果": 1}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 们 = s->助手->_助手们();
  ASSERT_EQ(们.size(), 2u);
  // The second one is fed on purpose: the saved flags then read false, true, which shows that they
  // follow the index and not the order of feeding.
  EXPECT_TRUE(s->助手->_喂樱桃(们[1], "星能苹果"));
  EXPECT_EQ(s->道具->数("星能苹果"), 0);
  EXPECT_FALSE(s->助手->_喂樱桃(们[0], "星能苹果")) << "none left in stock: nothing fed";
  EXPECT_FALSE(们[0]->_红皮);
  Json 存 = 存下的();
  EXPECT_EQ(存["助手红皮"], Json::array({false, true}));
  EXPECT_FALSE(存["道具"].contains("星能苹果"));

  // A rebirth sends the hired ones home, names and skins with them.
  s->_重开(保留::长久);
  帧();
  EXPECT_TRUE(s->助手->_助手们().empty());
  EXPECT_TRUE(s->tree()->group("助手").empty());
  存 = 存下的();
  EXPECT_EQ(存["助手"], 0);
  EXPECT_EQ(存["助手名字"], Json::array());
  EXPECT_EQ(存["助手红皮"], Json::array());
}

TEST_F(助手系统测试, APressOverAnAssistantNeverReachesTheRockUnderIt) {
  写存档(R"({"科技": ["hire"], "助手": 1})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1);
  auto 石们 = 石头们(s);
  ASSERT_FALSE(石们.empty());
  石头* 石 = 石们[0];
  助手* d = s->助手->_助手们()[0];
  // Stand it in front of the rock's middle.
  d->set_position(石->position() + 石->size() * 0.5f - d->size() * 0.5f);
  // With its processing off it cannot walk away from the rock, or peck it and change the hardness
  // compared below.
  d->set_process(false);
  帧();
  int64_t 剩 = 石->剩余硬度;
  点(d->global_rect().center());
  EXPECT_EQ(石->剩余硬度, 剩) << "the press stopped at the assistant";
  EXPECT_EQ(s->_状态.连击._连击, 0);
}

TEST_F(助手系统测试, AutoFeedingSharesTheLastCherriesAndNeverGoesBelowNone) {
  写存档(R"({"科技": ["hire"], "助手": 3, "道具": {"樱桃": 2},
            "设置": {"自动喂樱桃": true}})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 们 = s->助手->_助手们();
  ASSERT_EQ(们.size(), 3u);
  // Feeding the assistant directly takes nothing from stock, so both cherries are left for the
  // other two.
  们[0]->喂樱桃(5);  // still has plenty: skipped
  s->助手->_自动喂樱桃一次();
  EXPECT_EQ(s->道具->数("樱桃"), 0);
  EXPECT_NEAR(们[1]->_樱桃剩, 30, 1e-9);
  EXPECT_NEAR(们[2]->_樱桃剩, 30, 1e-9);
  EXPECT_FALSE(s->助手->_喂樱桃(们[0], "樱桃")) << "the one in hand went to auto-feeding";
  EXPECT_EQ(s->道具->数("樱桃"), 0);
  // The setting must survive being written back, even though the stock has run out.
  EXPECT_EQ(存下的()["设置"]["自动喂樱桃"], true);
}

TEST_F(助手系统测试, RocksClearedAwayAreDroppedAsTargets) {
  写存档(R"({"科技": ["hire"], "助手": 2})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(0.5);
  auto 们 = s->助手->_助手们();
  ASSERT_EQ(们.size(), 2u);
  ASSERT_TRUE(们[0]->盯着的矿());
  // A floor change clears the field: its rocks fade out for a moment, no
  // longer counted; a peck breaking one would put the count below the rocks.
  for (石头* 石 : 石头们(s)) 石->剩余硬度 = 1;
  s->矿场->_清空石头();
  帧();
  for (助手* d : 们) EXPECT_FALSE(d->盯着的矿()) << d->名字;
  秒(0.2);
  EXPECT_EQ(s->_状态.矿场._石头数, 0);
}

TEST_F(助手系统测试, WithDinoLootAssistantsFetchWhatLiesOnTheField) {
  写存档(R"({"科技": ["hire", "dino_loot", "scrap"], "助手": 1})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->杂物);
  助手* d = s->助手->_助手们()[0];
  // Standing still, it cannot pick anything up by walking there, so whatever arrives in stock was
  // fetched by the timed runs.
  d->set_process(false);  // it stays where it is
  // A cherry thrown next to it and a piece of junk far away.
  Vec2 旁 = s->矿场->部件.矿场->to_global(d->中心());
  s->助手->_撒落樱桃(旁);
  s->杂物->_抛出杂物({"烂木板", "游戏图片/杂物图片/烂木板.png"}, {40, 400});
  秒(2.0);  // landed, and both runs came by
  EXPECT_EQ(s->道具->数("樱桃"), 1);
  EXPECT_EQ(s->杂物->数("烂木板"), 1) << "the run that fetches from anywhere";
}
