// The warehouse with 200 entries, a card open, scrolled to a new offset on
// every frame (sweeping the whole grid) for a number of seconds of virtual time on a 720 x 1280
// screen, and the rebuild a refresh makes.
// Reports CPU per frame (update + draw), median, p99 and max:
//   (a) into the recording canvas;
//   (b) into the GPU canvas with submission switched off: the CPU the real
//       canvas spends batching, without the driver;
// and the time of one 刷新 with 200 and with 10 000 entries, the screen closed
// and open (median, p99, max): a closed one keeps the lists and makes no cells,
// an open one fills the cells of the rows in view; and beside each the time of
// one 刷新神秘, what a mystery change hands over.
// Run: SDL_VIDEODRIVER=offscreen ./warehouse_bench [seconds, default 30]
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
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/游戏.h"
#include "游戏代码/规则/物品表.h"

#include "bench/bench_screen.h"

namespace {

using bench::now_ms;
using bench::percentiles;
using bench::Percentiles;

void print_ms(const char* what, const std::vector<double>& v) {
  Percentiles p = percentiles(v);
  std::printf("    %-36s median %6.3f  p99 %6.3f  max %6.3f ms\n", what, p.median, p.p99, p.max);
}

// 200 entries: every item, junk and treasure kind many times over, a few mysteries.
struct Lists {
  std::vector<仓库道具> items;
  std::vector<仓库杂物> junk;
  std::vector<仓库宝藏> treasures;
  std::vector<仓库神秘物品> mysteries;
  explicit Lists(int treasure_count = 123) {
    const char* junk_names[] = {"开裂水杯", "断裂弹簧", "烂木板", "生锈钉子", "生锈铁皮",
                                "生锈齿轮", "皮质皮带", "破布",   "碎玻璃",   "粘土",
                                "罐头",     "陶瓷碎片", "鱼骨"};
    const char* treasure_names[] = {"宝石项链", "怀表",     "海蓝戒指", "珍珠项链",
                                    "短刃匕首", "神秘化石", "金币堆",   "金杯"};
    const eng::Color q[] = {{0.78f, 0.74f, 0.66f, 1},
                            {0.72f, 0.87f, 0.6f, 1},
                            {0.58f, 0.8f, 0.98f, 1},
                            {1.0f, 0.82f, 0.36f, 1}};
    for (const 物品表::物品& r : 物品表::表)
      items.push_back(
          {std::string(r.名字), 物品表::贴图(r.名字), 2, "按住拖走", {}, r.能拖出, r.能使用});
    for (int i = 0; i < 60; ++i) {
      std::string n = junk_names[i % 13];
      junk.push_back({n + std::to_string(i), "游戏图片/杂物图片/" + n + ".png", 1 + i % 7, "破旧",
                      q[i % 4], 3 + i});
    }
    for (int i = 0; i < treasure_count; ++i) {
      std::string n = treasure_names[i % 8];
      treasures.push_back(
          {i + 1, n, "游戏图片/宝藏图片/" + n + ".png", i % 3 != 0, "上乘", 100 + i, q[i % 4]});
    }
    for (int i = 0; i < 4; ++i)
      mysteries.push_back({"远古巨肉", "游戏图片/交互宝藏/远古巨肉.png", 1, i % 2 == 0, false});
  }
  size_t size() const { return items.size() + junk.size() + treasures.size() + mysteries.size(); }
};

struct Scene {
  eng::SceneTree tree;
  仓库界面* screen = nullptr;
  Scene() {
    tree.set_screen_size({720, 1280});
    tree.set_has_touchscreen(true);
    auto n = eng::instance_layout("游戏布局/仓库界面");
    screen = dynamic_cast<仓库界面*>(n.get());
    if (!screen) {
      std::printf("warehouse_bench: the warehouse layout did not open\n");
      std::exit(1);
    }
    tree.change_scene(std::move(n));
    tree.frame(eng::SceneTree::kFrameSeconds);
  }
  void fill(const Lists& l) { screen->刷新(l.items, l.junk, l.treasures, l.mysteries); }
};

struct Run {
  std::vector<double> frame_ms, update_ms, draw_ms;
  double commands = 0, batches = 0;
  int max_scroll = 0;
  int lowest = 1 << 30, highest = 0;  // scroll offsets the drag reached
};

Run play(double seconds, const Lists& lists,
         const std::function<eng::DrawStats(eng::SceneTree&)>& draw) {
  Scene sc;
  sc.fill(lists);
  sc.screen->打开();
  sc.tree.advance(1);
  // A card open: it follows its cell as the grid moves.
  eng::Vec2 cell = sc.screen->格子()[20]->global_rect().center();
  sc.tree.push_touch(eng::InputType::touch_press, cell);
  sc.tree.push_touch(eng::InputType::touch_release, cell);
  sc.tree.advance(0.5);
  Run r;
  r.max_scroll = sc.screen->滚动()->max_scroll();
  const double start = sc.tree.time();
  while (sc.tree.time() - start < seconds - 1e-9) {
    double t = sc.tree.time() - start;
    // Down and back up the whole grid every 6 s, a new offset every frame.
    double k = 0.5 - 0.5 * std::cos(t * 2 * 3.14159265358979 / 6);
    sc.screen->滚动()->set_scroll(static_cast<int>(std::lround(k * r.max_scroll)));
    double t0 = now_ms();
    sc.tree.frame(eng::SceneTree::kFrameSeconds);
    double t1 = now_ms();
    eng::DrawStats st = draw(sc.tree);
    double t2 = now_ms();
    r.update_ms.push_back(t1 - t0);
    r.draw_ms.push_back(t2 - t1);
    r.frame_ms.push_back(t2 - t0);
    r.lowest = std::min(r.lowest, sc.screen->滚动()->scroll());
    r.highest = std::max(r.highest, sc.screen->滚动()->scroll());
    r.commands += st.commands;
    r.batches += st.batches;
  }
  return r;
}

void report(const char* title, const Run& r) {
  double f = static_cast<double>(std::max<size_t>(r.frame_ms.size(), 1));
  std::printf("  %s\n", title);
  print_ms("CPU per frame (update + draw)", r.frame_ms);
  print_ms("  update (input, scroll)", r.update_ms);
  print_ms("  draw", r.draw_ms);
  std::printf("    draw commands per frame %.0f, texture switches %.0f\n", r.commands / f,
              r.batches / f);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  if (argc > 1) seconds = std::max(1.0, std::atof(argv[1]));
  int warnings = 0;
  bench::set_up_game(warnings);
  auto platform = bench::headless_platform();

  Lists lists;
  std::printf(
      "warehouse_bench: 720x1280, %zu entries, scrolled every frame, %.0f s of "
      "virtual time\n",
      lists.size(), seconds);
  // The rebuild: pictures are decoded once and cached, so after the first
  // refresh every one is what a sale or an appraisal costs. The lists are
  // copied in, as the subsystems hand them over.
  for (int treasures : {123, 9800})
    for (bool open : {false, true}) {
      Lists big(treasures);
      std::vector<double> rebuild_ms;
      Scene sc;
      sc.fill(big);
      if (open) {
        sc.screen->打开();
        sc.tree.advance(1);
      }
      for (int i = 0; i < 200; ++i) {
        Lists copy = big;
        double t0 = now_ms();
        sc.screen->刷新(std::move(copy.items), std::move(copy.junk), std::move(copy.treasures),
                        std::move(copy.mysteries));
        rebuild_ms.push_back(now_ms() - t0);
        sc.tree.frame(eng::SceneTree::kFrameSeconds);
      }
      std::vector<double> mystery_ms;
      for (int i = 0; i < 200; ++i) {
        std::vector<仓库神秘物品> copy = big.mysteries;
        double t0 = now_ms();
        sc.screen->刷新神秘(std::move(copy));
        mystery_ms.push_back(now_ms() - t0);
        sc.tree.frame(eng::SceneTree::kFrameSeconds);
      }
      char what[96];
      std::snprintf(what, sizeof what, "one 刷新, %zu entries, %s", big.size(),
                    open ? "open" : "closed");
      print_ms(what, rebuild_ms);
      std::snprintf(what, sizeof what, "one 刷新神秘, %zu entries, %s", big.size(),
                    open ? "open" : "closed");
      print_ms(what, mystery_ms);
    }

  eng::RecordingCanvas rec;
  Run a = play(seconds, lists, [&](eng::SceneTree& tree) {
    rec.clear();
    rec.reset_stats();
    tree.render(rec);
    return rec.stats();
  });
  std::printf("  scroll range %d px, the drag went over %d..%d, %zu frames\n", a.max_scroll,
              a.lowest, a.highest, a.frame_ms.size());
  report("(a) recording canvas", a);
  if (!platform || !platform->canvas()) {
    std::printf("  (b) GPU canvas: no SDL video/renderer here, skipped\n");
    return 0;
  }
  auto& gpu = static_cast<eng::SdlCanvas&>(*platform->canvas());
  gpu.set_dry_run(true);
  SDL_Rect screen{0, 0, 720, 1280};
  Run b = play(seconds, lists, [&](eng::SceneTree& tree) {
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
