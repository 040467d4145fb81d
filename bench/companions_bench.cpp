// The main screen with every companion at work: ore level 30, the full cap of
// assistants (four, with the extra-room tech) pecking, the alien ship at its
// shortest period (10 s), and a phone tap every 50 ms of virtual time on a
// random standing rock, for 60 s on a 720 x 1280 screen.
// Reports CPU per frame (update + draw into a recording canvas): median, p99,
// max, and what was on the field: assistants, ships that came, rocks broken.
// Run: SDL_VIDEODRIVER=offscreen ./companions_bench [seconds]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/sdl/platform.h"
#include "engine/ui/ui.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/游戏.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"

#include "bench/bench_screen.h"

namespace {

using bench::now_ms;
using bench::percentiles;
using bench::Percentiles;

constexpr uint64_t kSeed = 20261230;
constexpr double kTapEvery = 0.05;
// A plain save: everything the companions need, bought.
constexpr const char* kSave = R"({"金币": 100000, "矿石等级": 30,
  "科技": ["hire", "dino_more", "dino_dmg", "alien"], "助手": 4, "外星人": true,
  "助手天赋": {"leg": 10, "hand": 10, "alien_freq": 14, "alien_sweep": 10}})";

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
  int warnings = 0;
  bench::set_up_game(warnings);
  auto platform = bench::headless_platform();
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(eng::data_path("游戏图片/矿石图片")), ec))
    if (e.path().extension() == ".png")
      eng::TextureCache::instance().get("游戏图片/矿石图片/" + e.path().filename().string());

  // A folder of our own: the player's save is never read or written.
  auto dir = std::filesystem::temp_directory_path() /
             ("kd-companions-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  eng::files::set_user_dir_override(dir.string());
  if (!eng::files::write_all(存档::存档路径(), kSave)) {
    std::printf("companions_bench: cannot write the save in %s\n", dir.c_str());
    return 1;
  }
  eng::rng().seed_with(kSeed);

  eng::SceneTree tree;
  tree.set_screen_size({720, 1280});
  tree.set_has_touchscreen(true);
  auto n = eng::instance_layout("游戏布局/游戏主界面");
  auto* s = dynamic_cast<游戏主界面*>(n.get());
  if (!s) {
    std::printf("companions_bench: the main-screen layout did not open\n");
    return 1;
  }
  tree.change_scene(std::move(n));
  eng::RecordingCanvas rec;
  auto draw = [&] {
    rec.clear();
    rec.reset_stats();
    tree.render(rec);
  };
  for (int i = 0; i < 3; ++i) tree.frame(eng::SceneTree::kFrameSeconds), draw();

  std::vector<double> frame_ms;
  size_t dinos_min = SIZE_MAX, ships = 0, commands_sum = 0;
  bool ship_was_there = false;
  int64_t taps = 0;
  const double start = tree.time();
  double next_tap = start;
  while (tree.time() - start < seconds - 1e-9) {
    if (tree.time() >= next_tap - 1e-9) {
      next_tap += kTapEvery;
      auto rocks = s->矿场->_活石头();
      if (!rocks.empty()) {
        eng::Vec2 p = rocks[eng::rng().index(rocks.size())]->中心点();
        tree.push_touch(eng::InputType::touch_press, p);
        tree.push_touch(eng::InputType::touch_release, p);
        ++taps;
      }
    }
    double t0 = now_ms();
    tree.frame(eng::SceneTree::kFrameSeconds);
    draw();
    frame_ms.push_back(now_ms() - t0);
    commands_sum += rec.stats().commands;
    dinos_min = std::min(dinos_min, s->助手 ? s->助手->_助手们().size() : 0);
    bool ship = tree.group_size("外星人") > 0;
    ships += ship && !ship_was_there;
    ship_was_there = ship;
  }
  double f = static_cast<double>(std::max<size_t>(frame_ms.size(), 1));
  std::printf(
      "companions_bench: %.0f s, %zu frames, %lld taps, %zu assistants at work, "
      "%zu ship runs, %lld rocks broken, %.0f draw commands per frame\n",
      seconds, frame_ms.size(), static_cast<long long>(taps), dinos_min, ships,
      static_cast<long long>(s->_状态.矿场._累计碎矿), static_cast<double>(commands_sum) / f);
  Percentiles p = percentiles(frame_ms);
  std::printf(
      "  CPU per frame, update + recording canvas: median %.3f ms, p99 %.3f ms, "
      "max %.3f ms\n",
      p.median, p.p99, p.max);
  if (warnings) std::printf("  %d warnings\n", warnings);
  tree.change_scene(nullptr);
  存档::等写完();
  std::filesystem::remove_all(dir, ec);
  return 0;
}
