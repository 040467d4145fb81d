// Layouts as data: instancing, game-class binding, tunables, and degrading
// on bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"

using namespace eng;

namespace {

struct Rock : Control {
  const char* type_name() const override { return "Rock"; }
  double hp = 0;
  void on_ready() override { hp = tunable("硬度", 15); }
};

struct LogCapture {
  std::vector<std::string> warnings;
  LogCapture() {
    log::set_sink([this](log::Level l, std::string_view s) {
      if (l != log::Level::info) warnings.emplace_back(s);
    });
  }
  ~LogCapture() { log::set_sink(nullptr); }
};

}  // namespace

TEST(Layout, BuildsTypedTreeBindsClassAndTunables) {
  LayoutRegistry::instance().register_class("测试石头", [] { return std::make_unique<Rock>(); });
  Json doc = parse_layout_text(R"({
    "class": "测试石头", "tunables": {"硬度": 30},
    "root": {"type": "Control", "name": "石头", "props": {"size": [160, 120], "mouse_filter": "pass"},
             "children": [{"type": "Node2D", "name": "影子", "props": {"position": [80, 110], "z_index": -1}},
                          {"type": "Timer", "name": "计时", "props": {"wait_time": 2.5, "one_shot": true}}]}
  })");
  SceneTree tree;
  auto n = instance_layout_json(doc, "test");
  ASSERT_TRUE(n);
  auto* rock = dynamic_cast<Rock*>(n.get());
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->name(), "石头");
  EXPECT_EQ(rock->size(), (Vec2{160, 120}));
  EXPECT_EQ(rock->mouse_filter(), MouseFilter::pass);
  tree.root()->add_child(std::move(n));
  EXPECT_EQ(rock->hp, 30) << "tunables are readable in the ready hook";
  EXPECT_EQ(rock->get_node("影子")->position(), (Vec2{80, 110}));
  EXPECT_EQ(rock->get<Timer>("计时")->wait_time(), 2.5);
}

TEST(Layout, DegradesWithWarningsNeverCrashes) {
  LogCapture cap;
  struct Case {
    const char* text;
    bool instanced;
  } cases[] = {
      {"{ not json", false},
      {"[1, 2]", false},
      {R"({"root": 5})", false},
      {R"({"root": {"type": "Gizmo", "name": "x"}})", true},                         // unknown type
      {R"({"root": {"name": "x", "props": {"size": "big", "visible": 1}}})", true},  // wrong types
      {R"({"root": {"name": "x", "children": [7, {"name": "ok"}]}})", true},
      {R"({"root": {"name": "x", "children": [{"layout": "游戏布局/不存在"}]}})", true},
  };
  for (auto& c : cases) {
    cap.warnings.clear();
    auto n = instance_layout_json(parse_layout_text(c.text), "bad");
    EXPECT_EQ(static_cast<bool>(n), c.instanced) << c.text;
    EXPECT_FALSE(cap.warnings.empty()) << "expected a warning for " << c.text;
  }
  auto n = instance_layout_json(
      parse_layout_text(R"({"root": {"name": "x", "children": [7, {"name": "ok"}]}})"), "bad");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->get_node("ok")) << "good siblings of a bad child survive";
}

TEST(Layout, MissingFileAnswersNull) {
  LogCapture cap;
  EXPECT_EQ(instance_layout("游戏布局/没有这个"), nullptr);
  ASSERT_EQ(cap.warnings.size(), 1u);
  EXPECT_NE(cap.warnings[0].find("没有这个"), std::string::npos);
}

TEST(Layout, FindsPicturePaths) {
  Json doc = parse_layout_text(
      R"({"root": {"props": {"texture": "游戏图片/a.png"}, "children": [{"props": {"t": "b.jpg", "n": "c.txt"}}]}})");
  EXPECT_EQ(layout_picture_paths(doc), (std::vector<std::string>{"游戏图片/a.png", "b.jpg"}));
}

// Layouts that include each other, directly or round a longer loop: the
// include that closes the loop is skipped with a warning and the rest of the
// tree is built. The same layout twice side by side is no loop.
TEST(Layout, IncludeLoopsAreSkippedNotFollowed) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kd_layout_loops_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto at = [&](const char* name) { return (dir / name).string(); };
  auto write = [&](const char* name, const std::string& children) {
    std::ofstream(at(name) + ".json")
        << R"({"root": {"name": ")" << name << R"(", "children": [)" << children << "]}}";
  };
  auto include = [&](const char* name, const char* as) {
    return R"({"layout": ")" + at(name) + R"(", "name": ")" + as + R"("})";
  };
  const std::string tail = R"(, {"name": "尾"})";
  write("self", include("self", "又") + tail);
  write("a", include("b", "含b") + tail);
  write("b", include("a", "含a") + tail);
  write("x", include("y", "含y") + tail);
  write("y", include("z", "含z") + tail);
  write("z", include("x", "含x") + tail);
  write("leaf", R"({"name": "叶"})");
  write("twice", include("leaf", "一") + ", " + include("leaf", "二") + tail);

  LogCapture cap;
  struct Case {
    const char* file;
    const char* skipped;  // the node whose include closed the loop
    std::vector<const char*> present;
  } cases[] = {
      {"self", "又", {"尾"}},
      {"a", "含b/含a", {"含b/尾", "尾"}},
      {"x", "含y/含z/含x", {"含y/含z/尾", "含y/尾", "尾"}},
      {"twice", nullptr, {"一/叶", "二/叶", "尾"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    cap.warnings.clear();
    auto n = instance_layout(at(c.file));
    ASSERT_TRUE(n);
    for (const char* path : c.present) EXPECT_TRUE(n->get_node(path)) << path;
    if (!c.skipped) {
      EXPECT_TRUE(cap.warnings.empty()) << cap.warnings.front();
      continue;
    }
    Node* skipped = n->get_node(c.skipped);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->child_count(), 0u) << "built without its include";
    ASSERT_EQ(cap.warnings.size(), 1u);
    EXPECT_NE(cap.warnings[0].find("include loop"), std::string::npos) << cap.warnings[0];
  }
  fs::remove_all(dir);
}
