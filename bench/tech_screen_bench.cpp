// The tech screen at its fullest: all 62 nodes shown (mutation open, every
// branch expanded, a few techs owned and talents trained), one finger
// panning along a loop and the wheel zooming in and out on every frame, for
// a number of seconds of virtual time on a 720 x 1280 screen.
// Reports CPU per frame (update + draw), median, p99 and max:
//   (a) into the recording canvas;
//   (b) into the GPU canvas with submission switched off: the CPU the real
//       canvas spends batching, without the driver.
// With --shots DIR it also writes the screenshots of docs/ (a fresh tree, the
// same zoomed in with a detail window, a tree with several branches owned).
// Run: SDL_VIDEODRIVER=offscreen ./tech_screen_bench [seconds, default 60] [--shots DIR]
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/ui/ui.h"
#include "游戏代码/游戏.h"
#include "游戏代码/界面/科技界面.h"

#include "bench/bench_screen.h"

namespace {

using bench::now_ms;
using bench::percentiles;
using bench::Percentiles;

// A tree holding the screen alone, bound to state of its own.
struct Scene {
  科技表::名集 owned = 科技表::默认节点();
  科技表::等级表 levels;
  eng::SceneTree tree;
  科技界面* screen = nullptr;

  Scene() {
    tree.set_screen_size({720, 1280});
    tree.set_has_touchscreen(true);
    auto n = eng::instance_layout("游戏布局/科技界面");
    screen = dynamic_cast<科技界面*>(n.get());
    if (!screen) {
      std::printf("tech_screen_bench: the tech-screen layout did not open\n");
      std::exit(1);
    }
    tree.change_scene(std::move(n));
    screen->绑定(owned, levels);
    tree.frame(eng::SceneTree::kFrameSeconds);
  }
  // The main screen's refresh: branches and the mutation branch first.
  void refresh(int64_t coins, bool all_open) {
    screen->设分支可见("外星人", all_open);
    screen->设异化开放(all_open);
    if (all_open) owned.insert("abyss");
    screen->设分支可见("星能苹果", all_open);
    screen->刷新(coins);
  }
  void open_and_settle() {
    screen->打开();
    tree.advance(4);
  }
  void wheel(eng::Vec2 p, float w) {
    eng::InputEvent e;
    e.type = eng::InputType::mouse_wheel;
    e.position = e.global_position = p;
    e.wheel = w;
    tree.push_input(e);
  }
};

struct Run {
  std::vector<double> frame_ms, update_ms, draw_ms;
  std::vector<double> quiet_ms;  // frames that rasterised no text
  double commands = 0, batches = 0, texts = 0;
  int text_frames = 0;
  int visible = 0;
};

Run play(double seconds, const std::function<eng::DrawStats(eng::SceneTree&)>& draw) {
  Scene sc;
  // A plain tech with nothing trainable below it shows once its
  // prerequisite is owned: these are enough to put all 62 on the map.
  for (const char* id : {"pick", "scan", "coin", "hire", "double", "scrap", "bomb", "alien", "gem",
                         "crit", "heavy", "dino_dmg", "thunder", "deadly", "combo_power",
                         "armor_pierce", "gas", "slime_ward", "abyss_pick"})
    sc.owned.insert(id);
  sc.levels = {{"leg", 4}, {"tempo", 7}, {"alien_power", 2}, {"miasma", 1}};
  sc.refresh(50'000, true);
  Run r;
  for (科技节点* n : sc.screen->节点们()) r.visible += n->visible();
  sc.open_and_settle();

  eng::Rect2 area = sc.screen->树区域()->global_rect();
  eng::Vec2 c = area.center();
  sc.tree.push_touch(eng::InputType::touch_press, c);
  const double start = sc.tree.time();
  int frame = 0;
  while (sc.tree.time() - start < seconds - 1e-9) {
    double t = sc.tree.time() - start;
    eng::Vec2 p = c + eng::Vec2{static_cast<float>(220 * std::sin(t * 1.3)),
                                static_cast<float>(300 * std::sin(t * 0.9))};
    sc.tree.push_touch(eng::InputType::touch_drag, p);
    sc.wheel(p, std::sin(t * 2.1) > 0 ? 1.f : -1.f);
    ++frame;
    double t0 = now_ms();
    sc.tree.frame(eng::SceneTree::kFrameSeconds);
    double t1 = now_ms();
    eng::DrawStats st = draw(sc.tree);
    double t2 = now_ms();
    r.update_ms.push_back(t1 - t0);
    r.draw_ms.push_back(t2 - t1);
    r.frame_ms.push_back(t2 - t0);
    r.commands += st.commands;
    r.batches += st.batches;
    r.texts += st.text_renders;
    r.text_frames += st.text_renders > 0;
    if (st.text_renders == 0) r.quiet_ms.push_back(t2 - t0);
  }
  sc.tree.push_touch(eng::InputType::touch_release, c);
  sc.tree.frame(eng::SceneTree::kFrameSeconds);
  return r;
}

void print_ms(const char* what, const std::vector<double>& v) {
  Percentiles p = percentiles(v);
  std::printf("    %-36s median %6.3f  p99 %6.3f  max %6.3f ms\n", what, p.median, p.p99, p.max);
}

void report(const char* title, const Run& r) {
  double f = static_cast<double>(std::max<size_t>(r.frame_ms.size(), 1));
  std::printf("  %s\n", title);
  print_ms("CPU per frame (update + draw)", r.frame_ms);
  print_ms("  update (input, tweens)", r.update_ms);
  print_ms("  draw", r.draw_ms);
  // A zoom that reaches a new raster size re-renders the texts once (the
  // canvas keeps them per size); the other frames are the steady cost.
  print_ms("frames that rasterised no text", r.quiet_ms);
  std::printf(
      "    draw commands per frame %.0f, texture switches %.0f; strings rasterised %.1f a frame, "
      "in %d frames\n",
      r.commands / f, r.batches / f, r.texts / f, r.text_frames);
}

// --- screenshots ---

bool shot(eng::Platform& pf, eng::SceneTree& tree, const std::string& file) {
  std::string err;
  if (!pf.save_screenshot(tree, file, &err)) {
    std::printf("  screenshot %s failed: %s\n", file.c_str(), err.c_str());
    return false;
  }
  std::printf("  wrote %s\n", file.c_str());
  return true;
}

void tap(Scene& sc, eng::Vec2 p) {
  sc.tree.push_touch(eng::InputType::touch_press, p);
  sc.tree.push_touch(eng::InputType::touch_release, p);
  sc.tree.frame(eng::SceneTree::kFrameSeconds);
}

void shots(eng::Platform& pf, const std::string& dir) {
  {
    Scene sc;
    sc.refresh(300, false);
    sc.open_and_settle();
    shot(pf, sc.tree, dir + "/tech_screen_fresh.png");
    // Zoomed in on the assistant's corner, the window open on a talent.
    eng::Vec2 at = sc.screen->节点("hire")->按钮()->global_rect().center();
    for (int i = 0; i < 4; ++i) sc.wheel(at, 1);
    sc.tree.frame(eng::SceneTree::kFrameSeconds);
    tap(sc, sc.screen->节点("hand")->按钮()->global_rect().center());
    sc.tree.advance(0.6);
    shot(pf, sc.tree, dir + "/tech_screen_zoomed_detail.png");
  }
  {
    Scene sc;
    for (const char* id : {"pick", "scan", "coin", "hire", "double", "scrap", "bomb", "gem", "crit",
                           "heavy", "auto", "deep", "cart", "dino_dmg", "sharp"})
      sc.owned.insert(id);
    sc.levels = {{"leg", 6}, {"hand", 20}, {"tempo", 9}, {"junkprice", 2}, {"greed", 1}};
    sc.refresh(2'600, false);
    sc.open_and_settle();
    shot(pf, sc.tree, dir + "/tech_screen_owned.png");
  }
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::string shot_dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--shots" && i + 1 < argc)
      shot_dir = argv[++i];
    else
      seconds = std::max(1.0, std::atof(argv[i]));
  }
  int warnings = 0;
  bench::set_up_game(warnings);

  auto platform = bench::headless_platform();

  if (!shot_dir.empty()) {
    if (!platform) {
      std::printf("tech_screen_bench: no renderer, no screenshots\n");
      return 1;
    }
    shots(*platform, shot_dir);
    return 0;
  }

  eng::RecordingCanvas rec;
  Run a = play(seconds, [&](eng::SceneTree& tree) {
    rec.clear();
    rec.reset_stats();
    tree.render(rec);
    return rec.stats();
  });
  std::printf(
      "tech_screen_bench: 720x1280, %d of 62 nodes shown, a one-finger pan and a wheel zoom "
      "every frame, %.0f s of virtual time (%zu frames)\n",
      a.visible, seconds, a.frame_ms.size());
  report("(a) recording canvas", a);

  if (!platform || !platform->canvas()) {
    std::printf("  (b) GPU canvas: no SDL video/renderer here, skipped\n");
    return 0;
  }
  auto& gpu = static_cast<eng::SdlCanvas&>(*platform->canvas());
  gpu.set_dry_run(true);
  SDL_Rect screen{0, 0, 720, 1280};
  Run b = play(seconds, [&](eng::SceneTree& tree) {
    gpu.begin_frame({}, screen);
    tree.render(gpu);
    gpu.end_frame();
    return gpu.stats();
  });
  gpu.set_dry_run(false);
  report("(b) GPU canvas batching, nothing submitted", b);
  std::printf("  %d warnings\n", warnings);
  eng::log::set_sink(nullptr);
  return 0;
}
