// A long game's hoard against a new game's, on the main screen at ore level
// 30 and floor 30, headless on the virtual clock. The hoard is a save of
// 10 000 entries: every junk kind and every item, and treasures for the rest.
//   (t) start-up: the screen built from the save and its two start-up frames
//       (wall ms, median of 7);
//   (n) nodes in the tree, the warehouse closed and open;
//   (s) one save on the main thread (assembly and texts, handed to the
//       writer) with nothing changed since the last, and one after a
//       treasure was picked up; and the whole frame of a pick-up (records,
//       the warehouse's lists, the save), and the handlers of a mystery
//       change (the warehouse's lists), median of 200;
//   (p) busy play for HOURS of virtual time (a phone tap every 50 ms on a
//       random standing rock, and a treasure picked up every minute as a
//       busy player's hoard grows): the frame (update, no drawing) median,
//       p99 and worst, the main thread's save cost per frame, and each
//       virtual hour nodes, treasures held and private memory;
//   (g) 60 s of the same play drawn by the GPU canvas with nothing
//       submitted: update + batching per frame, median, p99 and worst.
// Run: SDL_VIDEODRIVER=offscreen ./long_game_bench [hours, default 4] [passes, default tnspg]
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/sdl_canvas.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/规则/宝藏表.h"
#include "游戏代码/规则/杂物表.h"
#include "游戏代码/规则/物品表.h"

#include "bench/bench_screen.h"

namespace {

using bench::now_ms;
using bench::percentiles;
using bench::Percentiles;

constexpr uint64_t kSeed = 20270104;
constexpr int kEntries = 10000;
constexpr double kFrame = eng::SceneTree::kFrameSeconds;

std::filesystem::path save_dir() {
  return std::filesystem::temp_directory_path() /
         ("kd-long-game-bench-" + std::to_string(::getpid()));
}

// The save a pass starts from, in a folder of its own.
void put_save(bool hoard) {
  存档::等写完();
  std::error_code ec;
  std::filesystem::remove_all(save_dir(), ec);
  std::filesystem::create_directories(save_dir(), ec);
  eng::files::set_user_dir_override(save_dir().string());
  eng::Json o = eng::Json::object();
  o["金币"] = 1000000;
  o["矿石等级"] = 30;
  o["层数"] = 30;
  if (hoard) {
    eng::Json junk = eng::Json::object(), items = eng::Json::object();
    for (const auto& r : 杂物表::表) junk[std::string(r.名字)] = 40;
    for (const auto& r : 物品表::表) items[std::string(r.名字)] = 3;
    o["杂物"] = junk;
    o["道具"] = items;
    eng::Json list = eng::Json::array();
    const int treasures = kEntries - static_cast<int>(杂物表::表.size() + 物品表::表.size());
    for (int i = 0; i < treasures; ++i) {
      const auto& r = 宝藏表::表[static_cast<size_t>(i) % 宝藏表::表.size()];
      eng::Json t = eng::Json::object();
      t["名字"] = std::string(r.名字);
      // Half appraised, at the low end of their range.
      t["成色"] = i % 2 ? std::string(宝藏表::_宝藏成色(r, r.下限).名字) : std::string();
      t["价"] = i % 2 ? r.下限 : 0;
      t["层"] = 1 + i % 30;
      list.push_back(std::move(t));
    }
    o["宝藏"] = std::move(list);
  }
  std::ofstream(save_dir() / std::string(存档::文件名)) << eng::json::dump(o);
}

struct Screen {
  eng::SceneTree tree;
  游戏主界面* s = nullptr;
  double startup_ms = 0;
  explicit Screen(bool hoard) {
    put_save(hoard);
    eng::rng().seed_with(kSeed);
    tree.set_screen_size({720, 1280});
    tree.set_has_touchscreen(true);
    double t0 = now_ms();
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    s = dynamic_cast<游戏主界面*>(n.get());
    if (!s) {
      std::printf("long_game_bench: the main-screen layout did not open\n");
      std::exit(1);
    }
    tree.change_scene(std::move(n));
    for (int i = 0; i < 2; ++i) tree.frame(kFrame);
    startup_ms = now_ms() - t0;
    tree.frame(kFrame);
  }
  void frame() {
    tree.frame(kFrame);
    eng::AudioServer::instance().pump(kFrame);
  }
  void tap_a_rock() {
    auto rocks = s->矿场->_活石头();
    if (rocks.empty()) return;
    eng::Vec2 p = rocks[eng::rng().index(rocks.size())]->中心点();
    tree.push_touch(eng::InputType::touch_press, p);
    tree.push_touch(eng::InputType::touch_release, p);
  }
  void pick_up_a_treasure() {
    const auto& r = 宝藏表::表[eng::rng().index(宝藏表::表.size())];
    s->宝藏->_拾起宝藏(r.名字, {360, 640}, ++s->_状态.宝藏._宝藏序号);
  }
  size_t treasures() const { return s->_状态.宝藏._宝藏.size(); }
};

size_t count_nodes(const eng::Node* n) {
  size_t k = 1;
  for (const eng::Node* c : n->children()) k += count_nodes(c);
  return k;
}

// Private (clean + dirty) memory of the process, MB.
double private_mb() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  double kb = 0;
  while (std::getline(in, line))
    if (line.starts_with("Private_Clean:") || line.starts_with("Private_Dirty:"))
      kb += std::atof(line.c_str() + line.find(':') + 1);
  return kb / 1024;
}

void row(const char* what, const std::vector<double>& fresh, const std::vector<double>& hoard) {
  Percentiles a = percentiles(fresh), b = percentiles(hoard);
  std::printf(
      "    %-30s new game median %7.3f p99 %7.3f max %7.3f | hoard median %7.3f p99 %7.3f "
      "max %7.3f ms\n",
      what, a.median, a.p99, a.max, b.median, b.p99, b.max);
}

void startup_pass() {
  std::vector<double> fresh, hoard;
  for (int i = 0; i < 7; ++i) {
    fresh.push_back(Screen(false).startup_ms);
    hoard.push_back(Screen(true).startup_ms);
  }
  Percentiles a = percentiles(fresh), b = percentiles(hoard);
  std::printf("  (t) start-up: new game %.1f ms, hoard %.1f ms (%.2fx)\n", a.median, b.median,
              b.median / a.median);
}

void nodes_pass() {
  size_t closed[2], open[2];
  for (int h = 0; h < 2; ++h) {
    Screen sc(h == 1);
    for (int i = 0; i < 60; ++i) sc.frame();
    closed[h] = count_nodes(sc.tree.root());
    sc.s->仓库->_打开仓库();
    for (int i = 0; i < 60; ++i) sc.frame();
    open[h] = count_nodes(sc.tree.root());
  }
  std::printf("  (n) nodes, warehouse closed: new game %zu, hoard %zu (%.2fx); open: %zu, %zu\n",
              closed[0], closed[1], static_cast<double>(closed[1]) / static_cast<double>(closed[0]),
              open[0], open[1]);
}

void save_pass() {
  std::vector<double> same[2], pick_up[2], after_drop[2], drop_frame[2], mystery[2];
  for (int h = 0; h < 2; ++h) {
    Screen sc(h == 1);
    for (int i = 0; i < 60; ++i) sc.frame();
    sc.s->_存档();
    for (int i = 0; i < 200; ++i) {
      double t0 = now_ms();
      sc.s->_存档();
      same[h].push_back(now_ms() - t0);
      sc.pick_up_a_treasure();
      sc.s->_存档();  // the event's own mark waits for the frame
      t0 = now_ms();
      sc.pick_up_a_treasure();
      double t1 = now_ms();
      sc.s->_存档();
      double t2 = now_ms();
      pick_up[h].push_back(t1 - t0);
      after_drop[h].push_back(t2 - t1);
      t0 = now_ms();
      sc.pick_up_a_treasure();
      sc.frame();
      drop_frame[h].push_back(now_ms() - t0);
      // A flag of the mysteries' own: what the change costs, not what it holds.
      t0 = now_ms();
      sc.s->神秘->_切解密冷却关();
      mystery[h].push_back(now_ms() - t0);
    }
  }
  std::printf("  (s) saves on the main thread, hoard of %d entries growing by 600 treasures\n",
              kEntries);
  row("nothing changed", same[0], same[1]);
  row("a pick-up's handlers", pick_up[0], pick_up[1]);
  row("the save after it", after_drop[0], after_drop[1]);
  row("the pick-up's whole frame", drop_frame[0], drop_frame[1]);
  row("a mystery change's handlers", mystery[0], mystery[1]);
}

// Frame times as a histogram made (and touched) before the run: per-frame
// lists would grow by megabytes an hour and show in the memory they measure.
// Bins 1 % wide from 0.1 us to 10 s; the worst frames are kept exactly.
struct Hist {
  static constexpr double kLow = 1e-4, kStep = 1.01;
  std::vector<uint64_t> bins = std::vector<uint64_t>(1900, 0);
  uint64_t n = 0;
  struct Slow {
    double ms = 0, when = 0;
  };
  std::array<Slow, 4> slowest{};
  void add(double ms, double when) {
    double k = ms > kLow ? std::log(ms / kLow) / std::log(kStep) : 0;
    ++bins[std::min(bins.size() - 1, static_cast<size_t>(k))];
    ++n;
    if (ms > slowest.back().ms) {
      slowest.back() = {ms, when};
      std::sort(slowest.begin(), slowest.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
    }
  }
  void merge(const Hist& o, double shift) {
    for (size_t i = 0; i < bins.size(); ++i) bins[i] += o.bins[i];
    n += o.n;
    for (Slow x : o.slowest) {
      x.when += shift;
      if (x.ms > slowest.back().ms) {
        slowest.back() = x;
        std::sort(slowest.begin(), slowest.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
      }
    }
  }
  double quantile(double q) const {
    uint64_t want = static_cast<uint64_t>(q * static_cast<double>(n - (n > 0)));
    uint64_t seen = 0;
    for (size_t i = 0; i < bins.size(); ++i)
      if ((seen += bins[i]) > want) return kLow * std::pow(kStep, static_cast<double>(i) + 0.5);
    return slowest.front().ms;
  }
  double worst() const { return slowest.front().ms; }
  uint64_t over(double ms) const {
    uint64_t k = 0;
    for (size_t i = 0; i < bins.size(); ++i)
      if (kLow * std::pow(kStep, static_cast<double>(i)) >= ms) k += bins[i];
    return k;
  }
};

struct Play {
  Hist frame, cpu;
  std::vector<double> save_ms;
  size_t frames = 0;
};

// This thread's CPU time: a frame the machine's other load preempted is slow
// on the wall clock only.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Busy play; `hourly` sees the screen at each virtual hour's end.
Play play(Screen& sc, double seconds, const std::function<void(int)>& hourly = {},
          const std::function<void()>& draw = {}) {
  Play p;
  p.save_ms.reserve(static_cast<size_t>(seconds / 10) + 2);
  const double start = sc.tree.time();
  double next_tap = start, next_treasure = start + 60;
  int hour = 0;
  while (sc.tree.time() - start < seconds - 1e-9) {
    if (sc.tree.time() >= next_tap - 1e-9) {
      next_tap += 0.05;
      sc.tap_a_rock();
    }
    if (sc.tree.time() >= next_treasure - 1e-9) {
      next_treasure += 60;
      sc.pick_up_a_treasure();
    }
    double t0 = now_ms(), c0 = thread_cpu_ms();
    sc.frame();
    if (draw) draw();
    double t1 = now_ms();
    p.frame.add(t1 - t0, sc.tree.time() - start);
    p.cpu.add(thread_cpu_ms() - c0, sc.tree.time() - start);
    ++p.frames;
    // Every 10 s one more save on top of the frame's: what a save with
    // nothing changed costs the main thread as the game goes on.
    if (p.frames % 600 == 0) {
      double s0 = now_ms();
      sc.s->_存档();
      p.save_ms.push_back(now_ms() - s0);
    }
    if (hourly && sc.tree.time() - start >= (hour + 1) * 3600.0 - 1e-9) hourly(++hour);
  }
  return p;
}

void play_pass(double hours) {
  std::printf("  (p) busy play, %.2f virtual hours headless\n", hours);
  Hist fresh;
  for (int h = 0; h < 2; ++h) {
    Screen sc(h == 1);
    double base = private_mb();
    double at10 = 0;
    std::printf("    %s: start %zu treasures, %zu nodes, private %.1f MB\n",
                h ? "hoard" : "new game", sc.treasures(), count_nodes(sc.tree.root()), base);
    // The first ten minutes apart: the flat part is judged after them.
    Play first = play(sc, std::min(600.0, hours * 3600));
    at10 = private_mb();
    std::printf("      after 10 min: %zu treasures, %zu nodes, private %.1f MB\n", sc.treasures(),
                count_nodes(sc.tree.root()), at10);
    double wall0 = now_ms();
    Play rest = play(sc, std::max(0.0, hours * 3600 - 600), [&](int hour) {
      std::printf("      hour %d after them: %zu treasures, %zu nodes, private %.1f MB\n", hour,
                  sc.treasures(), count_nodes(sc.tree.root()), private_mb());
      std::fflush(stdout);
    });
    double wall = now_ms() - wall0;
    Hist all = first.frame, cpu = first.cpu;
    all.merge(rest.frame, 600);
    cpu.merge(rest.cpu, 600);
    std::vector<double> saves = first.save_ms;
    saves.insert(saves.end(), rest.save_ms.begin(), rest.save_ms.end());
    Percentiles sv = percentiles(saves);
    std::printf(
        "      frame CPU median %.4f p99 %.4f worst %.3f ms, %llu frames over 2 ms of CPU\n",
        cpu.quantile(0.5), cpu.quantile(0.99), cpu.worst(),
        static_cast<unsigned long long>(cpu.over(2)));
    std::printf("      slowest by CPU:");
    for (const Hist::Slow& x : cpu.slowest) std::printf("  %.3f ms at %.1f s", x.ms, x.when);
    std::printf("\n");
    double rest_hours = std::max(1e-9, hours - 1.0 / 6);
    std::printf(
        "      frame median %.4f p99 %.4f worst %.3f ms; a save with nothing changed median "
        "%.4f max %.4f ms; private memory %+.2f MB an hour after the first 10 min; %.0fx real "
        "time\n",
        all.quantile(0.5), all.quantile(0.99), all.worst(), sv.median, sv.max,
        (private_mb() - at10) / rest_hours,
        static_cast<double>(rest.frames) * kFrame * 1000 / std::max(wall, 1e-9));
    if (h == 0)
      fresh = cpu;
    else
      std::printf("      hoard / new game, CPU: p99 %.2fx, worst %.2fx\n",
                  cpu.quantile(0.99) / fresh.quantile(0.99), cpu.worst() / fresh.worst());
  }
}

void gpu_pass(eng::Platform* platform) {
  if (!platform || !platform->canvas()) {
    std::printf("  (g) GPU canvas: no SDL video/renderer here, skipped\n");
    return;
  }
  auto& gpu = static_cast<eng::SdlCanvas&>(*platform->canvas());
  gpu.set_dry_run(true);
  SDL_Rect screen{0, 0, 720, 1280};
  Hist runs[2], cpu[2];
  for (int h = 0; h < 2; ++h) {
    Screen sc(h == 1);
    auto draw = [&] {
      gpu.begin_frame({}, screen);
      sc.tree.render(gpu);
      gpu.end_frame();
    };
    for (int i = 0; i < 120; ++i) {
      sc.frame();
      draw();
    }
    Play pl = play(sc, 60, {}, draw);
    runs[h] = pl.frame;
    cpu[h] = pl.cpu;
  }
  gpu.set_dry_run(false);
  std::printf("  (g) 60 s busy, update + GPU batching (nothing submitted)\n");
  for (int c = 0; c < 2; ++c) {
    const Hist* k = c ? cpu : runs;
    std::printf(
        "    %-30s new game median %7.3f p99 %7.3f max %7.3f | hoard median %7.3f p99 %7.3f "
        "max %7.3f ms\n",
        c ? "frame, CPU" : "frame", k[0].quantile(0.5), k[0].quantile(0.99), k[0].worst(),
        k[1].quantile(0.5), k[1].quantile(0.99), k[1].worst());
  }
  std::printf("      hoard / new game: p99 %.2fx\n",
              runs[1].quantile(0.99) / runs[0].quantile(0.99));
}

}  // namespace

int main(int argc, char** argv) {
  double hours = argc > 1 ? std::max(0.05, std::atof(argv[1])) : 4;
  std::string passes = argc > 2 ? argv[2] : "tnspg";
  int warnings = 0;
  bench::set_up_game(warnings);
  auto platform = bench::headless_platform();
  std::printf("long_game_bench: 720x1280, ore level 30, floor 30; hoard of %d entries\n", kEntries);
  for (char c : passes) {
    if (c == 't') startup_pass();
    if (c == 'n') nodes_pass();
    if (c == 's') save_pass();
    if (c == 'p') play_pass(hours);
    if (c == 'g') gpu_pass(platform.get());
    std::fflush(stdout);
  }
  存档::等写完();
  std::error_code ec;
  std::filesystem::remove_all(save_dir(), ec);
  std::printf("  %d warnings\n", warnings);
  eng::log::set_sink(nullptr);
  return 0;
}
