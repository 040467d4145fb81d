// kuangdong: the game binary. Opens the window (or runs headless on the
// virtual clock), shows the first screen and runs frames until asked to stop.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/script.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#if __has_include("engine/sdl/platform.h")
#include "engine/sdl/platform.h"
#define KD_HAVE_PLATFORM 1
#endif
#include "src/demo.h"
#include "游戏代码/游戏.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace {

struct Options {
  bool headless = false;
  std::string data_dir, script, screen, data_root;
  uint64_t seed = 0;
  bool has_seed = false;
  double seconds = -1;  // headless without a script: how long to run
};

void usage() {
  std::printf(
      "usage: kuangdong [--headless] [--script FILE] [--screen LAYOUT] [--data-dir DIR]\n"
      "                 [--seed N] [--data-root DIR] [--seconds S]\n");
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--screen") {
      if (!value(o.screen)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return false;
    } else if (a == "--data-root") {
      if (!value(o.data_root)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.seed = std::strtoull(v.c_str(), &end, 10);
      if (!end || *end) return false;
      o.has_seed = true;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      o.seconds = std::atof(v.c_str());
    } else if (a == "--help" || a == "-h") {
      usage();
      std::exit(0);
    } else {
      return false;
    }
  }
  return true;
}

// The folder holding 游戏布局/: beside the binary, its parents, the install
// prefix, or the source tree it was built from.
std::string locate_data_root(const char* argv0, const std::string& given) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto has_layouts = [&](const fs::path& p) { return fs::is_directory(p / "游戏布局", ec); };
  if (!given.empty()) return given;
  if (const char* env = std::getenv("KD_DATA_ROOT"); env && *env) return env;
  fs::path exe = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
  for (fs::path p = exe; !p.empty(); p = p.parent_path()) {
    if (has_layouts(p)) return p.string();
    if (has_layouts(p / "share/kuangdong")) return (p / "share/kuangdong").string();
    if (p == p.root_path()) break;
  }
  return KD_SOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    usage();
    return 2;
  }
  eng::clock::use_virtual(opt.headless);
  eng::rng().seed_with(opt.has_seed ? opt.seed
                                    : static_cast<uint64_t>(eng::clock::unix_seconds() * 1000));
  eng::set_data_root(locate_data_root(argv[0], opt.data_root));

#ifdef KD_HAVE_PLATFORM
  eng::PlatformConfig pc;
  pc.headless = opt.headless;
  auto platform = eng::Platform::create(pc);
#else
  struct NoPlatform {
    eng::Vec2 logical_size() const { return {720, 1280}; }
    bool has_touchscreen() const { return false; }
    bool save_screenshot(eng::SceneTree&, const std::string&, std::string*) { return false; }
    bool pump_events(eng::SceneTree&) { return false; }
    void render(eng::SceneTree&) {}
  };
  std::unique_ptr<NoPlatform> platform;
#endif
  if (!platform && !opt.headless) {
    eng::log::error("cannot open the game window");
    return 1;
  }
  if (!platform) eng::log::warn("no renderer: screenshots are off in this run");

  游戏::注册();

  eng::SceneTree tree;
  tree.set_screen_size(platform ? platform->logical_size() : eng::Vec2{720, 1280});
  if (platform) tree.set_has_touchscreen(platform->has_touchscreen());

  std::unique_ptr<eng::Node> first;
  if (!opt.screen.empty()) {
    first = eng::instance_layout(opt.screen);
    if (!first) {
      eng::log::error("cannot open screen " + opt.screen);
      return 1;
    }
  } else {
    first = make_demo_screen();
  }
  tree.change_scene(std::move(first));

  eng::ScriptRunner script;
  bool scripted = !opt.script.empty();
  if (scripted) {
    if (!script.load_file(opt.script)) return script.exit_code();
    script.set_shot([&](const std::string& file, std::string* err) {
      if (!platform) {
        *err = "no renderer in this run";
        return false;
      }
      return platform->save_screenshot(tree, file, err);
    });
  }

  if (opt.headless) {
    double left = opt.seconds;
    while (!tree.quit_requested()) {
      if (scripted && !script.step(tree)) break;
      if (!scripted) {
        if (left < 0) break;
        left -= eng::SceneTree::kFrameSeconds;
      }
      tree.frame(eng::SceneTree::kFrameSeconds);
    }
    return scripted && script.exit_code() != 0 ? script.exit_code() : tree.exit_code();
  }

  double last = eng::clock::monotonic_seconds();
  while (!tree.quit_requested()) {
    if (!platform->pump_events(tree)) break;
    double now = eng::clock::monotonic_seconds();
    // A stall (window dragged, app in the background) must not arrive as one
    // huge step.
    double dt = std::min(now - last, 0.1);
    last = now;
    if (scripted && !script.step(tree)) break;
    tree.frame(dt);
    platform->render(tree);
  }
  return scripted && script.exit_code() != 0 ? script.exit_code() : tree.exit_code();
}
