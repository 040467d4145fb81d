// kuangdong: the game binary. Opens the window (or runs headless on the
// virtual clock), shows the first screen and runs frames until asked to stop.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/script.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/clipboard.h"
#include "engine/services/files.h"
#include "engine/services/settings.h"
#include "engine/ui/ui.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/platform.h"
#include "src/demo.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/游戏.h"

namespace {

// The text entry asks for the on-screen keyboard and IME through a plain
// function pointer, so the platform in use is kept here.
eng::Platform* g_platform = nullptr;

struct Options {
  bool headless = false;
  std::string data_dir, script, screen, data_root, font;
  int window_w = 0, window_h = 0;
  std::string save_journal;  // the kill harness's record of writes begun
  std::string clipboard;     // a file standing in for the clipboard (scripts)
  uint64_t seed = 0;
  bool has_seed = false;
  double seconds = -1;  // headless without a script: how long to run
  bool demo = false;
  bool verbose = false;           // the libraries' own lines too
  bool offline_earnings = false;  // development builds: the switch on for this run
};

void usage() {
  std::printf(
      "usage: kuangdong [--headless] [--script FILE] [--screen LAYOUT] [--data-dir DIR]\n"
      "                 [--seed N] [--data-root DIR] [--seconds S] [--demo]\n"
      "                 [--save-journal FILE] [--font FILE] [--window WxH] [--verbose]\n"
      "                 [--clipboard FILE] [--offline-earnings]\n");
}

// A whole number from 0 up, in decimal and nothing after it.
bool whole_number(const std::string& v, uint64_t* out) {
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  *out = std::strtoull(v.c_str(), nullptr, 10);
  return errno == 0;
}

// Seconds: a finite number from 0 up, and nothing after it.
bool parse_seconds(const std::string& v, double* out) {
  if (v.empty() || std::isspace(static_cast<unsigned char>(v[0]))) return false;
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(v.c_str(), &end);
  if (errno != 0 || !end || *end || !std::isfinite(d) || d < 0) return false;
  *out = d;
  return true;
}

// Answers what was wrong, or nothing.
std::string parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string v;
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    auto needs = [&](const char* what) { return a + " needs " + what; };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(o.script)) return needs("a FILE");
    } else if (a == "--screen") {
      if (!value(o.screen)) return needs("a LAYOUT");
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return needs("a DIR");
    } else if (a == "--save-journal") {
      if (!value(o.save_journal)) return needs("a FILE");
    } else if (a == "--clipboard") {
      if (!value(o.clipboard)) return needs("a FILE");
    } else if (a == "--data-root") {
      if (!value(o.data_root)) return needs("a DIR");
    } else if (a == "--font") {
      if (!value(o.font)) return needs("a FILE");
    } else if (a == "--window") {
      int used = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%n", &o.window_w, &o.window_h, &used) != 2 ||
          used != static_cast<int>(v.size()) || o.window_w <= 0 || o.window_h <= 0)
        return needs("a size WIDTHxHEIGHT") + ", got \"" + v + "\"";
    } else if (a == "--seed") {
      if (!value(v) || !whole_number(v, &o.seed))
        return needs("a whole number from 0 to 18446744073709551615") + ", got \"" + v + "\"";
      o.has_seed = true;
    } else if (a == "--seconds") {
      if (!value(v) || !parse_seconds(v, &o.seconds))
        return needs("a number of seconds, 0 or more") + ", got \"" + v + "\"";
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--offline-earnings") {
      // The shipped build's switch is its own: only a development build
      // turns it on for a run (the kill harness does).
      if (eng::settings::shipping_build()) return "--offline-earnings is for development builds";
      o.offline_earnings = true;
    } else if (a == "--help" || a == "-h") {
      usage();
      std::exit(0);
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (std::string bad = parse(argc, argv, opt); !bad.empty()) {
    std::fprintf(stderr, "kuangdong: %s\n", bad.c_str());
    usage();
    return 2;
  }
  eng::log::set_verbose(opt.verbose);
  eng::clock::use_virtual(opt.headless);
  eng::rng().seed_with(opt.has_seed ? opt.seed
                                    : static_cast<uint64_t>(eng::clock::unix_seconds() * 1000));
  std::string root = opt.data_root.empty() ? eng::files::find_data_root(argv[0]) : opt.data_root;
  if (root.empty()) {
    eng::log::error("cannot find the game data (游戏布局/); pass --data-root DIR");
    return 1;
  }
  eng::set_data_root(root);
  // Nothing is drawn unless a shot is asked for, which decodes what it draws.
  eng::TextureCache::instance().set_pixels_on_demand(opt.headless);

  if (!opt.data_dir.empty()) eng::files::set_user_dir_override(opt.data_dir);
  eng::PlatformConfig pc;
  pc.headless = opt.headless;
  pc.font_path = opt.font;
  if (opt.window_w > 0) {
    // Exactly the size asked for, and nothing remembered.
    pc.window_w = opt.window_w;
    pc.window_h = opt.window_h;
    pc.fit_to_display = false;
  } else if (!opt.headless) {
    // Beside the save, never in it: a window's size belongs to this desktop.
    pc.window_state_file = "窗口.json";
  }
  std::string platform_error;
  auto platform = eng::Platform::create(pc, &platform_error);
  if (!platform && !opt.headless) {
    eng::log::error(platform_error);
    return 1;
  }
  if (!platform)
    eng::log::warn("no renderer (" + platform_error + "): screenshots are off in this run");
  g_platform = platform.get();
  // A file carries the clipboard from one scripted run to the next.
  eng::clipboard::FileBackend clipboard_file(opt.clipboard);
  if (!opt.clipboard.empty())
    eng::clipboard::use(&clipboard_file);
  else if (platform)
    eng::clipboard::use(platform->clipboard());
  eng::set_text_input_hook([](bool on, eng::Rect2 caret) {
    if (g_platform) g_platform->set_text_input(on, caret);
  });

  if (!opt.save_journal.empty()) 存档::记下写入到(opt.save_journal);
  eng::register_ui_types();
  eng::register_audio_types();
  游戏::注册();
  // Headless runs hear nothing: the mixer is advanced by virtual time instead.
  if (!opt.headless) eng::AudioServer::instance().open_device();

  eng::SceneTree tree;
  tree.set_screen_size(platform ? platform->logical_size() : eng::Vec2{720, 1280});
  // Scripts deliver touches as a phone does, so a headless run is a phone.
  tree.set_has_touchscreen(platform ? platform->has_touchscreen() : opt.headless);
  // Headless runs replay exactly: their clock asks no server.
  游戏::开服务(tree, !opt.headless);
  if (opt.offline_earnings) 游戏::开离线收益();

  // The first screen: the one asked for, the engine's demo, or the game's.
  if (opt.screen.empty() && !opt.demo) opt.screen = "游戏布局/开始界面";
  std::unique_ptr<eng::Node> first;
  if (!opt.demo) {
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
    // Without a script: the whole frames nearest to --seconds (none unless asked).
    double frames_left =
        opt.seconds < 0 ? 0 : std::floor(opt.seconds / eng::SceneTree::kFrameSeconds + 0.5);
    while (!tree.quit_requested()) {
      if (scripted && !script.step(tree)) break;
      if (!scripted) {
        if (frames_left < 1) break;
        --frames_left;
      }
      tree.frame(eng::SceneTree::kFrameSeconds);
      eng::AudioServer::instance().pump(eng::SceneTree::kFrameSeconds);
    }
    游戏::收尾();
    return scripted && script.exit_code() != 0 ? script.exit_code() : tree.exit_code();
  }

  double last = eng::clock::monotonic_seconds();
  eng::FrameLoop loop;
  loop.period = 1.0 / platform->refresh_rate();
  loop.frame = [&](double now) {
    if (tree.quit_requested() || !platform->pump_events(tree)) return false;
    // A stall (window dragged, app in the background) must not arrive as one
    // huge step.
    double dt = std::min(now - last, 0.1);
    last = now;
    // A window's script waits real seconds, whatever the frame rate.
    if (scripted && !script.step(tree, dt)) return false;
    tree.frame(dt);
    // Without a device nothing pulls the mixer (pump does nothing when one
    // runs), so its voices would never end and their players would count as
    // work in every frame for good.
    eng::AudioServer::instance().pump(dt);
    // A frame where nothing changed shows what the screen already shows.
    if (tree.needs_redraw()) platform->render(tree);
    return true;
  };
  loop.leave = [] { 游戏::收尾(); };
  loop.describe = [&] { return eng::dump_tree(tree.root()).dump(); };
  if (const char* file = std::getenv("KD_FRAME_TIMES"); file && *file) {
    loop.frame_times_file = file;
    loop.frame_times_note = platform->renderer_name();
  }
  eng::run_frame_loop(std::move(loop));
  eng::AudioServer::instance().close_device();
  eng::clipboard::use(nullptr);
  g_platform = nullptr;
  return scripted && script.exit_code() != 0 ? script.exit_code() : tree.exit_code();
}
