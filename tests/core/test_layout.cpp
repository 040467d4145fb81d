// Layouts as data: instancing, game-class binding, tunables, and degrading
// on bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"

using namespace eng;

namespace {

struct Rock : Control {
  const char* type_name() const override { return "Rock"; }
  double hp = 0;
  void on_ready() override { hp = tunable("硬度", 15); }
};

// Collects what is logged while it lives. The sink holds a pointer to this object, so the object
// must stay where it was made, and the destructor resets the sink before the vector goes away.
struct LogCapture {
  std::vector<std::string> warnings;
  LogCapture() {
    log::set_sink([this](log::Level l, std::string_view s) {
      // Info lines are left out, so tests can demand an exact number of warnings without counting
      // ordinary chatter.
      if (l != log::Level::info) warnings.emplace_back(s);
    });
  }
  ~LogCapture() { log::set_sink(nullptr); }
};

// What a layout decides about a tree: the dump plus each node's tunables
// and groups.
Json layout_facts(const Node& root) {
  // The loops below write to out[i] by position, which relies on dump_tree listing nodes breadth
  // first, the same order that the queue gives.
  Json out = dump_tree(&root);
  std::vector<const Node*> order{&root};
  // Breadth first with the vector as its own queue: a root with children A and B, where A has a
  // child C, gives root, A, B, C. It goes by index because push_back may reallocate and would
  // invalidate iterators.
  for (size_t i = 0; i < order.size(); ++i)
    for (const Node* c : order[i]->children()) order.push_back(c);
  for (size_t i = 0; i < order.size(); ++i) {
    out[i]["tunables"] = order[i]->tunables();
    out[i]["groups"] = order[i]->groups();
  }
  return out;
}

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
  // The root's type says Control, yet the class named by the document decides what is built;
  // without the registration above this cast would give null.
  auto* rock = dynamic_cast<Rock*>(n.get());
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->name(), "石头");
  EXPECT_EQ(rock->size(), (Vec2{160, 120}));
  EXPECT_EQ(rock->mouse_filter(), MouseFilter::pass);
  // Ownership moves to the tree, so rock stays valid as a plain pointer. Entering the tree is what
  // runs on_ready, so hp can be checked only after this line.
  tree.root()->add_child(std::move(n));
  EXPECT_EQ(rock->hp, 30) << "tunables are readable in the ready hook";
  EXPECT_EQ(rock->get_node("影子")->position(), (Vec2{80, 110}));
  EXPECT_EQ(rock->get<Timer>("计时")->wait_time(), 2.5);
}

TEST(Layout, DegradesWithWarningsNeverCrashes) {
  LogCapture cap;
  struct Case {
    const char* text;
    // Whether a tree must still come back. The first three texts give no root object to build
    // from; the other four do, so their faults cost only a part of the tree.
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
    // Cleared per case, or a warning from an earlier text would satisfy this one. Parsing comes
    // after it, so a warning from either the parser or the builder counts.
    cap.warnings.clear();
    auto n = instance_layout_json(parse_layout_text(c.text), "bad");
    EXPECT_EQ(static_cast<bool>(n), c.instanced) << c.text;
    EXPECT_FALSE(cap.warnings.empty()) << "expected a warning for " << c.text;
  }
  // The loop checks only that some tree came back; this builds the mixed-children case again to
  // see what is in it.
  auto n = instance_layout_json(
      parse_layout_text(R"({"root": {"name": "x", "children": [7, {"name": "ok"}]}})"), "bad");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->get_node("ok")) << "good siblings of a bad child survive";
}

TEST(Layout, MissingFileAnswersNull) {
  LogCapture cap;
  EXPECT_EQ(instance_layout("游戏布局/没有这个"), nullptr);
  // Has to stop the test on failure, as the next line reads the first warning.
  ASSERT_EQ(cap.warnings.size(), 1u);
  EXPECT_NE(cap.warnings[0].find("没有这个"), std::string::npos);
}

TEST(Layout, FindsPicturePaths) {
  Json doc = parse_layout_text(
      R"({"root": {"props": {"texture": "游戏图片/a.png"}, "children": [{"props": {"t": "b.jpg", "n": "c.txt"}}]}})");
  // Values are picked by what they hold, not by their key: b.jpg under "t" is listed and c.txt
  // under "n" is not. The parent's picture comes before the child's.
  EXPECT_EQ(layout_picture_paths(doc), (std::vector<std::string>{"游戏图片/a.png", "b.jpg"}));
}

// Layouts that include each other, directly or round a longer loop: the
// include that closes the loop is skipped with a warning and the rest of the
// tree is built. The same layout twice side by side is no loop.
TEST(Layout, IncludeLoopsAreSkippedNotFollowed) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("kd_layout_loops_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto at = [&](const char* name) { return (dir / name).string(); };
  // Takes the children as ready JSON text. The stream is a temporary, so the file is flushed and
  // closed when the statement ends, before a layout is read. Only the file on disk gets .json;
  // includes and instance_layout name it without.
  auto write = [&](const char* name, const std::string& children) {
    std::ofstream(at(name) + ".json")
        << R"({"root": {"name": ")" << name << R"(", "children": [)" << children << "]}}";
  };
  auto include = [&](const char* name, const char* as) {
    return R"({"layout": ")" + at(name) + R"(", "name": ")" + as + R"("})";
  };
  // A sibling placed after the include, comma first. Finding 尾 shows that building went on past a
  // skipped include at that level.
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
  // Take "a": it includes b as 含b, and b includes a again as 含a, which closes the loop. So 含b/含a
  // exists but is empty, while 含b/尾 and 尾 are built as usual.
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
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // vector.
      EXPECT_TRUE(cap.warnings.empty()) << cap.warnings.front();
      continue;
    }
    Node* skipped = n->get_node(c.skipped);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->child_count(), 0u) << "built without its include";
    // Exactly one warning, even for the three-file loop: it is cut at one include, not reported
    // again by each file in it.
    ASSERT_EQ(cap.warnings.size(), 1u);
    EXPECT_NE(cap.warnings[0].find("include loop"), std::string::npos) << cap.warnings[0];
  }
  fs::remove_all(dir);
}

// A package is worked out once and instanced from that many times: every
// instance must be the tree, and say the warnings, that building the
// document directly gives — also once a class it names is registered late.
TEST(Layout, APackageInstancesLikeItsDocumentEveryTime) {
  LayoutRegistry::instance().register_class("测试石头", [] { return std::make_unique<Rock>(); });
  struct Case {
    const char* what;
    const char* text;
    // Child indexes in it count from zero: 图 is the second child of 根, hence /根[1]/图, and the bare
    // 7 comes first, hence /根[0].
    const char* warned_at;  // a path a warning must name, or null
  } cases[] = {
      {"class, merged tunables, groups, nested children",
       R"({"class": "测试石头", "tunables": {"硬度": 30, "碎石": [1, 2]},
           "root": {"name": "石头", "tunables": {"硬度": 40}, "props": {"size": [150, 150]},
                    "children": [{"type": "Node2D", "name": "影子", "props": {"position": [15, 126]}},
                                 {"name": "框", "tunables": {"色": "红"}, "props": {"groups": ["甲"]},
                                  "children": [{"type": "Timer", "props": {"wait_time": 2}}]}]}})",
       nullptr},
      {"a property its node refuses",
       R"({"root": {"name": "根", "children": [{"name": "甲"},
           {"type": "Node2D", "name": "图", "props": {"size": [1, 2], "position": [3, 4]}}]}})",
       "/根[1]/图"},
      {"a class registered only later", R"({"class": "测试后来的类", "root": {"name": "根"}})",
       nullptr},
      {"a child that is no node", R"({"root": {"name": "根", "children": [7, {"name": "好"}]}})",
       "/根[0]"},
  };
  LogCapture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutPackage pkg;
    pkg.path = "测试/包";
    pkg.doc = parse_layout_text(c.text);
    cap.warnings.clear();
    // The reference that each instance is held against. It gets the package's own path, so that
    // the warning texts can match word for word.
    auto built = instance_layout_json(pkg.doc, pkg.path);
    ASSERT_TRUE(built);
    // A copy, since the rounds below clear the captured list.
    const auto warned = cap.warnings;
    if (c.warned_at) {
      ASSERT_EQ(warned.size(), 1u);
      EXPECT_NE(warned[0].find(c.warned_at), std::string::npos) << warned[0];
    }
    std::unique_ptr<Node> first;
    // More than one round, because the first may do work that later ones reuse; a warning given
    // only the first time would fail in round 1.
    for (int round = 0; round < 3; ++round) {
      cap.warnings.clear();
      auto n = instance_package(pkg);
      ASSERT_TRUE(n);
      EXPECT_EQ(layout_facts(*n), layout_facts(*built)) << "instance " << round;
      EXPECT_EQ(cap.warnings, warned) << "instance " << round;
      if (!first) first = std::move(n);
    }
    // The case with the late class has a root without children, so there is no child(0) to move.
    if (!first->children().empty()) {
      auto again = instance_package(pkg);
      // The other instance already exists when this child moves, so a shared node would show 99,
      // 99 there.
      first->child(0)->set_position({99, 99});
      EXPECT_EQ(again->child(0)->position(), built->child(0)->position())
          << "instances share no nodes";
    }
  }
  LayoutPackage late;
  late.path = "测试/后来";
  late.doc = parse_layout_text(cases[2].text);
  // Must run before the registration below, and holds only while nothing else in the process has
  // registered this class name, as the registry is shared.
  EXPECT_FALSE(dynamic_cast<Rock*>(instance_package(late).get()));
  LayoutRegistry::instance().register_class("测试后来的类",
                                            [] { return std::make_unique<Rock>(); });
  EXPECT_TRUE(dynamic_cast<Rock*>(instance_package(late).get()))
      << "a registration is seen by a package instanced before it";
  // Registrations move the factories a worked-out package found.
  LayoutPackage rock;
  rock.path = "测试/石头";
  rock.doc = parse_layout_text(cases[0].text);
  // This first instance makes the package look up its factory; the registrations that follow then
  // test whether what it kept still works.
  ASSERT_TRUE(dynamic_cast<Rock*>(instance_package(rock).get()));
  for (int i = 0; i < 64; ++i)
    LayoutRegistry::instance().register_class("测试填充" + std::to_string(i),
                                              [] { return std::make_unique<Control>(); });
  EXPECT_TRUE(dynamic_cast<Rock*>(instance_package(rock).get()));
}
