// Easing curves: Robert Penner's equations normalised to t in [0, 1], with
// f(0) = 0 and f(1) = 1. Back and elastic overshoot in between.
#pragma once

#include <cstdint>

namespace eng {

enum class Trans : uint8_t {
  linear,
  quad,
  cubic,
  quart,
  quint,
  sine,
  expo,
  circ,
  back,
  elastic,
  bounce
};
enum class Ease : uint8_t { in, out, in_out, out_in };

// Penner's constants: back overshoots by 1.70158 (scaled by 1.525 for the
// in-out form, as he wrote it); elastic has period 0.3 (0.45 in-out) and
// amplitude 1.
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// t outside [0, 1] is clamped.
double ease(Trans trans, Ease ease, double t);

const char* trans_name(Trans t);
const char* ease_name(Ease e);

}  // namespace eng
