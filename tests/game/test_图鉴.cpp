// The encyclopedia on the real main-screen layout: opening from the drawer,
// the ore cells, live updates, page switching with kept scroll, closing.
#include "engine/core/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/界面/图鉴界面.h"

using eng::Vec2;

namespace {

// A missing cell and a missing label both give "<无>", so a failed lookup ends as a readable
// mismatch in EXPECT_EQ instead of a null dereference.
std::string 字(eng::Control* 格, const char* 名) {
  auto* l = 格 ? 格->get<eng::Label>(名) : nullptr;
  return l ? l->text() : "<无>";
}

class 图鉴测试 : public 主界面测试 {
 protected:
  // Opens the main screen, then the encyclopedia through its button.
  图鉴界面* 开图鉴(游戏主界面* s) {
    // The button lives in the drawer's menu, so the drawer is toggled open and given time first.
    // The tap goes to where the button is when its centre is read, so the menu must have stopped
    // moving by then.
    s->抽屉->toggle_menu();
    秒(3);
    auto* 按钮 = s->get<eng::Control>("游戏菜单/菜单背景/图鉴按钮");
    EXPECT_TRUE(按钮);
    if (!按钮) return nullptr;
    点(s->_卡片中心(按钮));
    秒(1);
    return s->get<图鉴界面>("图鉴界面");
  }
  // Searches by node name, not by label text: a cell keeps its ore or treasure name even while its
  // label shows ？？？, so undiscovered cells are found too.
  eng::Control* 格(图鉴界面* 图鉴, std::string_view 名) {
    for (eng::Control* c : 图鉴->格子())
      if (c->name() == 名) return c;
    return nullptr;
  }
  std::string 进度(游戏主界面* s) { return s->get<eng::Label>("图鉴界面/面板/顶栏/进度")->text(); }
  std::string 提示(游戏主界面* s) { return s->get<eng::Label>("图鉴界面/面板/提示")->text(); }
};

TEST_F(图鉴测试, TheButtonClosesTheDrawerAndListsEveryOreInTableOrder) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // Set before the page opens, so that it holds both forms of a cell: 石头 is known, 金矿 is not.
  s->_状态.图鉴._图鉴已见 = {"石头", "粘土矿", "砂岩"};
  // Must be read before 开图鉴 toggles the drawer; it is the closed position the menu has to be back
  // at afterwards.
  double 关位 = s->抽屉->部件.菜单->position().y;
  图鉴界面* 图鉴 = 开图鉴(s);
  ASSERT_TRUE(图鉴);
  EXPECT_TRUE(图鉴->开着());
  EXPECT_NEAR(s->抽屉->部件.菜单->position().y, 关位, 0.5) << "the drawer closed first";

  auto 格们 = 图鉴->格子();
  ASSERT_EQ(格们.size(), 25u);
  int 见过 = 0;
  for (size_t i = 0; i < 格们.size(); ++i) {
    EXPECT_EQ(格们[i]->name(), 矿石表::表[i].名字);
    // Counts only the seen names that are in the table, so the expected progress doesn't assume
    // that each name set above is one of its kinds.
    见过 += s->_状态.图鉴._图鉴已见.contains(矿石表::表[i].名字);
  }
  // With 0 or 25 kinds seen, one of the two drawing checks further down would have nothing to look
  // at.
  ASSERT_GT(见过, 0);
  ASSERT_LT(见过, 25);
  EXPECT_EQ(进度(s), std::to_string(见过) + "/25");
  EXPECT_EQ(提示(s), 图鉴界面::页提示[0]);

  struct 例 {
    const char* 矿;
    const char* 名字;
    const char* 详情;
    const char* 层;
  };
  for (const 例& e : {例{"石头", "石头", "硬度 15 · 1 金币", "第 1 层起出现"},
                      例{"金矿", "？？？", "还没挖到", "第 66 层起出现"}}) {
    eng::Control* c = 格(图鉴, e.矿);
    ASSERT_TRUE(c) << e.矿;
    EXPECT_EQ(字(c, "名字"), e.名字) << e.矿;
    EXPECT_EQ(字(c, "详情"), e.详情) << e.矿;
    EXPECT_EQ(字(c, "层"), e.层) << e.矿;
  }

  // Undiscovered pictures are silhouettes, drawn from a small copy; the
  // discovered ones are the pictures themselves.
  eng::RecordingCanvas cv;
  tree->render(cv);
  int 剪影 = 0;
  for (const eng::DrawCommand& c : cv.commands())
    if (c.op == eng::DrawOp::silhouette) {
      ++剪影;
      EXPECT_LE(c.texture->width(), static_cast<int>(图鉴界面::图边));
      EXPECT_NEAR(c.color.a, 0.72f, 1e-4);
    }
  // One silhouette for each unseen kind: with 3 seen, 25 - 3 = 22. Rows below the visible part of
  // the list count as well, so they must emit their draw commands too.
  EXPECT_EQ(剪影, 25 - 见过);
  bool 画了石头 = false;
  for (const eng::DrawCommand& c : cv.commands())
    画了石头 |= c.op == eng::DrawOp::texture && c.texture &&
                c.texture->path() == "游戏图片/矿石图片/石头.png";
  EXPECT_TRUE(画了石头);
}

TEST_F(图鉴测试, ARecordMadeWhileOpenShowsAtOnceAndAFullPageSaysSo) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  图鉴界面* 图鉴 = 开图鉴(s);
  ASSERT_TRUE(图鉴);
  int 见过 = static_cast<int>(s->_状态.图鉴._图鉴已见.size());
  // Nothing here refreshes the page by hand; the labels below can only change because recording
  // the kind reaches the open page.
  s->图鉴->_记入图鉴("金矿");
  EXPECT_EQ(字(格(图鉴, "金矿"), "名字"), "金矿");
  EXPECT_EQ(字(格(图鉴, "金矿"), "详情"), "硬度 35 · 30 金币");
  EXPECT_EQ(进度(s), std::to_string(见过 + 1) + "/25");
  // 金矿 goes in a second time here. A repeated kind must not add to the progress, which has to stop
  // at 25/25.
  for (const auto& 种 : 矿石表::表) s->图鉴->_记入图鉴(std::string(种.名字));
  EXPECT_EQ(进度(s), "25/25");
  EXPECT_EQ(提示(s), 图鉴界面::全见提示[0]);
  EXPECT_EQ(s->图鉴->_图鉴应有数(矿石表::表), 25);
}

TEST_F(图鉴测试, EachPageKeepsItsOwnScroll) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  图鉴界面* 图鉴 = 开图鉴(s);
  ASSERT_TRUE(图鉴);
  auto* 滚 = s->get<eng::ScrollContainer>("图鉴界面/面板/滚动");
  ASSERT_TRUE(滚);
  // 25 cells in 13 rows are two to a row, with one left over. If the content were too short, an
  // offset of 400 could not be held and the checks below would prove nothing.
  ASSERT_GT(滚->max_scroll(), 400) << "13 rows of cells overflow the view";
  滚->set_scroll(400);
  帧();

  点(s->get<eng::Control>("图鉴界面/面板/分页/特殊宝藏")->global_rect().center());
  EXPECT_EQ(图鉴->当前页(), 1);
  EXPECT_EQ(图鉴->格子().size(), 27u);
  EXPECT_EQ(进度(s), "0/27");
  EXPECT_EQ(提示(s), 图鉴界面::页提示[1]);
  // The second page has not been scrolled yet, so it starts at the top and does not take over the
  // 400 of the first.
  EXPECT_EQ(滚->scroll(), 0);

  点(s->get<eng::Control>("图鉴界面/面板/分页/矿石")->global_rect().center());
  帧();
  EXPECT_EQ(图鉴->当前页(), 0);
  EXPECT_EQ(图鉴->格子().size(), 25u);
  EXPECT_EQ(滚->scroll(), 400);

  // Reopening shows the page last chosen where it was left.
  图鉴->关闭();
  秒(1);
  s->图鉴->_打开图鉴();
  帧();
  EXPECT_EQ(滚->scroll(), 400);
}

TEST_F(图鉴测试, TreasureCellsShowTheirDescriptionEitherWay) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto* 图鉴 = s->get<图鉴界面>("图鉴界面");
  ASSERT_TRUE(图鉴);
  图鉴->切到页(1);
  // Fills the page by hand, without the subsystem: the third argument holds the names already
  // found, the fourth the rows of name, picture and description. One name found out of two rows
  // gives the 1/2 below.
  图鉴->刷新({}, {}, {"云朵"},
             {{"云朵", "游戏图片/特殊宝藏/云朵.png", "哎，云朵？哒哒哒哒哒，好想玩...."},
              {"蜂蜜", "游戏图片/特殊宝藏/蜂蜜.png", "罐口的蜡封得整整齐齐，谁也不舍得揭"}});
  图鉴->打开();
  秒(1);
  ASSERT_EQ(图鉴->格子().size(), 2u);
  EXPECT_EQ(字(格(图鉴, "云朵"), "名字"), "云朵");
  EXPECT_EQ(字(格(图鉴, "蜂蜜"), "名字"), "？？？");
  EXPECT_EQ(字(格(图鉴, "蜂蜜"), "说明"), "罐口的蜡封得整整齐齐，谁也不舍得揭");
  EXPECT_EQ(进度(s), "1/2");
  EXPECT_EQ(提示(s), 图鉴界面::页提示[1]);
}

TEST_F(图鉴测试, TheCloseButtonAndTheBackdropCloseIt) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  图鉴界面* 图鉴 = 开图鉴(s);
  ASSERT_TRUE(图鉴);
  点(s->get<eng::Control>("图鉴界面/面板/顶栏/关闭")->global_rect().center());
  秒(0.5);
  EXPECT_FALSE(图鉴->visible());

  s->图鉴->_打开图鉴();
  秒(1);
  ASSERT_TRUE(图鉴->visible());
  点(s->get<eng::Control>("图鉴界面/面板")->global_rect().center());
  秒(0.5);
  EXPECT_TRUE(图鉴->visible()) << "a tap on the panel is not on the backdrop";
  // A point above the panel, so the tap meets the backdrop, unlike the one at the panel's centre.
  点({360, 60});
  秒(0.5);
  EXPECT_FALSE(图鉴->visible());
}

}  // namespace
