#include "engine/core/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace eng::clock {
namespace {
std::atomic<bool> g_virtual{false};
// Seconds as doubles: sums of 1/60 s frames stay exact to far below a
// millisecond, where whole microseconds would drift 2 µs a frame.
std::atomic<double> g_virtual_s{0};
// Unix time = base + elapsed, so large epoch values do not eat the precision.
std::atomic<double> g_virtual_unix_base{1'767'225'600.0};  // 2026-01-01
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

int64_t monotonic_ms() {
  if (g_virtual) return static_cast<int64_t>(std::floor(g_virtual_s.load() * 1000 + 1e-6));
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               g_start)
      .count();
}

double monotonic_seconds() {
  if (g_virtual) return g_virtual_s.load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

double unix_seconds() {
  if (g_virtual) return g_virtual_unix_base.load() + g_virtual_s.load();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t unix_whole_seconds() {
  if (g_virtual)
    return static_cast<int64_t>(std::floor(g_virtual_unix_base.load() + g_virtual_s.load() + 1e-9));
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void use_virtual(bool on) { g_virtual = on; }
bool is_virtual() { return g_virtual; }

void advance_virtual(double seconds) { g_virtual_s.store(g_virtual_s.load() + seconds); }

void set_virtual_unix(double seconds) { g_virtual_unix_base.store(seconds - g_virtual_s.load()); }

}  // namespace eng::clock
