// The main screen under heavy play: ore level 30 on a 720 x 1280 screen
// (the target rock count), a phone tap every 50 ms of virtual time on a
// random standing rock, every break scattering 30 coins, for 60 s.
// Reports
//   (a) CPU per frame (update + draw into a recording canvas): median, p99,
//       max, with rocks standing, coins in flight and draw commands (the
//       update includes moving the mixer's voices on, as headless runs do);
//   (b) the same run on the GPU canvas with submission switched off: the
//       CPU the real canvas spends batching, without the driver;
//   (c) the same run on the offscreen GL canvas (a one-pixel read back
//       makes each frame wait for the GPU), with draw calls;
//   (d) headless play: the same run with no drawing at all, as
//       `kuangdong --headless` plays it, in multiples of real time;
//   (e) the idle main screen (nobody taps, after things settle) as the
//       window's loop runs it: the frame, and drawing only when the tree
//       says the picture may have changed;
//   (f) a harder case on the GPU canvas with nothing submitted: a tap every
//       25 ms, 60-coin scatters, floor 60 (more rocks on the field);
//   (s) the prize show over the busy field, played again each time a tap
//       closes it: CPU per frame while it is up, on the recording canvas and
//       batched by the GPU canvas with nothing submitted;
//   (m) memory over 30 minutes of busy play headless (no GL context yet in
//       the process): resident size each minute, peak and final; pictures
//       are decoded when first shown, as in the game (run m and n alone);
//   (n) the same 30 minutes drawn: batching every frame, and one frame a
//       second on the offscreen GL canvas, so textures, glyph pages and GL
//       buffers are all in the figure.
// All passes start from the same seed and see the same fonts, so they play
// the same game. Memory comes first: the peak is the process's, and the GL
// driver never gives back what it took.
// Run: SDL_VIDEODRIVER=offscreen ./main_screen_bench [seconds] [passes]
//   passes: letters of the passes to run (default all: mabcdefsn)
#include <SDL2/SDL.h>
#include <unistd.h>
#if KD_MIMALLOC
#include <mimalloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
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
#include "游戏代码/服务/存档.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/子系统/炸弹系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"

#include "bench/bench_screen.h"

namespace {

using bench::now_ms;
using bench::percentiles;
using bench::Percentiles;

constexpr uint64_t kSeed = 20240611;

// What the player does and where.
struct Case {
  double tap_every = 0.05;
  int coins = 30;  // a break's scatter (the layout's cap is raised to it)
  int ore_level = 30;
  int floor = 1;
};
const Case kBusy{};
const Case kHard{.tap_every = 0.025, .coins = 60, .ore_level = 30, .floor = 60};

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
  size_t frame_count = 0;
  double total_ms = 0;  // update + draw, summed over the frames
  double cpu_ms =
      0;  // the same on this thread's CPU clock (what the machine's other load leaves out)
  size_t frames() const { return frame_count; }
};

// Saves go to a folder of our own, emptied before every pass: each pass
// starts a new game, and the player's own save is never read or written.
std::filesystem::path save_dir() {
  return std::filesystem::temp_directory_path() /
         ("kd-main-screen-bench-" + std::to_string(::getpid()));
}

void fresh_save_dir() {
  std::error_code ec;
  // The last pass's final save may still be on the writer thread: let it
  // land before the folder is emptied, or this pass would load it.
  存档::等写完();
  std::filesystem::remove_all(save_dir(), ec);
  eng::files::set_user_dir_override(save_dir().string());
}

std::unique_ptr<eng::Node> main_screen(const Case& c) {
  static const eng::Json layout = [] {
    std::ifstream in(eng::data_path("游戏布局/游戏主界面.json"));
    std::stringstream ss;
    ss << in.rdbuf();
    return eng::parse_layout_text(ss.str());
  }();
  eng::Json doc = layout;
  doc["tunables"]["撒币上限"] = c.coins;
  auto n = eng::instance_layout_json(doc, "游戏布局/游戏主界面");
  auto* s = dynamic_cast<游戏主界面*>(n.get());
  if (!s) {
    std::printf("main_screen_bench: the main-screen layout did not open\n");
    std::exit(1);
  }
  s->_状态.矿石._矿石等级 = c.ore_level;
  s->_状态.楼层._层数 = c.floor;
  return n;
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One session of `seconds`. `draw` renders the frame and returns its stats;
// `each_frame` (if any) sees the tree after it. Without `keep`, per-frame
// times are not kept (long runs measuring memory).
Run play(double seconds, const Case& c, const std::function<eng::DrawStats(eng::SceneTree&)>& draw,
         bool keep = true, const std::function<void(eng::SceneTree&, double)>& each_frame = {}) {
  Run r;
  fresh_save_dir();
  eng::rng().seed_with(kSeed);
  eng::SceneTree tree;
  tree.set_screen_size({720, 1280});
  tree.set_has_touchscreen(true);
  auto n = main_screen(c);
  auto* s = static_cast<游戏主界面*>(n.get());
  tree.change_scene(std::move(n));
  // The two-frame start-up, as the game runs it before anyone can tap.
  for (int i = 0; i < 3; ++i) {
    tree.frame(eng::SceneTree::kFrameSeconds);
    eng::AudioServer::instance().pump(eng::SceneTree::kFrameSeconds);
    draw(tree);
  }
  r.target_rocks = s->_状态.矿场._石头数;

  const double start = tree.time();
  double next_tap = start;
  while (tree.time() - start < seconds - 1e-9) {
    if (tree.time() >= next_tap - 1e-9) {
      next_tap += c.tap_every;
      auto rocks = s->矿场->_活石头();
      // Every break shows the full scatter.
      for (石头* rock : rocks) rock->金币产出 = std::max(100, c.coins);
      if (!rocks.empty()) {
        eng::Vec2 p = rocks[eng::rng().index(rocks.size())]->中心点();
        tree.push_touch(eng::InputType::touch_press, p);
        tree.push_touch(eng::InputType::touch_release, p);
        ++r.taps;
      }
    }
    double t0 = now_ms(), c0 = thread_cpu_ms();
    tree.frame(eng::SceneTree::kFrameSeconds);
    // As `kuangdong --headless` does: sounds end in step with the frames.
    eng::AudioServer::instance().pump(eng::SceneTree::kFrameSeconds);
    double t1 = now_ms();
    eng::DrawStats st = draw(tree);
    double t2 = now_ms();
    r.total_ms += t2 - t0;
    r.cpu_ms += thread_cpu_ms() - c0;
    ++r.frame_count;
    if (keep) {
      r.update_ms.push_back(t1 - t0);
      r.draw_ms.push_back(t2 - t1);
      r.frame_ms.push_back(t2 - t0);
      r.when.push_back(tree.time() - start);
    }
    if (each_frame) each_frame(tree, tree.time() - start);

    size_t rocks = static_cast<size_t>(std::max(s->_状态.矿场._石头数, 0));
    r.rocks_sum += static_cast<double>(rocks);
    r.rocks_min = std::min(r.rocks_min, rocks);
    r.rocks_max = std::max(r.rocks_max, rocks);
    size_t coins = s->金币 ? s->金币->在飞的金币() : 0;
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
  fresh_save_dir();
  eng::rng().seed_with(kSeed);
  eng::SceneTree tree;
  tree.set_screen_size({720, 1280});
  tree.set_has_touchscreen(true);
  tree.change_scene(main_screen(kBusy));
  auto loop = [&] {
    tree.frame(eng::SceneTree::kFrameSeconds);
    eng::AudioServer::instance().pump(eng::SceneTree::kFrameSeconds);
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

// The busy session with the prize show put up after a second and played
// again whenever it ends; the frames it was up for, in ms. The taps land on
// the show, so the field is kept busy by strikes as an assistant's (every
// third frame on a random rock) and the show closes on the first tap it can.
std::vector<double> show_pass(double seconds,
                              const std::function<eng::DrawStats(eng::SceneTree&)>& draw) {
  eng::Weak<开箱展示> show;
  bool again = false;
  std::vector<bool> was_up;  // per frame: the show was up during it
  Run r = play(seconds, kBusy, draw, true, [&](eng::SceneTree& tree, double t) {
    was_up.push_back(show && show->visible());
    auto* s = dynamic_cast<游戏主界面*>(tree.current_scene());
    if (t < 1.0 || !s || !s->_特效层) return;
    if (was_up.size() % 3 == 0)
      if (auto rocks = s->矿场->_活石头(); !rocks.empty())
        rocks[eng::rng().index(rocks.size())]->敲一下(1000, true);
    if (!show) {
      show = s->_特效层->add(std::make_unique<开箱展示>());
      show->播完了.connect(show.get(), [&again] { again = true; });
      again = true;
    }
    if (again) {
      again = false;
      if (s->炸弹 && s->道具)
        for (eng::Vec2 at : {eng::Vec2{180, 300}, eng::Vec2{460, 520}}) {
          s->道具->_加道具("普通炸弹");
          s->炸弹->_开始拖炸弹("普通炸弹", s->矿场->部件.矿场->to_global(at));
          s->炸弹->_丢下一枚炸弹(at);
        }
      show->播(
          {"恐龙蛋", "一颗壳还带着温度的蛋", "恐龙能多雇一只", "游戏图片/特殊宝藏/恐龙蛋.png"});
    }
  });
  std::vector<double> up;
  for (size_t i = 0; i < was_up.size() && i < r.frame_ms.size(); ++i)
    if (was_up[i]) up.push_back(r.frame_ms[i]);
  return up;
}

// Resident and peak resident memory of this process, in MB.
struct Rss {
  double now = 0, peak = 0;
  // Of `now`: private memory, and pages of mapped files (libraries' code,
  // the font), which the system can drop and share.
  double anon = 0, file = 0;
};
Rss rss() {
  Rss r;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) r.now = std::atof(line.c_str() + 6) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) r.peak = std::atof(line.c_str() + 6) / 1024;
    if (line.rfind("RssAnon:", 0) == 0) r.anon = std::atof(line.c_str() + 8) / 1024;
    if (line.rfind("RssFile:", 0) == 0) r.file = std::atof(line.c_str() + 8) / 1024;
  }
  return r;
}
// The peak starts again from what is resident now.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 30 minutes of busy play, resident memory sampled each virtual minute.
void memory_pass(const char* label, const std::function<eng::DrawStats(eng::SceneTree&)>& draw) {
  constexpr double kMinutes = 30;
  std::vector<double> minute, minute_ms;
  reset_peak();
  Rss before = rss(), last;
  double h0 = now_ms(), m0 = h0;
  Run r = play(kMinutes * 60, kBusy, draw, false, [&](eng::SceneTree&, double t) {
    if (t >= static_cast<double>(minute.size() + 1) * 60 - 1e-9) {
      last = rss();
      minute.push_back(last.now);
      double m1 = now_ms();
      minute_ms.push_back((m1 - m0) / 3600);
      m0 = m1;
    }
  });
  double wall = (now_ms() - h0) / 1000;
  Rss after = rss();
  std::printf("  %s\n", label);
  std::printf("    minute              1      5     10     20     30\n");
  std::printf("    resident MB   ");
  for (size_t m : {1, 5, 10, 20, 30})
    if (m <= minute.size()) std::printf(" %6.1f", minute[m - 1]);
  std::printf("\n    ms a frame    ");
  for (size_t m : {1, 5, 10, 20, 30})
    if (m <= minute_ms.size()) std::printf(" %6.3f", minute_ms[m - 1]);
  double growth = minute.size() >= 30 ? (minute[29] - minute[4]) / 25 : 0;
  std::printf(
      "\n    peak %.1f MB, final %.1f MB (%.1f at start); from minute 5 on %+.3f MB a minute; "
      "%.1f s\n",
      after.peak, after.now, before.now, growth, wall);
  std::printf(
      "    at the last minute: %.1f MB private, %.1f MB of mapped files (libraries' code, the "
      "font)\n",
      last.anon, last.file);
  print_play(r);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
  std::string passes = argc > 2 ? argv[2] : "mabcdefsn";
  auto want = [&](char p) { return passes.find(p) != std::string::npos; };
  int warnings = 0;
  bench::set_up_game(warnings);

  auto platform = bench::headless_platform();

  // For the timing passes every ore picture is decoded up front: they
  // measure frames, not PNG decoding on a kind's first spawn. The memory
  // passes alone load pictures as the game does, when first shown; run
  // with timing passes before it, (n) also holds the ores never shown.
  std::error_code ec;
  if (passes.find_first_not_of("mn") != std::string::npos)
    for (auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(eng::data_path("游戏图片/矿石图片")), ec))
      if (e.path().extension() == ".png")
        eng::TextureCache::instance().get("游戏图片/矿石图片/" + e.path().filename().string());

  std::printf(
      "main_screen_bench: 720x1280, ore level %d, a tap every %.0f ms on a random rock, %d coins "
      "a break, %.0f s of virtual time (%.0f frames)\n",
      kBusy.ore_level, kBusy.tap_every * 1000, kBusy.coins, seconds, seconds * 60);
#if KD_MIMALLOC
  std::printf("  allocator: mimalloc %d\n", mi_version());
#else
  std::printf("  allocator: the system's\n");
#endif

  auto nothing = [](eng::SceneTree&) { return eng::DrawStats{}; };
  if (want('m')) {
    // As `kuangdong --headless` loads pictures: sizes only. The cache is
    // emptied after, so the drawn passes decode what they draw as the game does.
    auto& textures = eng::TextureCache::instance();
    textures.set_pixels_on_demand(true);
    memory_pass("(m) memory, 30 min of busy play headless, nothing drawn", nothing);
    textures.set_pixels_on_demand(false);
    textures.clear();
  }

  // (a) update + draw into the recording canvas.
  Run a;
  if (want('a')) {
    eng::RecordingCanvas rec;
    warnings = 0;
    a = play(seconds, kBusy, [&](eng::SceneTree& tree) {
      rec.clear();
      rec.reset_stats();
      tree.render(rec);
      return rec.stats();
    });
    a.warnings = warnings;
    std::printf("  (a) recording canvas\n");
    print_ms("CPU per frame (update + draw)", a.frame_ms);
    print_ms("  update (tree.frame)", a.update_ms);
    print_ms("  draw (traversal -> recording)", a.draw_ms);
    print_slowest(a, a.frame_ms);
    double fa = static_cast<double>(std::max<size_t>(a.frames(), 1));
    std::printf("    draw commands per frame: mean %.0f, max %d (texture switches mean %.0f)\n",
                a.commands_sum / fa, a.commands_max, a.batches_sum / fa);
    print_play(a);
  }

  // (s) the show over the field, recording canvas.
  if (want('s')) {
    eng::RecordingCanvas rec;
    std::vector<double> up = show_pass(seconds, [&](eng::SceneTree& tree) {
      rec.clear();
      rec.reset_stats();
      tree.render(rec);
      return rec.stats();
    });
    std::printf(
        "  (s) the prize show up over the field with two bombs (%zu frames), recording canvas\n",
        up.size());
    print_ms("CPU per frame (update + draw)", up);
  }

  bool gpu_passes = want('b') || want('c') || want('e') || want('f') || want('s') || want('n');
  if (gpu_passes && !platform)
    std::printf("  (b, c, e, f, s, n) GPU canvas: no SDL video here, skipped\n");
  eng::SdlCanvas* gpu = nullptr;
  if (gpu_passes && platform) {
    gpu = dynamic_cast<eng::SdlCanvas*>(platform->canvas());
    if (!gpu || !gpu->renderer()) {
      std::printf("  (b, c, e, f, s, n) GPU canvas: no renderer here, skipped\n");
      gpu = nullptr;
    }
  }
  if (gpu)
    std::printf("  resident once the GL canvas is open, nothing drawn yet: %.1f MB\n", rss().now);
  SDL_Rect screen{0, 0, 720, 1280};
  auto batch = [&](eng::SceneTree& tree) {
    gpu->begin_frame({}, screen);
    tree.render(*gpu);
    gpu->end_frame();
    return gpu->stats();
  };

  // (b) batching only.
  Run dry;
  if (gpu && want('b')) {
    gpu->set_dry_run(true);
    warnings = 0;
    dry = play(seconds, kBusy, batch);
    dry.warnings = warnings;
    gpu->set_dry_run(false);
    std::printf("  (b) GPU canvas, nothing submitted (CPU only)\n");
    print_ms("CPU per frame (update + batching)", dry.frame_ms);
    print_ms("  batching (traversal -> GPU canvas)", dry.draw_ms);
    print_slowest(dry, dry.frame_ms);
  }

  // (c) the same session on the GPU.
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  auto render = [&](eng::SceneTree& tree) {
    platform->render(tree);
    SDL_RenderReadPixels(gpu->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    return gpu->stats();
  };
  if (gpu && want('c')) {
    warnings = 0;
    Run b = play(seconds, kBusy, render);
    b.warnings = warnings;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(gpu->renderer(), &info);
    double fb = static_cast<double>(std::max<size_t>(b.frames(), 1));
    // Which GL: on a machine without a GPU this is Mesa's software
    // rasteriser, and the frame time is fill rate on the CPU.
    using GetString = const unsigned char* (*)(unsigned);
    auto gl_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl_renderer = gl_string ? gl_string(0x1F01 /* GL_RENDERER */) : nullptr;
    std::printf("  (c) offscreen GL canvas (%s: %s)\n", info.name,
                gl_renderer ? reinterpret_cast<const char*>(gl_renderer) : "?");
    print_ms("frame (update + render + GPU wait)", b.frame_ms);
    print_ms("  render (platform->render + sync)", b.draw_ms);
    print_slowest(b, b.frame_ms);
    std::printf(
        "    draw calls per frame: mean %.1f, max %d; vertices mean %.0f; commands mean %.0f; "
        "text rasterised %.2f a frame\n",
        b.batches_sum / fb, b.batches_max, b.vertices_sum / fb, b.commands_sum / fb,
        b.text_renders_sum / fb);
    print_play(b);
    if (want('a') && want('b') &&
        (a.breaks != b.breaks || a.taps != b.taps || a.breaks != dry.breaks))
      std::printf("  note: the passes played differently (%lld, %lld, %lld breaks)\n",
                  static_cast<long long>(a.breaks), static_cast<long long>(dry.breaks),
                  static_cast<long long>(b.breaks));
  }

  // (d) headless: nothing drawn.
  if (want('d')) {
    warnings = 0;
    double h0 = now_ms();
    Run h = play(seconds, kBusy, nothing);
    double wall = (now_ms() - h0) / 1000;
    h.warnings = warnings;
    std::printf("  (d) headless, nothing drawn\n");
    print_ms("CPU per frame (update)", h.frame_ms);
    std::printf("    %.0f s of play in %.2f s of frames (%.2f s with start-up): %.0f x real time\n",
                seconds, h.total_ms / 1000, wall, seconds * 1000 / std::max(h.total_ms, 1e-9));
    std::printf("    on this thread's CPU clock: %.2f s of frames, %.0f x real time\n",
                h.cpu_ms / 1000, seconds * 1000 / std::max(h.cpu_ms, 1e-9));
    print_play(h);
  }

  // (e) idle, on the GPU canvas with nothing submitted (the CPU it costs).
  if (gpu && want('e')) {
    gpu->set_dry_run(true);
    Idle i = idle(5, 600, [&](eng::SceneTree& tree) { batch(tree); });
    gpu->set_dry_run(false);
    std::printf(
        "  (e) idle main screen, 600 frames after 5 s, GPU canvas with nothing submitted\n");
    print_ms("CPU per frame (update + drawing)", i.frame_ms);
    std::printf("    frames drawn: %d of %zu\n", i.drawn, i.frame_ms.size());
  }

  // (f) the harder case, batching only.
  if (gpu && want('f')) {
    gpu->set_dry_run(true);
    warnings = 0;
    Run f = play(seconds, kHard, batch);
    f.warnings = warnings;
    gpu->set_dry_run(false);
    std::printf(
        "  (f) harder: a tap every %.0f ms, %d coins a break, floor %d; GPU canvas, nothing "
        "submitted\n",
        kHard.tap_every * 1000, kHard.coins, kHard.floor);
    print_ms("CPU per frame (update + batching)", f.frame_ms);
    print_ms("  update (tree.frame)", f.update_ms);
    print_ms("  batching (traversal -> GPU canvas)", f.draw_ms);
    print_slowest(f, f.frame_ms);
    // Counted as the GL canvas would submit them.
    double ff = static_cast<double>(std::max<size_t>(f.frames(), 1));
    std::printf("    draw calls per frame: mean %.1f, max %d; commands mean %.0f\n",
                f.batches_sum / ff, f.batches_max, f.commands_sum / ff);
    print_play(f);
  }

  // (s) again, batched by the GPU canvas.
  if (gpu && want('s')) {
    gpu->set_dry_run(true);
    std::vector<double> up = show_pass(seconds, batch);
    gpu->set_dry_run(false);
    std::printf(
        "  (s) the prize show up over the field with two bombs (%zu frames), GPU canvas, nothing "
        "submitted\n",
        up.size());
    print_ms("CPU per frame (update + batching)", up);
  }

  // (n) memory with drawing: batching every frame, the GPU once a second.
  if (gpu && want('n')) {
    int frame = 0;
    memory_pass("(n) memory, 30 min of busy play drawn (GPU canvas; one frame a second on GL)",
                [&](eng::SceneTree& tree) {
                  if (++frame % 60 == 0) return render(tree);
                  gpu->set_dry_run(true);
                  eng::DrawStats st = batch(tree);
                  gpu->set_dry_run(false);
                  return st;
                });
    auto& textures = eng::TextureCache::instance();
    std::printf(
        "    held then: %zu pictures with %.1f MB of CPU pixels (the GL driver keeps its own "
        "copies); glyph atlas %zu pages, %.1f MB; %zu cached meshes\n",
        textures.size(), static_cast<double>(textures.pixel_bytes()) / 1048576, gpu->text_pages(),
        static_cast<double>(gpu->text_cache_bytes()) / 1048576, gpu->mesh_cache_entries());
  }

  eng::log::set_sink(nullptr);
  存档::等写完();
  std::filesystem::remove_all(save_dir(), ec);
  return 0;
}
