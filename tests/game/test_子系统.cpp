// One subsystem built alone on a bare screen: no layout, no other subsystem.
#include <fstream>
#include <map>
#include <sstream>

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
}

// The order a broken rock is heard in is the table's, not the install order:
// two subsystems that need nothing of each other, installed either way round,
// pay the coins before the kind is recorded.
TEST_F(单个子系统, ARockIsHeardInTheTablesOrderWhicheverWayTheyAreInstalled) {
  using 装法 = std::function<void(游戏主界面&)>;
  const 装法 金币 = [](游戏主界面& m) { m.金币 = m.装上(std::make_unique<金币系统>(m)); };
  const 装法 图鉴 = [](游戏主界面& m) { m.图鉴 = m.装上(std::make_unique<图鉴系统>(m)); };
  for (bool 金币在先 : {true, false}) {
    SCOPED_TRACE(金币在先 ? "coins installed first" : "encyclopedia installed first");
    auto 屏 = std::make_unique<游戏主界面>([&](游戏主界面& m) {
      (金币在先 ? 金币 : 图鉴)(m);
      (金币在先 ? 图鉴 : 金币)(m);
    });
    游戏主界面* s = 屏.get();
    tree->change_scene(std::move(屏));
    帧(3);
    std::vector<std::string> 听到;
    s->事件.金币变了.connect([&](int64_t) { 听到.push_back("金币"); });
    s->事件.图鉴记下了.connect([&](const std::string&) { 听到.push_back("图鉴"); });
    碎石 碎;
    碎.中心 = {100, 100};
    碎.金币 = 3;
    碎.矿种名 = "金矿";
    s->事件.石头碎了.emit(碎);
    EXPECT_EQ(听到, (std::vector<std::string>{"金币", "图鉴"}));
  }
}

}  // namespace

// A subsystem calls only the ones built before it, through their public
// operations: read from the sources, every `屏.X->` use and every subsystem
// header a subsystem includes names one installed earlier in 装全套 (or
// itself), and none reaches into another's parts. A later one is heard
// through events.
TEST(子系统依赖, EachCallsOnlyThoseBuiltBeforeIt) {
  namespace fs = std::filesystem;
  auto 读 = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const fs::path 根 = KD_SOURCE_DIR;
  const std::string 装 = 读(根 / "游戏代码/主界面/游戏主界面.cpp");
  std::map<std::string, int> 指针位, 类位;  // 金币 → 0, 金币系统 → 0
  // 屏.金币 = 屏.装上(std::make_unique<金币系统>(屏)); or, for one nobody
  // calls, 屏.装上(std::make_unique<引导系统>(屏)); with no pointer.
  const std::string 装上 = "屏.装上(std::make_unique<", 赋 = " = ";
  int 位 = 0;
  for (size_t at = 装.find(装上); at != std::string::npos; at = 装.find(装上, at + 1), ++位) {
    if (at >= 赋.size() && 装.compare(at - 赋.size(), 赋.size(), 赋) == 0) {
      const size_t 尾 = at - 赋.size();
      const size_t 头 = 装.rfind("屏.", 尾) + std::string("屏.").size();
      指针位[装.substr(头, 尾 - 头)] = 位;
    }
    const size_t 类头 = at + 装上.size();
    类位[装.substr(类头, 装.find('>', 类头) - 类头)] = 位;
  }
  ASSERT_GE(类位.size(), 20u) << "the install lines were not found";

  // Each `屏.X->` in a text: X.
  auto 用到 = [](const std::string& 文) {
    std::vector<std::string> 们;
    const std::string 屏点 = "屏.";
    for (size_t at = 文.find(屏点); at != std::string::npos; at = 文.find(屏点, at + 1)) {
      const size_t 头 = at + 屏点.size();
      const size_t 尾 = 文.find_first_of(" .()<>;,-[]&*\n", 头);
      if (尾 != std::string::npos && 文.compare(尾, 2, "->") == 0)
        们.push_back(文.substr(头, 尾 - 头));
    }
    return 们;
  };
  const std::string 含 = "#include \"游戏代码/子系统/";
  int 查过 = 0;
  for (const auto& e : fs::directory_iterator(根 / "游戏代码/子系统")) {
    const std::string 类 = e.path().stem().string();
    auto 自己 = 类位.find(类);
    ASSERT_NE(自己, 类位.end()) << 类 << " is not installed by 装全套";
    const std::string 文 = 读(e.path());
    for (const std::string& 名 : 用到(文)) {
      auto 它 = 指针位.find(名);
      if (它 == 指针位.end()) continue;  // a layer or the screen's own
      EXPECT_LE(它->second, 自己->second) << e.path().filename() << " calls 屏." << 名;
      ++查过;
    }
    // Through its public operations, never its looked-up parts.
    EXPECT_EQ(文.find("->部件."), std::string::npos) << e.path().filename();
    for (size_t at = 文.find(含); at != std::string::npos; at = 文.find(含, at + 1)) {
      const size_t 头 = at + 含.size();
      const std::string 它名 = 文.substr(头, 文.find(".h\"", 头) - 头);
      auto 它 = 类位.find(它名);
      ASSERT_NE(它, 类位.end()) << 它名;
      EXPECT_LE(它->second, 自己->second) << e.path().filename() << " includes " << 它名;
    }
  }
  EXPECT_GT(查过, 50) << "the calls were not found";
}
