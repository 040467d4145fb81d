// Clocks. Real by default; tests and headless runs switch to a virtual clock
// that only moves when the tree advances, so runs repeat exactly.
#pragma once

#include <cstdint>

namespace eng::clock {

// Milliseconds since start, monotonic.
int64_t monotonic_ms();
double monotonic_seconds();
// Device Unix time in seconds, with fraction.
double unix_seconds();
int64_t unix_whole_seconds();

void use_virtual(bool on);
bool is_virtual();
// Moves the virtual clocks (both monotonic and Unix) forward.
void advance_virtual(double seconds);
// Pins the virtual Unix clock (tests of day boundaries, cooldowns).
void set_virtual_unix(double seconds);

}  // namespace eng::clock
