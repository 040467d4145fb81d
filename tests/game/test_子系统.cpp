// One subsystem built alone on a bare screen: no layout, no other subsystem.
#include "tests/game/主界面测试.h"

namespace {

class 单个子系统 : public 主界面测试 {
 protected:
  // A screen with no layout holding only the coins.
  游戏主界面* 只装金币() {
    auto 屏 = std::make_unique<游戏主界面>(
        [](游戏主界面& m) { m.金币 = m.装上(std::make_unique<金币系统>(m)); });
    游戏主界面* p = 屏.get();
    tree->change_scene(std::move(屏));
    帧(3);
    return p;
  }
};

TEST_F(单个子系统, CoinsAloneCreditSpendAndSave) {
  std::vector<std::string> 警告;
  eng::log::set_sink([&](eng::log::Level l, std::string_view t) {
    if (l == eng::log::Level::warning) 警告.emplace_back(t);
  });
  游戏主界面* s = 只装金币();
  ASSERT_TRUE(s && s->金币);
  EXPECT_FALSE(s->矿场 || s->卡片 || s->楼层);
  // Its missing parts were each named once.
  EXPECT_EQ(std::count_if(警告.begin(), 警告.end(),
                          [](auto& w) { return w.find("金币数值") != std::string::npos; }),
            1);

  std::vector<int64_t> 听到;
  s->事件.金币变了.connect([&](int64_t v) { 听到.push_back(v); });
  s->金币->_撒零钱({100, 100}, 7);  // no layers: credited at once
  EXPECT_EQ(s->_状态.金币._金币, 7);
  EXPECT_FALSE(s->金币->_扣金币(8));
  EXPECT_TRUE(s->金币->_扣金币(5));
  EXPECT_EQ(听到, (std::vector<int64_t>{7, 2}));
  EXPECT_TRUE(s->存档脏());
  帧();
  存档::等写完();
  auto 读 = 存档::读(存档::存档路径());
  ASSERT_EQ(读.状态, 存档::读到::有);
  EXPECT_EQ(读.对象["金币"], 2);
  EXPECT_FALSE(读.对象.contains("层数")) << "each subsystem writes only its own keys";
  EXPECT_TRUE(读.对象.contains("神秘")) << "keys still to come are filled in";
}

}  // namespace
