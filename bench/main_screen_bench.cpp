// The main screen under heavy play: ore level 30 on a 720 x 1280 screen
// (the target rock count), a phone tap every 50 ms of virtual time on a
// random standing rock, every break scattering 30 coins, for 60 s.
// Reports
//   (a) CPU per frame (update + draw into a recording canvas): median, p99,
//       max, with rocks standing, coins in flight and draw commands;
//   (b) the same run on the GPU canvas with submission switched off: the
//       CPU the real canvas spends batching, without the driver;
//   (c) the same run on the offscreen GL canvas (a one-pixel read back
//       makes each frame wait for the GPU), with draw calls;
//   (d) headless play: the same run with no drawing at all, as
//       `kuangdong --headless` plays it, in multiples of real time;
//   (e) the idle main screen (nobody taps, after things settle) as the
//       window's loop runs it: the frame, and drawing only when the tree
//       says the picture may have changed.
// All passes start from the same seed and see the same fonts, so they play
// the same game.
// Run: SDL_VIDEODRIVER=offscreen ./main_screen_bench [seconds]
#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/ui/ui.h"
#include "游戏代码/游戏.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/存档.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/石头.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr double kTapEvery = 0.05;
constexpr int kOreLevel = 30;

double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Percentiles {
  double median = 0, p99 = 0, max = 0, mean = 0;
};

Percentiles percentiles(std::vector<double> v) {
  Percentiles p;
  if (v.empty()) return p;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
  };
  p.median = at(0.5);
  p.p99 = at(0.99);
  p.max = v.back();
  double sum = 0;
  for (double x : v) sum += x;
  p.mean = sum / static_cast<double>(v.size());
  return p;
}

struct Run {
  std::vector<double> update_ms, draw_ms, frame_ms;
  std::vector<double> when;  // virtual time of each frame
  double rocks_sum = 0;
  size_t rocks_min = SIZE_MAX, rocks_max = 0;
  size_t coins_peak = 0;
  double coins_sum = 0;
  double commands_sum = 0, batches_sum = 0, vertices_sum = 0, text_renders_sum = 0;
  int commands_max = 0, batches_max = 0;
  int taps = 0, target_rocks = 0;
  int64_t breaks = 0, credited = 0;
  size_t tweens_peak = 0;
  int warnings = 0;
  size_t frames() const { return frame_ms.size(); }
};

// One 60 s session. `draw` renders the frame and returns its stats.
// Saves go to a folder of our own, emptied before every pass: each pass
// starts a new game, and the player's own save is never read or written.
std::filesystem::path save_dir() {
  return std::filesystem::temp_directory_path() /
         ("kd-main-screen-bench-" + std::to_string(::getpid()));
}

Run play(double seconds, const std::function<eng::DrawStats(eng::SceneTree&)>& draw) {
  Run r;
  std::error_code ec;
  // The last pass's final save may still be on the writer thread: let it
  // land before the folder is emptied, or this pass would load it.
  存档::等写完();
  std::filesystem::remove_all(save_dir(), ec);
  eng::files::set_user_dir_override(save_dir().string());
  eng::rng().seed_with(kSeed);
  eng::SceneTree tree;
  tree.set_screen_size({720, 1280});
  tree.set_has_touchscreen(true);
  auto n = eng::instance_layout("游戏布局/游戏主界面");
  auto* s = dynamic_cast<游戏主界面*>(n.get());
  if (!s) {
    std::printf("main_screen_bench: the main-screen layout did not open\n");
    std::exit(1);
  }
  s->_状态.矿石._矿石等级 = kOreLevel;
  tree.change_scene(std::move(n));
  // The two-frame start-up, as the game runs it before anyone can tap.
  for (int i = 0; i < 3; ++i) tree.frame(eng::SceneTree::kFrameSeconds), draw(tree);
  r.target_rocks = s->_状态.矿场._石头数;

  const double start = tree.time();
  double next_tap = start;
  while (tree.time() - start < seconds - 1e-9) {
    if (tree.time() >= next_tap - 1e-9) {
      next_tap += kTapEvery;
      auto rocks = s->矿场->_活石头();
      // Every break shows the full 30 coins.
      for (石头* rock : rocks) rock->金币产出 = 100;
      if (!rocks.empty()) {
        eng::Vec2 p = rocks[eng::rng().index(rocks.size())]->中心点();
        tree.push_touch(eng::InputType::touch_press, p);
        tree.push_touch(eng::InputType::touch_release, p);
        ++r.taps;
      }
    }
    double t0 = now_ms();
    tree.frame(eng::SceneTree::kFrameSeconds);
    double t1 = now_ms();
    eng::DrawStats st = draw(tree);
    double t2 = now_ms();
    r.update_ms.push_back(t1 - t0);
    r.draw_ms.push_back(t2 - t1);
    r.frame_ms.push_back(t2 - t0);
    r.when.push_back(tree.time() - start);

    size_t rocks = static_cast<size_t>(std::max(s->_状态.矿场._石头数, 0));
    r.rocks_sum += static_cast<double>(rocks);
    r.rocks_min = std::min(r.rocks_min, rocks);
    r.rocks_max = std::max(r.rocks_max, rocks);
    size_t coins = s->_世界金币层 ? s->_世界金币层->child_count() : 0;
    r.coins_peak = std::max(r.coins_peak, coins);
    r.coins_sum += static_cast<double>(coins);
    r.tweens_peak = std::max(r.tweens_peak, tree.tween_count());
    r.commands_sum += st.commands;
    r.batches_sum += st.batches;
    r.vertices_sum += st.vertices;
    r.text_renders_sum += st.text_renders;
    r.commands_max = std::max(r.commands_max, st.commands);
    r.batches_max = std::max(r.batches_max, st.batches);
  }
  r.breaks = s->_状态.矿场._累计碎矿;
  r.credited = s->_状态.金币._金币;
  return r;
}

// Nobody plays: the start-up, `settle` seconds for the opening animations,
// then `frames` frames measured.
struct Idle {
  std::vector<double> frame_ms;
  int drawn = 0;
};

Idle idle(double settle, int frames, const std::function<void(eng::SceneTree&)>& draw) {
  Idle r;
  std::error_code ec;
  std::filesystem::remove_all(save_dir(), ec);
  eng::files::set_user_dir_override(save_dir().string());
  eng::rng().seed_with(kSeed);
  eng::SceneTree tree;
  tree.set_screen_size({720, 1280});
  tree.set_has_touchscreen(true);
  auto n = eng::instance_layout("游戏布局/游戏主界面");
  auto* s = dynamic_cast<游戏主界面*>(n.get());
  if (!s) std::exit(1);
  s->_状态.矿石._矿石等级 = kOreLevel;
  tree.change_scene(std::move(n));
  auto loop = [&] {
    tree.frame(eng::SceneTree::kFrameSeconds);
    if (!tree.needs_redraw()) return false;
    draw(tree);
    return true;
  };
  for (double t = 0; t < settle; t += eng::SceneTree::kFrameSeconds) loop();
  for (int i = 0; i < frames; ++i) {
    double t0 = now_ms();
    r.drawn += loop();
    r.frame_ms.push_back(now_ms() - t0);
  }
  return r;
}

void print_ms(const char* what, const std::vector<double>& v) {
  Percentiles p = percentiles(v);
  std::printf("    %-34s median %6.3f  p99 %6.3f  max %6.3f  mean %6.3f ms\n", what, p.median,
              p.p99, p.max, p.mean);
}

// Where the worst frames fall, to tell a one-time hitch from steady cost.
void print_slowest(const Run& r, const std::vector<double>& v, int k = 4) {
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  k = std::min<int>(k, static_cast<int>(order.size()));
  std::partial_sort(order.begin(), order.begin() + k, order.end(),
                    [&](size_t a, size_t b) { return v[a] > v[b]; });
  std::printf("    slowest:");
  for (int i = 0; i < k; ++i) std::printf("  %.3f ms at %.2f s", v[order[i]], r.when[order[i]]);
  std::printf("\n");
}

void print_play(const Run& r) {
  double f = static_cast<double>(std::max<size_t>(r.frames(), 1));
  std::printf(
      "    rocks standing: target %d, mean %.1f (min %zu, max %zu); coins in flight: peak %zu, "
      "mean %.1f; tweens peak %zu\n",
      r.target_rocks, r.rocks_sum / f, r.rocks_min, r.rocks_max, r.coins_peak, r.coins_sum / f,
      r.tweens_peak);
  std::printf("    %d taps, %lld rocks broken, %lld coins credited, %d warnings\n", r.taps,
              static_cast<long long>(r.breaks), static_cast<long long>(r.credited), r.warnings);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
  eng::clock::use_virtual(true);
  eng::set_data_root(KD_SOURCE_DIR);
  eng::register_ui_types();
  eng::register_audio_types();
  游戏::注册();
  int warnings = 0;
  eng::log::set_sink([&](eng::log::Level lv, std::string_view line) {
    if (lv == eng::log::Level::info) return;
    if (++warnings <= 5)
      std::fprintf(stderr, "  warning: %.*s\n", static_cast<int>(line.size()), line.data());
  });

  // The platform first: its canvas installs the real font metrics, which
  // lay out the labels, so both passes play with the same text sizes.
  eng::PlatformConfig cfg;
  cfg.headless = true;
  cfg.window_w = 720;
  cfg.window_h = 1280;
  auto platform = eng::Platform::create(cfg);

  // Every ore picture decoded up front, as a loading screen would: the
  // benchmark measures frames, not PNG decoding on a kind's first spawn.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(eng::data_path("游戏图片/矿石图片")), ec))
    if (e.path().extension() == ".png")
      eng::TextureCache::instance().get("游戏图片/矿石图片/" + e.path().filename().string());

  // (a) update + draw into the recording canvas.
  eng::RecordingCanvas rec;
  warnings = 0;
  Run a = play(seconds, [&](eng::SceneTree& tree) {
    rec.clear();
    rec.reset_stats();
    tree.render(rec);
    return rec.stats();
  });
  a.warnings = warnings;

  std::printf(
      "main_screen_bench: 720x1280, ore level %d, a tap every %.0f ms on a random rock, 30 coins "
      "a break, %.0f s of virtual time (%zu frames)\n",
      kOreLevel, kTapEvery * 1000, seconds, a.frames());
  std::printf("  (a) recording canvas\n");
  print_ms("CPU per frame (update + draw)", a.frame_ms);
  print_ms("  update (tree.frame)", a.update_ms);
  print_ms("  draw (traversal -> recording)", a.draw_ms);
  print_slowest(a, a.frame_ms);
  double fa = static_cast<double>(std::max<size_t>(a.frames(), 1));
  std::printf("    draw commands per frame: mean %.0f, max %d (texture switches mean %.0f)\n",
              a.commands_sum / fa, a.commands_max, a.batches_sum / fa);
  print_play(a);

  if (!platform) {
    std::printf("  (b, c) GPU canvas: no SDL video/renderer here, skipped\n");
    std::filesystem::remove_all(save_dir(), ec);
    return 0;
  }
  auto& gpu = static_cast<eng::SdlCanvas&>(platform->canvas());
  SDL_Renderer* renderer = gpu.renderer();

  // (b) batching only.
  gpu.set_dry_run(true);
  SDL_Rect screen{0, 0, 720, 1280};
  warnings = 0;
  Run dry = play(seconds, [&](eng::SceneTree& tree) {
    gpu.begin_frame({}, screen);
    tree.render(gpu);
    gpu.end_frame();
    return gpu.stats();
  });
  dry.warnings = warnings;
  gpu.set_dry_run(false);
  std::printf("  (b) GPU canvas, nothing submitted (CPU only)\n");
  print_ms("CPU per frame (update + batching)", dry.frame_ms);
  print_ms("  batching (traversal -> GPU canvas)", dry.draw_ms);
  print_slowest(dry, dry.frame_ms);

  // (c) the same session on the GPU.
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  warnings = 0;
  Run b = play(seconds, [&](eng::SceneTree& tree) {
    platform->render(tree);
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    return platform->canvas().stats();
  });
  b.warnings = warnings;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  double fb = static_cast<double>(std::max<size_t>(b.frames(), 1));
  // Which GL: on a machine without a GPU this is Mesa's software rasteriser,
  // and the frame time is fill rate on the CPU.
  using GetString = const unsigned char* (*)(unsigned);
  auto gl_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* gl_renderer = gl_string ? gl_string(0x1F01 /* GL_RENDERER */) : nullptr;
  std::printf("  (c) offscreen GL canvas (%s: %s)\n", info.name,
              gl_renderer ? reinterpret_cast<const char*>(gl_renderer) : "?");
  print_ms("frame (update + render + GPU wait)", b.frame_ms);
  print_ms("  render (platform->render + sync)", b.draw_ms);
  print_slowest(b, b.frame_ms);
  std::printf(
      "    draw calls per frame: mean %.1f, max %d; vertices mean %.0f; commands mean %.0f; text "
      "rasterised %.2f a frame\n",
      b.batches_sum / fb, b.batches_max, b.vertices_sum / fb, b.commands_sum / fb,
      b.text_renders_sum / fb);
  print_play(b);
  if (a.breaks != b.breaks || a.taps != b.taps || a.breaks != dry.breaks)
    std::printf("  note: the passes played differently (%lld, %lld, %lld breaks)\n",
                static_cast<long long>(a.breaks), static_cast<long long>(dry.breaks),
                static_cast<long long>(b.breaks));

  // (d) headless: nothing drawn.
  warnings = 0;
  double h0 = now_ms();
  Run h = play(seconds, [](eng::SceneTree&) { return eng::DrawStats{}; });
  double wall = (now_ms() - h0) / 1000;
  h.warnings = warnings;
  double frames_sum = 0;
  for (double x : h.frame_ms) frames_sum += x;
  std::printf("  (d) headless, nothing drawn\n");
  print_ms("CPU per frame (update)", h.frame_ms);
  std::printf("    %.0f s of play in %.2f s of frames (%.2f s with start-up): %.0f x real time\n",
              seconds, frames_sum / 1000, wall, seconds * 1000 / std::max(frames_sum, 1e-9));
  print_play(h);

  // (e) idle, on the GPU canvas with nothing submitted (the CPU it costs).
  gpu.set_dry_run(true);
  Idle i = idle(5, 600, [&](eng::SceneTree& tree) {
    gpu.begin_frame({}, screen);
    tree.render(gpu);
    gpu.end_frame();
  });
  gpu.set_dry_run(false);
  std::printf("  (e) idle main screen, 600 frames after 5 s, GPU canvas with nothing submitted\n");
  print_ms("CPU per frame (update + drawing)", i.frame_ms);
  std::printf("    frames drawn: %d of %zu\n", i.drawn, i.frame_ms.size());

  eng::log::set_sink(nullptr);
  std::filesystem::remove_all(save_dir(), ec);
  return 0;
}
