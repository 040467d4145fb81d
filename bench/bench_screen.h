// What the screen benchmarks share: the game set up headless on the virtual
// clock with warnings counted, the headless platform (real font metrics),
// wall-clock milliseconds and percentiles of per-frame figures.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/sdl/platform.h"
#include "engine/ui/ui.h"
#include "游戏代码/游戏.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace bench {

inline double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Percentiles {
  double median = 0, p99 = 0, max = 0, mean = 0;
};

inline Percentiles percentiles(std::vector<double> v) {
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

// The game's types registered on the virtual clock; warnings and errors are
// counted into `warnings` and the first five printed.
inline void set_up_game(int& warnings) {
  eng::clock::use_virtual(true);
  eng::set_data_root(KD_SOURCE_DIR);
  eng::register_ui_types();
  eng::register_audio_types();
  游戏::注册();
  eng::log::set_sink([&warnings](eng::log::Level lv, std::string_view line) {
    if (lv == eng::log::Level::info) return;
    if (++warnings <= 5)
      std::fprintf(stderr, "  warning: %.*s\n", static_cast<int>(line.size()), line.data());
  });
}

// The headless platform first: it installs the real font metrics, which lay
// out the labels, so every pass plays with the same text sizes.
inline std::unique_ptr<eng::Platform> headless_platform() {
  eng::PlatformConfig cfg;
  cfg.headless = true;
  cfg.window_w = 720;
  cfg.window_h = 1280;
  return eng::Platform::create(cfg);
}

}  // namespace bench
