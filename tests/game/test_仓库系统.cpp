// The warehouse on the main screen: the drawer's button opens it with what
// is held, every change reaches it even while it is closed, and what the
// player asks there is carried out.
#include "engine/ui/button.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"

namespace {
class 仓库系统测试 : public 主界面测试 {
 protected:
  static std::vector<std::string> 格名(游戏主界面* s) {
    std::vector<std::string> 出;
    for (仓库格子* g : s->仓库->部件.界面->格子())
      if (g->kind() != 仓库格子::种类::空) 出.push_back(g->名字);
    return 出;
  }
  // What it was handed: a closed warehouse has no cells.
  static std::vector<std::string> 单名(游戏主界面* s) {
    std::vector<std::string> 出;
    for (const 仓库道具& d : s->仓库->部件.界面->道具单()) 出.push_back(d.名字);
    for (const 仓库杂物& z : s->仓库->部件.界面->杂物单()) 出.push_back(z.名字);
    return 出;
  }
};
}  // namespace

TEST_F(仓库系统测试, TheButtonOpensItWithWhatIsHeldAndChangesFollow) {
  写存档(R"({"金币": 10, "道具": {"樱桃": 2, "普通炸弹": 1}, "杂物": {"罐头": 3}})");
  游戏主界面* s = 打开抽屉();
  ASSERT_TRUE(s && s->仓库 && s->仓库->部件.界面);
  auto* 钮 = s->get<eng::Button>("游戏菜单/菜单背景/仓库按钮");
  ASSERT_TRUE(钮);
  钮->pressed.emit();
  秒(0.5);
  EXPECT_TRUE(s->仓库->部件.界面->开着());
  EXPECT_FALSE(s->抽屉->开着()) << "the drawer closes under it";
  EXPECT_EQ(格名(s), (std::vector<std::string>{"普通炸弹", "樱桃", "罐头"}));

  // Selling a kind there pays and the list follows.
  s->仓库->部件.界面->请求卖出多件.emit({"罐头"});
  帧();
  EXPECT_EQ(s->_状态.金币._金币, 10 + 3 * s->杂物->_杂物单价("罐头"));
  EXPECT_EQ(格名(s), (std::vector<std::string>{"普通炸弹", "樱桃"}));

  // A change while it is closed reaches it too.
  s->仓库->部件.界面->关闭();
  秒(0.5);
  s->道具->_加道具("木头钥匙");
  EXPECT_EQ(单名(s), (std::vector<std::string>{"普通炸弹", "樱桃", "木头钥匙"}));
  EXPECT_TRUE(格名(s).empty());
  s->仓库->_打开仓库();
  秒(0.5);
  EXPECT_EQ(格名(s), (std::vector<std::string>{"普通炸弹", "樱桃", "木头钥匙"}));
}

TEST_F(仓库系统测试, TreasuresAreAppraisedAndSoldFromThere) {
  写存档(R"({"金币": 0, "层数": 4, "杂物": {"罐头": 1}, "宝藏": [
      {"序号": 1, "名字": "金杯", "成色": "上乘", "价": 333, "层": 2},
      {"序号": 2, "名字": "怀表", "成色": "", "价": 0, "层": 3}]})");
  游戏主界面* s = 打开();
  ASSERT_TRUE(s && s->仓库 && s->宝藏);
  s->仓库->_打开仓库();
  秒(0.5);
  auto 宝藏格 = [&] {
    int n = 0;
    for (仓库格子* g : s->仓库->部件.界面->格子()) n += g->kind() == 仓库格子::种类::宝藏;
    return n;
  };
  EXPECT_EQ(宝藏格(), 2);
  s->仓库->部件.界面->请求一键鉴定.emit();
  帧();
  for (const auto& 记 : s->宝藏->_仓库宝藏()) EXPECT_TRUE(记.已检查) << 记.名字;
  int64_t 该得 = s->杂物->_杂物单价("罐头");
  for (const auto& 记 : s->宝藏->_仓库宝藏()) 该得 += 记.价;
  s->仓库->部件.界面->请求一键卖出.emit();
  秒(1);
  EXPECT_EQ(s->_状态.金币._金币, 该得) << "junk and appraised treasures";
  EXPECT_EQ(宝藏格(), 0);
  EXPECT_EQ(s->杂物->数("罐头"), 0);
}
