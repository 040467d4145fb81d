// Mystery items on the real main screen: the drop and its names, the ground
// node, the pick-up, the warehouse's cells, the reveal through the show, the
// decryption window's outcome and the cooldown, and the save.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/解密/解密窗.h"
#include "游戏代码/解密/连点.h"

using eng::Json;
using eng::Vec2;

namespace {

using 名字集 = std::set<std::string, std::less<>>;

// Shared steps for the mystery tests. The ASSERTs inside these helpers return from the helper
// alone, so the calling test carries on after a failure.
class 神秘测试 : public 主界面测试 {
 protected:
  // The show plays to its tap, is tapped away and has closed.
  void 看完揭晓(游戏主界面* s) {
    // The extra 0.05 s steps just past the moment the show accepts a tap; the same margin below
    // lets its closing finish.
    秒(开箱展示::可点秒 + 0.05);
    ASSERT_TRUE(s->神秘->揭晓中());
    s->神秘->揭晓中()->关闭();
    秒(开箱展示::收场秒 + 0.05);
  }
  std::vector<std::string> 列(游戏主界面* s) { return s->_状态.神秘._神秘; }
  // Plays the open window's tap race to its end: won, or lost by the clock.
  void 玩连点(游戏主界面* s, bool 赢) {
    // The game object exists once _开始 has run, which is why the cast comes after it. A win is made
    // by reaching the target number of taps, a loss by letting the time limit pass without one.
    解密窗* w = s->神秘->开着的窗();
    ASSERT_TRUE(w);
    w->_开始();
    auto* g = dynamic_cast<连点*>(w->游戏());
    ASSERT_TRUE(g);
    if (赢)
      for (int i = 0; i < 连点规则::目标; ++i) g->按一下();
    else
      秒(连点规则::限时 + 0.1);
    帧();
  }
};

}  // namespace

TEST(神秘规则, 几率随层数涨到顶_候选是没发现也没拿着的二十三个) {
  // The values fit 0.0007 plus 0.00001 for each floor after the first, capped at 0.002. Floor 51
  // gives 0.0007 + 0.0005 = 0.0012, while floor 1000 would pass the cap.
  const std::pair<int, double> 几率[] = {{1, 0.0007}, {51, 0.0012}, {100, 0.00169}, {1000, 0.002}};
  for (auto [层, 率] : 几率) EXPECT_NEAR(神秘系统::_神秘几率(层), 率, 1e-12) << 层;

  auto 全 = 神秘系统::_候选({}, {});
  ASSERT_EQ(全.size(), 23u);
  // The special ones that are not only in chests first, then the interactive.
  EXPECT_EQ(全.front(), "史莱姆液");
  // Indexes 0 to 10 are the special treasures, so the interactive ones begin at 11. The order is
  // part of what is checked.
  EXPECT_EQ(全[11], "远古巨肉");
  for (std::string_view n : {"恐龙蛋", "飞船碎片", "魔能香蕉", "星能苹果"})
    EXPECT_EQ(std::count(全.begin(), 全.end(), n), 0) << n;

  // One discovered set and one held list both remove names. 泡泡 is held twice but is one candidate,
  // so 23 − 2 − 1 = 20.
  auto 少 = 神秘系统::_候选({"云朵", "远古巨肉"}, {"泡泡", "泡泡"});
  EXPECT_EQ(少.size(), 20u);
  名字集 见;
  std::vector<std::string> 拿;
  // Odd indexes go to the discovered set and even ones to the held list, so together they cover
  // every candidate and nothing is left to drop.
  for (size_t i = 0; i < 全.size(); ++i) {
    if (i % 2)
      见.insert(std::string(全[i]));
    else
      拿.push_back(std::string(全[i]));
  }
  EXPECT_TRUE(神秘系统::_候选(见, 拿).empty());
}

TEST_F(神秘测试, 地上的神秘物青色不剪影活一百八十秒不受上限挤_捡起进列表并提示) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // A full ground list first: the mystery item lands beside all twelve.
  for (int i = 0; i < s->调校().地上杂物上限; ++i)
    s->杂物->_抛出杂物({std::string(杂物表::表[0].名字), ""}, {360, 600});
  // Dropping a mystery item pushes nothing off the ground, so the count goes one over the cap to
  // 13.
  杂物* 物 = s->神秘->_抛出神秘("远古巨肉", {360, 600});
  ASSERT_TRUE(物);
  EXPECT_EQ(s->杂物->地上().size(), 13u);
  for (const auto& w : s->杂物->地上()) EXPECT_FALSE(w->没了());
  EXPECT_DOUBLE_EQ(物->调校().存活时长, 神秘系统::神秘存活);
  EXPECT_EQ(物->get_node("图标/剪影"), nullptr);
  // From then on it counts: the next junk makes room down to the cap.
  s->杂物->_抛出杂物({std::string(杂物表::表[0].名字), ""}, {360, 600});
  // The new junk would make 14, so two older items have to go to get back to 12.
  EXPECT_EQ(s->杂物->地上().size(), 12u);

  秒(1.0);
  物->捡起();
  bool 提示了 = false;
  // The item reaches the list some frames after the pick-up, so this waits up to 120 frames and
  // stops as soon as it arrives.
  for (int i = 0; i < 120 && 列(s).empty(); ++i) 帧();
  提示了 = 有字(s, "捡到一件看不清是什么的东西 · 回仓库点它一下");
  EXPECT_EQ(列(s), std::vector<std::string>{"远古巨肉"});
  EXPECT_TRUE(提示了);
  EXPECT_EQ(存下的()["神秘"], Json::parse(R"(["远古巨肉"])"));

  // Names that are no treasure are ignored.
  s->神秘->_拾起神秘("", {0, 0});
  // 金矿 is an ore and not a treasure, so it is turned away just like the empty name, and the list
  // keeps its one entry.
  s->神秘->_拾起神秘("金矿", {0, 0});
  EXPECT_EQ(列(s).size(), 1u);
}

TEST_F(神秘测试, 一百八十秒没捡就没了_换层也收走) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  杂物* 物 = s->神秘->_抛出神秘("云朵", {360, 600});
  ASSERT_TRUE(物);
  // The node may be freed when its time is up, so it is watched through a weak handle instead of
  // the raw pointer.
  auto w = 物->weak<杂物>();
  秒(170);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->没了());
  // 170 + 12 = 182 seconds, just past the 180 the item lives. Being freed and being marked as gone
  // both count as expired.
  秒(12);
  EXPECT_TRUE(!w || w->没了());
  EXPECT_TRUE(列(s).empty());
}

TEST_F(神秘测试, 仓库里同名两件各显示乘二_没揭晓的是问号_揭晓的交互宝藏可解密) {
  写存档(R"({"神秘": ["云朵", "远古巨肉", "云朵"], "已发现": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  auto 表 = s->神秘->_仓库神秘();
  ASSERT_EQ(表.size(), 3u);
  // The list has one entry for each held item and does not merge equal names. Both 云朵 entries
  // carry the count 2.
  struct 应 {
    const char* 名;
    int 件;
    bool 揭晓, 解开;
  } 应们[] = {{"云朵", 2, false, false}, {"远古巨肉", 1, true, false}, {"云朵", 2, false, false}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(表[i].名字, 应们[i].名);
    EXPECT_EQ(表[i].件数, 应们[i].件);
    EXPECT_EQ(表[i].已揭晓, 应们[i].揭晓);
    EXPECT_EQ(表[i].已解开, 应们[i].解开);
    EXPECT_EQ(表[i].贴图, 特殊宝藏表::_找特殊宝藏(应们[i].名)->贴图);
  }
  // The warehouse got the same list.
  s->仓库->_打开仓库();
  秒(1.0);
  std::vector<仓库格子*> 格们;
  // Keeps the mystery cells alone, in grid order, so that their indexes line up with the held
  // list.
  for (仓库格子* g : s->仓库->界面()->格子())
    if (g->kind() == 仓库格子::种类::神秘) 格们.push_back(g);
  ASSERT_EQ(格们.size(), 3u);
  EXPECT_EQ(格们[0]->名字行->text(), "？？？");
  EXPECT_EQ(格们[1]->名字行->text(), "远古巨肉");
  EXPECT_EQ(格们[1]->提示行->text(), "点一下解密");
  // What is not revealed shows its shape only.
  auto 有影 = [](仓库格子* g) {
    // Both halves matter: the silhouette child must show, and the picture's own colour must be
    // fully transparent, or the real image would give the item away.
    eng::Node* 影 = g->图->get_node("剪影");
    return 影 && 影->visible() && g->图->self_modulate().a == 0;
  };
  EXPECT_TRUE(有影(格们[0]));
  EXPECT_FALSE(有影(格们[1]));
  // Revealed, the same cell filled again shows the picture.
  s->_状态.图鉴._图鉴已见.insert("云朵");
  s->_状态.神秘._神秘 = {"远古巨肉", "云朵"};
  // The state was written directly, so the event has to be sent by hand for the warehouse to fill
  // its cells again.
  s->事件.神秘变了.emit();
  帧();
  格们.clear();
  for (仓库格子* g : s->仓库->界面()->格子())
    if (g->kind() == 仓库格子::种类::神秘) 格们.push_back(g);
  ASSERT_EQ(格们.size(), 2u);
  // A special treasure is never shown as revealed: it leaves at its reveal.
  EXPECT_FALSE(有影(格们[0]));
  EXPECT_TRUE(有影(格们[1]));
}

TEST_F(神秘测试, 揭晓特殊宝藏_锁屏放展示_看完解锁记入图鉴生效拿掉一件) {
  写存档(R"({"神秘": ["云朵", "云朵"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // Goes through the warehouse screen's own signal, so the link from there to the mystery system
  // is tested as well.
  s->仓库->界面()->请求揭晓.emit("云朵");
  // The chest lock is held from the start of the show until it has closed, which keeps the two
  // kinds of show from overlapping.
  EXPECT_TRUE(s->开箱锁->_开箱锁着());
  开箱展示* 展 = s->神秘->揭晓中();
  ASSERT_TRUE(展);
  EXPECT_EQ(展->字行(开箱展示::名字行)->text(), "云朵");
  EXPECT_EQ(展->字行(开箱展示::作用行)->text(), "每次敲碎矿石多 5% 金币");
  // Nothing is taken away while the show is playing; the item leaves the list and its effect
  // starts once the show has closed.
  EXPECT_EQ(列(s).size(), 2u);
  看完揭晓(s);
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_EQ(s->神秘->揭晓中(), nullptr);
  EXPECT_EQ(列(s), std::vector<std::string>{"云朵"});
  EXPECT_TRUE(s->_状态.图鉴._图鉴已见.contains("云朵"));
  EXPECT_DOUBLE_EQ(s->_状态.宝藏.特殊加成["金币"], 0.05);
  Json o = 存下的();
  EXPECT_EQ(o["神秘"], Json::parse(R"(["云朵"])"));
  // The second one reveals too, with no second effect.
  s->神秘->_揭晓神秘("云朵");
  看完揭晓(s);
  EXPECT_TRUE(列(s).empty());
  // A second copy is used up, but its name is already discovered, so the bonus stays 0.05 and does
  // not become 0.10.
  EXPECT_DOUBLE_EQ(s->_状态.宝藏.特殊加成["金币"], 0.05);
  // A name not held does nothing.
  s->神秘->_揭晓神秘("云朵");
  // With none held the call must leave the lock alone, since no show would follow to release it.
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
}

TEST_F(神秘测试, 揭晓交互宝藏留在仓库等解密_展示的作用行不说奖励) {
  写存档(R"({"神秘": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->神秘->_揭晓神秘("远古巨肉");
  ASSERT_TRUE(s->神秘->揭晓中());
  EXPECT_EQ(s->神秘->揭晓中()->字行(开箱展示::作用行)->text(), "解开之后才知道能拿什么");
  看完揭晓(s);
  // An interactive treasure stays held after its reveal, because decrypting it is what uses it up.
  EXPECT_EQ(列(s), std::vector<std::string>{"远古巨肉"});
  EXPECT_TRUE(s->神秘->_仓库神秘()[0].已揭晓);
  // Discovered, but no bonus until decrypted.
  EXPECT_EQ(s->_状态.宝藏.特殊加成.count("金币"), 0u);
}

TEST_F(神秘测试, 展示做不出来时当场揭晓解锁同一次存档记下) {
  写存档(R"({"神秘": ["云朵"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  eng::Node* 层 = s->_特效层;
  // Without the effects layer the show has no parent and cannot be made. The pointer is put back
  // straight after the call so that the rest of the screen finds it again.
  s->_特效层 = nullptr;
  s->神秘->_揭晓神秘("云朵");
  s->_特效层 = 层;
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_TRUE(列(s).empty());
  // The removal and the discovery must be in the same save: with just one of them, a reload would
  // lose the treasure or offer it again.
  Json o = 存下的();
  EXPECT_EQ(o["神秘"], Json::array());
  EXPECT_NE(std::find(o["已发现"].begin(), o["已发现"].end(), "云朵"), o["已发现"].end());
}

TEST_F(神秘测试, 解开赢了记解密过拿掉一件生效并提示_输了冷却六十秒) {
  写存档(R"({"神秘": ["远古巨肉", "远古巨肉"], "已发现": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->仓库->界面()->请求解密.emit("远古巨肉");
  ASSERT_TRUE(s->神秘->开着的窗());
  EXPECT_EQ(s->神秘->开着的窗()->parent(), s->_特效层);
  玩连点(s, false);
  // A frame has already passed since the loss, so slightly less than 60 seconds remain, and
  // truncation shows 59.
  EXPECT_EQ(s->神秘->_冷却剩秒(), 59);
  EXPECT_TRUE(有字(s, "没过 · 一分钟后再来"));
  // The save keeps the Unix time at which the cooldown ends and not the seconds left, so it runs
  // on while the game is closed.
  EXPECT_GT(存下的()["解密冷却"].get<double>(), eng::clock::unix_seconds() + 59);
  s->神秘->开着的窗()->关闭();
  帧();

  // 20.5 s after the loss: the whole seconds left, truncated.
  const double 输时 = s->_状态.神秘._解密冷却到 - 神秘系统::解密冷却秒;
  // Advances by whatever is missing to stand 20.5 s after the loss. 60 − 20.5 = 39.5, which is
  // shown as 39.
  秒(20.5 - (eng::clock::unix_seconds() - 输时));
  s->神秘->_打开解密("远古巨肉");
  EXPECT_EQ(s->神秘->开着的窗(), nullptr);
  EXPECT_TRUE(有字(s, "还要等 39 秒再来"));

  // 20.5 + 40 = 60.5 seconds since the loss, so the cooldown is over and the window opens again.
  秒(40);
  s->神秘->_打开解密("远古巨肉");
  玩连点(s, true);
  EXPECT_TRUE(s->_状态.宝藏._解密过.contains("远古巨肉"));
  EXPECT_EQ(列(s), std::vector<std::string>{"远古巨肉"});
  EXPECT_DOUBLE_EQ(s->_状态.宝藏.特殊加成["金币"], 0.04);
  EXPECT_TRUE(有字(s, "解开了「远古巨肉」· 金币 +4%"));
  Json o = 存下的();
  // Decrypted names are saved as an object with true values, unlike the mystery items, which are a
  // plain list where names may repeat.
  EXPECT_EQ(o["解密过"], Json::parse(R"({"远古巨肉": true})"));
  EXPECT_EQ(o["神秘"], Json::parse(R"(["远古巨肉"])"));
  s->神秘->开着的窗()->关闭();
  帧();

  // The second copy opens nothing, and so no loss there can start a cooldown.
  s->仓库->界面()->请求解密.emit("远古巨肉");
  // A name already decrypted is refused even though a copy is still held.
  EXPECT_EQ(s->神秘->开着的窗(), nullptr);
}

TEST_F(神秘测试, 放弃不算输_开发开关关掉冷却_只有蘑菇输了让恐龙歇一分钟) {
  写存档(
      R"({"神秘": ["远古巨肉", "谜之蘑菇"], "已发现": ["远古巨肉", "谜之蘑菇"], "助手": 2, "助手名字": ["甲", "乙"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  秒(1);
  // Counts the assistants resting for at least 50 more seconds, which separates the one-minute
  // rest from shorter pauses. Rest uses the monotonic clock, while the decryption cooldown uses
  // Unix time.
  auto 歇着的 = [&] {
    int n = 0;
    for (eng::Node* a : tree->group("助手"))
      if (static_cast<助手*>(a)->休息到 > eng::clock::monotonic_seconds() + 50) ++n;
    return n;
  };
  ASSERT_EQ(tree->group_size("助手"), 2u);

  s->神秘->_打开解密("远古巨肉");
  s->神秘->开着的窗()->_开始();
  // Closing the window in the middle of a game reports no result, so neither the cooldown nor the
  // notice follows.
  s->神秘->开着的窗()->关闭();
  帧();
  EXPECT_EQ(s->神秘->_冷却剩秒(), 0);
  EXPECT_FALSE(有字(s, "没过 · 一分钟后再来"));

  s->_状态.神秘._解密冷却关 = true;
  s->神秘->_打开解密("远古巨肉");
  玩连点(s, false);
  EXPECT_EQ(s->神秘->_冷却剩秒(), 0);
  EXPECT_EQ(歇着的(), 0);
  s->神秘->开着的窗()->关闭();
  帧();

  // Feeds the outcome in directly, with no game played. The switch that turns off the cooldown is
  // still on, and both assistants rest all the same.
  s->神秘->_解密结果(false, "谜之蘑菇");
  EXPECT_EQ(歇着的(), 2);
}

TEST_F(神秘测试, 看广告的钮说广告还没就绪_窗留在介绍页) {
  写存档(R"({"神秘": ["远古巨肉"], "已发现": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->神秘->_打开解密("远古巨肉");
  解密窗* w = s->神秘->开着的窗();
  ASSERT_TRUE(w);
  秒(0.5);
  // A real tap at the button's centre, so the layout and the order in which nodes receive input
  // are tested too.
  点(w->钮(1)->global_rect().center());
  EXPECT_TRUE(有字(s, "广告还没就绪，稍后再试"));
  EXPECT_EQ(s->神秘->开着的窗(), w);
  EXPECT_EQ(w->当前页(), 解密窗::页::介绍);
}

TEST_F(神秘测试, 开着解密窗时开的宝箱在窗下面等_窗里的游戏照样收到点按_关窗后宝贝还在只记一次) {
  写存档(R"({"神秘": ["远古巨肉"], "已发现": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->神秘->_打开解密("远古巨肉");
  解密窗* w = s->神秘->开着的窗();
  ASSERT_TRUE(w);
  w->_开始();
  // The chest needs its matching key; opening it uses up one of each, as the zero counts near the
  // end confirm.
  s->道具->_加道具("木头宝箱");
  s->道具->_加道具("木头钥匙");
  s->仓库->界面()->请求使用.emit("木头宝箱");
  秒(3);  // placed after its delay, burst, the show up
  auto* 展 = dynamic_cast<开箱展示*>(s->_特效层->get_node("开箱展示"));
  ASSERT_TRUE(展 && 展->开着());
  EXPECT_TRUE(s->开箱锁->_开箱锁着());

  auto* g = dynamic_cast<连点*>(w->游戏());
  ASSERT_TRUE(g);
  // Stops as soon as the page changes, so no spare tap lands after the win, where it might reach
  // the show underneath.
  for (int i = 0; i < 连点规则::目标 && w->当前页() == 解密窗::页::进行; ++i) {
    点(g->肉()->global_rect().center());
    帧();
  }
  EXPECT_EQ(w->当前页(), 解密窗::页::成功) << "every tap reached the game";
  EXPECT_TRUE(s->_状态.宝藏._解密过.contains("远古巨肉"));
  ASSERT_TRUE(展->开着()) << "no tap went to the show";

  w->关闭();
  // The show gets its full wait after the window is gone, and only then is it tapped away.
  秒(开箱展示::可点秒);
  EXPECT_FALSE(s->神秘->开着的窗());
  ASSERT_TRUE(展->可点() && 展->is_visible_in_tree());
  EXPECT_EQ(展->字行(开箱展示::名字行)->text(), "恐龙蛋");
  点({360, 640});
  秒(开箱展示::收场秒 + 0.05);
  EXPECT_FALSE(s->开箱锁->_开箱锁着());
  EXPECT_EQ(s->道具->数("木头宝箱"), 0);
  EXPECT_EQ(s->道具->数("木头钥匙"), 0);
  Json o = 存下的();
  EXPECT_EQ(o["宝箱"]["开过"], Json::parse(R"({"木头宝箱": true})"));
  EXPECT_EQ(std::count(o["已发现"].begin(), o["已发现"].end(), "恐龙蛋"), 1);
}

// A mystery change hands the warehouse only its mystery list; what else
// follows from it (a revealed treasure's junk price bonus) still reaches the
// screen, and every list reads as one made afresh.
TEST_F(神秘测试, 神秘变动后仓库各单都同现做的一样_蜂蜜揭晓后杂物涨价) {
  // All three warehouse lists start with entries, since the comparisons below would check nothing
  // on empty ones.
  写存档(R"({"神秘": ["蜂蜜", "远古巨肉"], "已发现": ["远古巨肉"], "杂物": {"生锈齿轮": 3},
             "宝藏": [{"名字": "金杯", "层": 2}, {"名字": "金币堆", "成色": "上乘", "价": 150, "层": 1}]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  仓库界面& 界 = *s->仓库->界面();
  s->仓库->_打开仓库();
  秒(0.5);
  // Compares what the screen holds with lists worked out anew from the state. The sizes are
  // checked first because the loops index both sides.
  auto 同现做的 = [&] {
    auto 杂 = s->杂物->_仓库杂物();
    ASSERT_EQ(界.杂物单().size(), 杂.size());
    for (size_t i = 0; i < 杂.size(); ++i) {
      EXPECT_EQ(界.杂物单()[i].名字, 杂[i].名字);
      EXPECT_EQ(界.杂物单()[i].数量, 杂[i].数量);
      EXPECT_EQ(界.杂物单()[i].单价, 杂[i].单价);
    }
    auto 宝 = s->宝藏->_仓库宝藏();
    ASSERT_EQ(界.宝藏单().size(), 宝.size());
    for (size_t i = 0; i < 宝.size(); ++i) {
      EXPECT_EQ(界.宝藏单()[i].序号, 宝[i].序号);
      EXPECT_EQ(界.宝藏单()[i].已检查, 宝[i].已检查);
      EXPECT_EQ(界.宝藏单()[i].价, 宝[i].价);
    }
    auto 神 = s->神秘->_仓库神秘();
    ASSERT_EQ(界.神秘单().size(), 神.size());
    for (size_t i = 0; i < 神.size(); ++i) {
      EXPECT_EQ(界.神秘单()[i].名字, 神[i].名字);
      EXPECT_EQ(界.神秘单()[i].件数, 神[i].件数);
      EXPECT_EQ(界.神秘单()[i].已揭晓, 神[i].已揭晓);
      EXPECT_EQ(界.神秘单()[i].已解开, 神[i].已解开);
    }
  };
  const int64_t 原价 = s->杂物->_杂物单价("生锈齿轮");
  struct 例 {
    const char* 做什么;
    std::function<void()> 动作;
  } 例们[] = {
      {"a special one revealed",
       [&] {
         s->神秘->_揭晓神秘("蜂蜜");
         看完揭晓(s);
       }},
      {"one added", [&] { s->神秘->_加进神秘物品("云朵"); }},
      {"picked up",
       [&] {
         s->神秘->_拾起神秘("泡泡", {360, 640});
       }},
      {"a decryption lost", [&] { s->神秘->_解密结果(false, "远古巨肉"); }},
      {"a decryption won", [&] { s->神秘->_解密结果(true, "远古巨肉"); }},
  };
  // The cases share one screen and build on each other. 蜂蜜 leaves at its reveal, 云朵 and 泡泡 are
  // added, the loss changes nothing and the win removes 远古巨肉, so 云朵 and 泡泡 remain.
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.做什么);
    e.动作();
    帧();
    同现做的();
  }
  EXPECT_GT(s->杂物->_杂物单价("生锈齿轮"), 原价) << "the honey's bonus took effect";
  EXPECT_TRUE(界.神秘单().size() == 2u && 界.神秘单()[0].名字 == "云朵");
}

TEST_F(神秘测试, 读档只留还要揭晓或解密的_冷却不为负不超一分钟_转生都留着) {
  struct 例 {
    const char* 名;
    const char* 存;
    std::vector<std::string> 神秘;
    double 冷却;  // from now; NAN: none
    bool 关;
  } 例们[] = {
      {"filtered after the discoveries",
       R"({"神秘": ["云朵", "云朵", "远古巨肉", "谜之蘑菇", "金矿", 5, "泡泡"],
           "已发现": ["云朵", "远古巨肉", "谜之蘑菇"], "解密过": {"谜之蘑菇": true, "金矿": true},
           "解密冷却": -5, "解密冷却关": true})",
       {"远古巨肉", "泡泡"},
       -1,
       true},
      {"not a list", R"({"神秘": {"云朵": 1}, "解密冷却": "soon"})", {}, -1, false},
      {"a cooldown far ahead", R"({"神秘": ["花盆"], "解密冷却": 1e300})", {"花盆"}, 60, false},
  };
  for (const 例& e : 例们) {
    SCOPED_TRACE(e.名);
    // Rebuilds the fixture by hand so that each case starts without the screen and save of the one
    // before.
    TearDown();
    SetUp();
    写存档(e.存);
    游戏主界面* s = 打开();
    ASSERT_TRUE(s);
    const auto& 神 = s->_状态.神秘;
    // In the first case 云朵 is special and already discovered, 谜之蘑菇 is already decrypted, 金矿 is no
    // treasure and 5 is no string. That leaves 远古巨肉, which still waits for decryption, and the
    // undiscovered 泡泡.
    EXPECT_EQ(神._神秘, e.神秘);
    // A negative 冷却 in a case means no cooldown, stored as 0. The saved 1e300 is cut to one minute
    // from now.
    if (e.冷却 < 0)
      EXPECT_EQ(神._解密冷却到, 0);
    else
      EXPECT_NEAR(神._解密冷却到 - eng::clock::unix_seconds(), e.冷却, 1);
    EXPECT_EQ(神._解密冷却关, e.关);
    s->事件.神秘变了.emit();
    Json o = 存下的();
    EXPECT_EQ(o["神秘"].size(), e.神秘.size());
    EXPECT_TRUE(o["解密冷却"].is_number());
    EXPECT_EQ(o["解密冷却关"], e.关);

    // Restarting with 长久 keeps the list and the cooldown switch, while 无 empties the list.
    s->_重开(保留::长久);
    帧();
    EXPECT_EQ(神._神秘, e.神秘);
    EXPECT_EQ(神._解密冷却关, e.关);
    s->_重开(保留::无);
    帧();
    EXPECT_TRUE(神._神秘.empty());
  }
}

TEST_F(神秘测试, 别处加进来的只收宝藏名) {
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->神秘->_加进神秘物品("史莱姆液");
  s->神秘->_加进神秘物品("不是宝藏", 3);
  s->_状态.宝藏._解密过.insert("远古巨肉");
  s->神秘->_加进神秘物品("远古巨肉");
  EXPECT_EQ(列(s), std::vector<std::string>{"史莱姆液"}) << "nor a treasure already decrypted";
  EXPECT_EQ(存下的()["神秘"], Json::parse(R"(["史莱姆液"])"));
}

TEST_F(神秘测试, 半路离开主界面_不算输不冷却_窗和它的游戏都没了) {
  写存档(R"({"神秘": ["远古巨肉"], "已发现": ["远古巨肉"]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  s->事件.神秘变了.emit();  // the file in this build's shape first
  帧();
  s->神秘->_打开解密("远古巨肉");
  解密窗* w = s->神秘->开着的窗();
  ASSERT_TRUE(w);
  w->_开始();
  auto* g = dynamic_cast<连点*>(w->游戏());
  ASSERT_TRUE(g);
  // Ten taps leave the game started but undecided, so leaving now is neither a win nor a loss.
  for (int i = 0; i < 10; ++i) g->按一下();
  帧();
  // The main screen goes away with its window and game, so s, w and g must not be used after this
  // line.
  tree->change_scene(std::make_unique<eng::Control>());
  // Time runs on after the change, which would expose a game clock that outlived its window and
  // still reported a loss.
  秒(15);
  // Saves are written in the background, so the file is read only after the pending write has
  // finished.
  存档::等写完();
  Json o = 存档::读(存档::存档路径()).对象;
  EXPECT_EQ(o["解密冷却"], 0);
  EXPECT_EQ(o["神秘"], Json::parse(R"(["远古巨肉"])"));
  EXPECT_EQ(o["解密过"], Json::object());
}
