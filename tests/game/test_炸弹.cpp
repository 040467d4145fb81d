// Bombs and food carried out of the warehouse on the main screen: the drag
// and its settlement by release or by the next press, the input it takes and
// lets through, the bomb's fall, fuse and blast.
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "tests/game/主界面测试.h"
#include "tests/game/文档画布.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/炸弹系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/场上/炸弹.h"

using eng::InputType;
using eng::Vec2;

namespace {
class 炸弹测试 : public 主界面测试 {
 protected:
  游戏主界面* 开局(const std::string& 存档 = R"({"道具": {"普通炸弹": 3}, "科技": ["bomb"]})") {
    写存档(存档);
    游戏主界面* s = 打开();
    秒(0.6);  // past the opening push-in: screen and field points stay put
    return s;
  }
  static eng::Control* 场(游戏主界面* s) { return s->矿场->部件.矿场; }
  static int64_t 数(游戏主界面* s, const char* 名 = "普通炸弹") { return s->道具->数(名); }
  static std::vector<炸弹*> 场上炸弹(游戏主界面* s) {
    std::vector<炸弹*> 出;
    for (eng::Node* c : 场(s)->children())
      if (auto* b = dynamic_cast<炸弹*>(c); b && !b->is_queued_for_deletion()) 出.push_back(b);
    return 出;
  }
  // Opens the warehouse and answers the centre of that item's cell.
  Vec2 开仓库找格(游戏主界面* s, const std::string& 名) {
    s->仓库->_打开仓库();
    秒(0.5);
    for (仓库格子* g : s->仓库->部件.界面->格子())
      if (g->kind() == 仓库格子::种类::道具 && g->名字 == 名) return g->global_rect().center();
    ADD_FAILURE() << "no cell for " << 名;
    return {};
  }
  // Moves the field so that a screen point lies inside it or not.
  static void 让场(游戏主界面* s, Vec2 点, bool 盖住) {
    eng::Control* f = 场(s);
    Vec2 左上 = 盖住 ? 点 - f->size() * 0.5f : Vec2{f->global_rect().pos.x, 点.y + 40};
    f->set_global_position(左上);
  }
  // The picture's centre on screen (it turns and scales about it).
  static Vec2 影心(游戏主界面* s) {
    eng::TextureRect* 影 = s->炸弹->影子();
    return 影->parent()->to_global(影->position() + 影->size() * 0.5f);
  }
  static bool 近(Vec2 a, Vec2 b) { return a.distance_to(b) < 0.5f; }
  void 按(Vec2 p, int 指 = 0) {
    tree->push_touch(InputType::touch_press, p, 指);
    帧();
  }
  void 拖(Vec2 p, int 指 = 0) {
    tree->push_touch(InputType::touch_drag, p, 指);
    帧();
  }
  void 放(Vec2 p, int 指 = 0) {
    tree->push_touch(InputType::touch_release, p, 指);
    帧();
  }
  // A field of exactly these rocks, none of which a bomb breaks, each with
  // its centre at a field point.
  std::vector<石头*> 摆石头(游戏主界面* s, const std::vector<Vec2>& 中心们) {
    s->_状态.矿场.石头数量 = 1;  // the field wants no more than these (3 at least)
    s->矿场->_清空石头();
    std::vector<石头*> 石们;
    for (Vec2 c : 中心们) {
      石头* 石 = s->矿场->_生成一颗石头();
      石->硬度 = 石->剩余硬度 = 1'000'000;
      Vec2 偏 = s->矿场->_到场上(石->中心点()) - 石->position();
      石->set_position(c - 偏);
      石们.push_back(石);
    }
    return 石们;
  }
};
}  // namespace

TEST_F(炸弹测试, AQuickTapOverTheFieldDropsItAndElsewhereHoldsItForTheNextPress) {
  for (bool 在场上 : {true, false}) {
    SCOPED_TRACE(在场上 ? "over the field" : "outside it");
    游戏主界面* s = 开局();
    ASSERT_TRUE(s && s->炸弹);
    Vec2 格 = 开仓库找格(s, "普通炸弹");
    让场(s, 格, 在场上);
    点(格);
    EXPECT_FALSE(s->仓库->部件.界面->开着()) << "the warehouse closes for the drag";
    if (在场上) {
      EXPECT_EQ(数(s), 2);
      ASSERT_EQ(场上炸弹(s).size(), 1u);
      EXPECT_TRUE(近(场(s)->to_global(场上炸弹(s)[0]->中心()), 格)) << "under the finger";
      EXPECT_FALSE(s->炸弹->影子());
      EXPECT_EQ(存下的()["道具"]["普通炸弹"], 2);
      continue;
    }
    EXPECT_TRUE(s->炸弹->手持中());
    EXPECT_TRUE(有字(s, "点矿场里想炸的地方"));
    EXPECT_EQ(数(s), 3);
    // The next press decides: over the field it drops there.
    Vec2 那里 = 场(s)->global_rect().center();
    点(那里);
    EXPECT_EQ(数(s), 2);
    ASSERT_EQ(场上炸弹(s).size(), 1u);
    EXPECT_TRUE(近(场(s)->to_global(场上炸弹(s)[0]->中心()), 那里));
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
}

// Where on its cell the finger presses does not matter: a tap anywhere on a
// bomb's cell holds it, and only the finger's own travel past 24 px is a drag.
TEST_F(炸弹测试, OnlyTheFingersOwnTravelMakesADrag) {
  struct Case {
    Vec2 按偏;  // from the cell's centre
    Vec2 走;    // the finger's travel before it lifts
    bool 放回;  // put back rather than held
  } cases[] = {
      {{0, 0}, {0, 0}, false},     {{30, 0}, {0, 0}, false}, {{-40, -40}, {0, 0}, false},
      {{-40, 30}, {20, 0}, false}, {{30, 0}, {25, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.按偏.x << "," << c.按偏.y << " +" << c.走.x);
    游戏主界面* s = 开局();
    ASSERT_TRUE(s);
    Vec2 格 = 开仓库找格(s, "普通炸弹");
    让场(s, 格, false);
    Vec2 按处 = 格 + c.按偏;
    ASSERT_FALSE(场(s)->global_rect().contains(按处 + c.走));
    按(按处);
    ASSERT_TRUE(s->炸弹->影子()) << "the press starts the drag";
    if (c.走 != Vec2{}) 拖(按处 + c.走);
    放(按处 + c.走);
    EXPECT_EQ(s->炸弹->手持中(), !c.放回);
    EXPECT_EQ(有字(s, "放回仓库了"), c.放回);
    EXPECT_EQ(数(s), 3);
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
}

TEST_F(炸弹测试, APressWhileHoldingIsConsumedWhereverItLands) {
  游戏主界面* s = 开局();
  ASSERT_TRUE(s);
  Vec2 外头{360, 60};  // above the field
  ASSERT_FALSE(场(s)->global_rect().contains(外头));
  auto* 钮 = s->add(std::make_unique<eng::Button>("钮"));
  钮->set_size({120, 60});
  钮->set_position(外头 - 钮->size() * 0.5f);
  int 按了 = 0;
  钮->pressed.connect([&] { ++按了; });
  石头* 石 = 石头们(s).front();
  int64_t 剩 = 石->剩余硬度;

  // A press on a rock drops the bomb there and does not strike the rock.
  s->炸弹->_开始拖炸弹("普通炸弹", 外头);
  放(外头);
  ASSERT_TRUE(s->炸弹->手持中());
  点(石->中心点());
  EXPECT_EQ(石->剩余硬度, 剩) << "the tap went to the bomb, not the rock";
  EXPECT_EQ(s->_状态.连击._连击, 0);
  EXPECT_EQ(场上炸弹(s).size(), 1u);

  // A press on a button puts the bomb back and does not press it, though the
  // finger's mouse twin follows the touch.
  秒(0.5);
  s->炸弹->_开始拖炸弹("普通炸弹", 外头);
  放(外头);
  ASSERT_TRUE(s->炸弹->手持中());
  Vec2 钮心 = 钮->global_rect().center();
  ASSERT_EQ(tree->gui_pick(钮心), 钮);
  点(钮心);
  EXPECT_EQ(按了, 0);
  EXPECT_FALSE(s->炸弹->影子());
  EXPECT_TRUE(有字(s, "放回仓库了"));
  EXPECT_EQ(数(s), 2);
  // Once settled, the button works again.
  点(钮心);
  EXPECT_EQ(按了, 1);
}

TEST_F(炸弹测试, ADragLetGoOutsideTheFieldGoesBackAndTheThresholdIs24Px) {
  const std::pair<float, bool> 情形[] = {{24, false}, {25, true}};
  for (auto [距, 放回] : 情形) {
    SCOPED_TRACE(距);
    游戏主界面* s = 开局();
    ASSERT_TRUE(s);
    Vec2 起{360, 120};
    ASSERT_FALSE(场(s)->global_rect().contains(起 + Vec2{距, 0}));
    s->炸弹->_开始拖炸弹("普通炸弹", 起);
    拖(起 + Vec2{距, 0});
    EXPECT_TRUE(近(影心(s), 起 + Vec2{距, 0})) << "it follows";
    EXPECT_EQ(s->炸弹->影子()->self_modulate(), (eng::Color{0.86f, 0.82f, 0.78f, 0.72f}));
    if (放回) {
      拖(Vec2{360, 700});
      EXPECT_EQ(s->炸弹->影子()->self_modulate(), (eng::Color{1.0f, 0.99f, 0.86f, 1}))
          << "over the field";
      拖(起 + Vec2{距, 0});
    }
    放(起 + Vec2{距, 0});
    EXPECT_EQ(s->炸弹->手持中(), !放回);
    EXPECT_EQ(有字(s, "放回仓库了"), 放回);
    EXPECT_EQ(数(s), 3) << "nothing is taken";
    EXPECT_TRUE(场上炸弹(s).empty());
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
}

TEST_F(炸弹测试, TheBlastStrikesEveryRockWithinItsRadiusOnceAfterTheFuse) {
  游戏主界面* s = 开局();
  ASSERT_TRUE(s);
  const Vec2 心{320, 420};
  struct 情形 {
    Vec2 偏;
    bool 中;
  };
  const 情形 表[] = {
      {{0, 0}, true}, {{200, 0}, true}, {{120, 160}, true}, {{-201, 0}, false}, {{0, -201}, false}};
  std::vector<Vec2> 处;
  for (const auto& c : 表) 处.push_back(心 + c.偏);
  std::vector<石头*> 石们 = 摆石头(s, 处);
  石们[0]->剩余硬度 = 10;  // breaks: the others still get their strike
  int 敲了 = 0, 玩家敲 = 0;
  s->事件.石头被敲击.connect([&](Vec2, bool 非玩家) { ++敲了, 玩家敲 += !非玩家; });

  auto* 爆炸声 = s->get<eng::AudioPlayer>("爆炸音效");
  ASSERT_TRUE(爆炸声);
  s->炸弹->_开始拖炸弹("普通炸弹", 场(s)->to_global(心));
  s->炸弹->_丢下一枚炸弹(心);
  秒(1.0);
  EXPECT_EQ(敲了, 0) << "falling and burning";
  EXPECT_EQ(爆炸声->plays(), 0u);
  秒(0.1);
  EXPECT_EQ(敲了, 3);
  EXPECT_EQ(爆炸声->plays(), 1u);
  EXPECT_EQ(玩家敲, 0) << "no combo from a bomb";
  EXPECT_TRUE(石们[0]->已碎());
  for (size_t i = 1; i < std::size(表); ++i)
    EXPECT_EQ(石们[i]->剩余硬度, 1'000'000 - (表[i].中 ? 15 : 0))
        << 表[i].偏.x << "," << 表[i].偏.y;
  EXPECT_FALSE(有字(s, "什么都没炸到"));
  秒(0.5);
  EXPECT_TRUE(场上炸弹(s).empty()) << "gone half a second after the blast";

  // Far from everything.
  s->炸弹->_开始拖炸弹("普通炸弹", 场(s)->to_global(心));
  s->炸弹->_丢下一枚炸弹({620, 800});
  秒(1.1);
  EXPECT_EQ(敲了, 3);
  EXPECT_TRUE(有字(s, "什么都没炸到"));
  EXPECT_EQ(爆炸声->plays(), 2u) << "a blast that hits nothing is heard too";
}

TEST_F(炸弹测试, NothingIsUsedUpWithoutABombToThrowAndClearedRocksAreOutOfReach) {
  游戏主界面* s = 开局(R"({"道具": {"普通炸弹": 1, "樱桃": 1}, "科技": ["bomb"]})");
  ASSERT_TRUE(s);
  const Vec2 心{320, 420};
  石头* 石 = 摆石头(s, {心})[0];
  // Fruit has no layout to throw: dropping it on the field uses nothing.
  s->炸弹->_开始拖炸弹("樱桃", 场(s)->to_global(心));
  s->炸弹->_丢下一枚炸弹(心);
  EXPECT_EQ(数(s, "樱桃"), 1);
  EXPECT_TRUE(场上炸弹(s).empty());
  // A floor change clears the field while the fuse burns: the fading rock is
  // no target, so nothing breaks or pays on the new floor.
  s->炸弹->_开始拖炸弹("普通炸弹", 场(s)->to_global(心));
  s->炸弹->_丢下一枚炸弹(心);
  EXPECT_EQ(数(s), 0);
  秒(0.9);
  s->矿场->_清空石头();
  秒(0.2);
  EXPECT_EQ(石->剩余硬度, 1'000'000);
  EXPECT_TRUE(有字(s, "什么都没炸到"));
}

TEST_F(炸弹测试, UnderTheOpeningLockTheDragDoesNotReact) {
  游戏主界面* s = 开局();
  ASSERT_TRUE(s);
  Vec2 起{360, 120}, 场里{360, 700};
  s->炸弹->_开始拖炸弹("普通炸弹", 起);
  s->开箱锁->_上开箱锁();
  拖(场里);
  放(场里);
  EXPECT_TRUE(近(影心(s), 起));
  EXPECT_TRUE(s->炸弹->拖动中());
  EXPECT_EQ(数(s), 3);
  s->开箱锁->_解上箱锁();
  拖(场里);
  放(场里);
  EXPECT_EQ(数(s), 2);
  EXPECT_EQ(场上炸弹(s).size(), 1u);
}

TEST_F(炸弹测试, FoodDroppedOnAnAssistantFeedsIt) {
  游戏主界面* s = 开局(R"({"道具": {"樱桃": 2}, "助手": 1, "科技": ["hire"]})");
  ASSERT_TRUE(s && s->助手);
  ASSERT_EQ(s->助手->_助手们().size(), 1u);
  助手* 龙 = s->助手->_助手们()[0];
  Vec2 格 = 开仓库找格(s, "樱桃");
  按(格);
  ASSERT_TRUE(s->炸弹->拖动中());
  拖(格 + Vec2{0, 60});
  Vec2 龙心 = 龙->global_rect().center();
  拖(龙心);
  EXPECT_EQ(s->炸弹->影子()->self_modulate(), (eng::Color{1.0f, 0.95f, 0.97f, 1}));
  放(龙心);
  EXPECT_EQ(数(s, "樱桃"), 1);
  EXPECT_GT(龙->_樱桃剩, 0);
  EXPECT_FALSE(s->炸弹->影子());
  EXPECT_TRUE(场上炸弹(s).empty());
}

TEST_F(炸弹测试, OnlyTheRealEventOfOnePressActsAndOnlyTheDraggingFingerLetsGo) {
  // A phone touch comes with a mouse twin, a desktop click with a touch twin.
  for (bool 鼠标 : {false, true}) {
    SCOPED_TRACE(鼠标 ? "desktop" : "phone");
    游戏主界面* s = 开局();
    ASSERT_TRUE(s);
    Vec2 格 = 开仓库找格(s, "普通炸弹");
    让场(s, 格, true);
    auto 一下 = [&](bool 按下, Vec2 p) {
      if (!鼠标)
        return tree->push_touch(按下 ? InputType::touch_press : InputType::touch_release, p);
      tree->push_input(eng::InputEvent::mouse(按下, p));
      tree->push_input(eng::InputEvent::touch(
          按下 ? InputType::touch_press : InputType::touch_release, p, 0, true));
    };
    一下(true, 格);
    帧();
    ASSERT_TRUE(s->炸弹->拖动中());
    // The twin alone passes untouched: it settles nothing.
    tree->push_input(鼠标 ? eng::InputEvent::touch(InputType::touch_release, 格, 0, true)
                          : eng::InputEvent::mouse(false, 格, eng::MouseButton::left, true));
    帧();
    EXPECT_TRUE(s->炸弹->拖动中());
    if (!鼠标) {
      按(格 + Vec2{100, 0}, 1);
      放(格 + Vec2{100, 0}, 1);
      EXPECT_TRUE(s->炸弹->拖动中()) << "a second finger lifting";
    }
    一下(false, 格);
    帧();
    EXPECT_EQ(数(s), 2);
    EXPECT_EQ(场上炸弹(s).size(), 1u);
    tree.reset();
    存档::等写完();
    tree = std::make_unique<eng::SceneTree>();
    tree->set_screen_size({720, 1280});
  }
}

// KD_WRITE_DOCS=1: a bomb's fireball on a full field with a second one being
// dragged in, drawn by the GPU canvas to docs/bomb.png.

TEST_F(炸弹测试, DocsPictureOfABombGoingOff) {
  if (!文档画布::要画()) GTEST_SKIP() << "KD_WRITE_DOCS=1 writes the picture";
  ASSERT_TRUE(文档画布::开()) << "no GL renderer to draw with";
  游戏主界面* s = 开局(
      R"({"道具": {"普通炸弹": 3, "高能炸弹": 1}, "科技": ["bomb"], "层数": 6, "矿石等级": 6})");
  ASSERT_TRUE(s);
  秒(1.0);
  Vec2 那 = s->矿场->_到场上({360, 600});
  s->炸弹->_开始拖炸弹("普通炸弹", 场(s)->to_global(那));
  s->炸弹->_丢下一枚炸弹(那);
  秒(0.6);
  // A heavy one on its way in while the first goes off.
  s->炸弹->_开始拖炸弹("高能炸弹", {110, 1080});
  拖({130, 1030});
  秒(0.3);
  拖({150, 980});
  秒(1.06 + 0.1 - 0.9 - 2.0 / 60);
  eng::Image img = 文档画布::画(*tree);
  eng::set_font_metrics(nullptr);
  ASSERT_FALSE(img.empty());
  文档画布::存(img, std::string(KD_SOURCE_DIR) + "/docs/bomb.png");
}
