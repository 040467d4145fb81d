/*
 * Maps tween progress to an eased value, with ease() as the entry that pins both ends and picks
 * the direction. The other directions are mirrored or halved from ease_in(), except in-out back
 * and elastic, which have their own formulas. Back and elastic may leave the 0 to 1 range in
 * between.
 */
#include "engine/core/easing.h"

#include <cmath>

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;

double bounce_out(double t) {
  constexpr double n = 7.5625, d = 2.75;
  // Four parabolas of equal steepness that meet at height 1: at t = 1/2.75 the first gives 7.5625
  // / 7.5625 = 1, the second 0.25 + 0.75 = 1.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// The "in" half of each curve; out, in-out and out-in are built from it.
// Inlined into each form, as tweens ask for a curve every frame.
[[gnu::always_inline]] inline double ease_in(Trans trans, double t) {
  switch (trans) {
    case Trans::linear:
      return t;
    case Trans::quad:
      return t * t;
    case Trans::cubic:
      return t * t * t;
    case Trans::quart:
      return t * t * t * t;
    case Trans::quint:
      return t * t * t * t * t;
    case Trans::sine:
      return 1 - std::cos(t * kPi / 2);
    case Trans::expo:
      // The power alone would give 2^-10, about 0.001, at t = 0. ease_out_in() passes exactly 0 at
      // its midpoint.
      return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Trans::circ:
      return 1 - std::sqrt(1 - t * t);
    case Trans::back:
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Trans::elastic: {
      if (t == 0 || t == 1) return t;
      constexpr double p = kElasticPeriod, s = p / 4;
      t -= 1;
      return -std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    }
    case Trans::bounce:
      // Bounce is defined by its out form, so here the in form is the mirrored one.
      return 1 - bounce_out(1 - t);
  }
  return t;
}

[[gnu::always_inline]] inline double ease_out(Trans trans, double t) {
  return 1 - ease_in(trans, 1 - t);
}

double ease_in_out(Trans trans, double t) {
  // Penner's own in-out forms of back and elastic use wider constants than
  // two mirrored halves would.
  if (trans == Trans::back) {
    constexpr double s = kBackOvershoot * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
  }
  if (trans == Trans::elastic) {
    if (t == 0 || t == 1) return t;
    constexpr double p = kElasticPeriod * 1.5, s = p / 4;
    // Now runs from -1 to 1; both branches give 0.5 at 0, so the halves join.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    return 0.5 * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
  }
  // Quad at 0.75 takes ease_out(0.5) = 0.75, giving 0.5 + 0.375 = 0.875.
  if (t < 0.5) return 0.5 * ease_in(trans, 2 * t);
  return 0.5 + 0.5 * ease_out(trans, 2 * t - 1);
}

double ease_out_in(Trans trans, double t) {
  // Quad at 0.25 gives 0.5 * 0.75 = 0.375, and the curve is flattest around the middle.
  if (t < 0.5) return 0.5 * ease_out(trans, 2 * t);
  return 0.5 + 0.5 * ease_in(trans, 2 * t - 1);
}

}  // namespace

double ease(Trans trans, Ease e, double t) {
  if (!(t > 0)) return 0;  // also catches NaN
  // Ending on exactly 1 spares callers any rounding left by the formulas.
  if (t >= 1) return 1;
  switch (e) {
    case Ease::in:
      return ease_in(trans, t);
    case Ease::out:
      return ease_out(trans, t);
    case Ease::in_out:
      return ease_in_out(trans, t);
    case Ease::out_in:
      return ease_out_in(trans, t);
  }
  return t;
}

const char* trans_name(Trans t) {
  static const char* const names[] = {"linear", "quad", "cubic", "quart",   "quint", "sine",
                                      "expo",   "circ", "back",  "elastic", "bounce"};
  // The names must keep the enum's order. Unsigned turns a negative value into a large one, so one
  // bound check covers both sides.
  auto i = static_cast<unsigned>(t);
  return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

const char* ease_name(Ease e) {
  static const char* const names[] = {"in", "out", "in_out", "out_in"};
  auto i = static_cast<unsigned>(e);
  return i < 4 ? names[i] : "?";
}

}  // namespace eng
