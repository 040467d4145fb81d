// Every transition and ease against Robert Penner's published equations.
// The expected values were worked out from his (t, b, c, d) forms with
// b = 0, c = 1, d = 1, independently of engine/core/easing.cpp. Quarter
// points catch mistakes that the symmetric midpoint hides (the in-out
// constants of back and elastic, mirrored halves of out-in).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/easing.h"

namespace eng {
namespace {

// Compares the easing function with a table of fixed values, then probes its ends and out-of-range
// input. Each table row names one transition and ease and holds the results at five times; the
// first test walks the rows and also records the pairs it met, to prove that the table is
// complete. The second test needs no table: it loops over the enum values themselves and demands
// exact results.
struct Row {
  Trans trans;
  Ease ease;
  // Worked for quad at t = 0.25: in is 0.25² = 0.0625, out is 1 - 0.75² = 0.4375, in_out is 2 *
  // 0.25² = 0.125, and out_in is half of out at 0.5, 0.75 / 2 = 0.375.
  double at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// clang-format off
const Row kPenner[] = {
    {Trans::linear, Ease::in, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::linear, Ease::out, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::linear, Ease::in_out, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::linear, Ease::out_in, {0, 0.25, 0.5, 0.75, 1}},
    {Trans::quad, Ease::in, {0, 0.0625, 0.25, 0.5625, 1}},
    {Trans::quad, Ease::out, {0, 0.4375, 0.75, 0.9375, 1}},
    {Trans::quad, Ease::in_out, {0, 0.125, 0.5, 0.875, 1}},
    {Trans::quad, Ease::out_in, {0, 0.375, 0.5, 0.625, 1}},
    {Trans::cubic, Ease::in, {0, 0.015625, 0.125, 0.421875, 1}},
    {Trans::cubic, Ease::out, {0, 0.578125, 0.875, 0.984375, 1}},
    {Trans::cubic, Ease::in_out, {0, 0.0625, 0.5, 0.9375, 1}},
    {Trans::cubic, Ease::out_in, {0, 0.4375, 0.5, 0.5625, 1}},
    {Trans::quart, Ease::in, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Trans::quart, Ease::out, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Trans::quart, Ease::in_out, {0, 0.03125, 0.5, 0.96875, 1}},
    {Trans::quart, Ease::out_in, {0, 0.46875, 0.5, 0.53125, 1}},
    {Trans::quint, Ease::in, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {Trans::quint, Ease::out, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {Trans::quint, Ease::in_out, {0, 0.015625, 0.5, 0.984375, 1}},
    {Trans::quint, Ease::out_in, {0, 0.484375, 0.5, 0.515625, 1}},
    {Trans::sine, Ease::in, {0, 0.0761204674887, 0.292893218813, 0.617316567635, 1}},
    {Trans::sine, Ease::out, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
    {Trans::sine, Ease::in_out, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
    {Trans::sine, Ease::out_in, {0, 0.353553390593, 0.5, 0.646446609407, 1}},
    {Trans::expo, Ease::in, {0, 0.00552427172802, 0.03125, 0.176776695297, 1}},
    {Trans::expo, Ease::out, {0, 0.823223304703, 0.96875, 0.994475728272, 1}},
    {Trans::expo, Ease::in_out, {0, 0.015625, 0.5, 0.984375, 1}},
    {Trans::expo, Ease::out_in, {0, 0.484375, 0.5, 0.515625, 1}},
    {Trans::circ, Ease::in, {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
    {Trans::circ, Ease::out, {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
    {Trans::circ, Ease::in_out, {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
    {Trans::circ, Ease::out_in, {0, 0.433012701892, 0.5, 0.566987298108, 1}},
    {Trans::back, Ease::in, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {Trans::back, Ease::out, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {Trans::back, Ease::in_out, {0, -0.09968184375, 0.5, 1.09968184375, 1}},
    {Trans::back, Ease::out_in, {0, 0.54384875, 0.5, 0.45615125, 1}},
    {Trans::elastic, Ease::in, {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
    {Trans::elastic, Ease::out, {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
    {Trans::elastic, Ease::in_out, {0, 0.0119694444237, 0.5, 0.988030555576, 1}},
    {Trans::elastic, Ease::out_in, {0, 0.5078125, 0.5, 0.4921875, 1}},
    {Trans::bounce, Ease::in, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {Trans::bounce, Ease::out, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {Trans::bounce, Ease::in_out, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {Trans::bounce, Ease::out_in, {0, 0.3828125, 0.5, 0.6171875, 1}},
};
// clang-format on

TEST(Easing, MatchesPennerForEveryTransitionAndEase) {
  const double ts[5] = {0, 0.25, 0.5, 0.75, 1};
  // A set drops repeats, so a row pasted in place of another leaves 43 pairs and fails the count
  // below.
  std::set<std::pair<int, int>> seen;
  for (const Row& r : kPenner) {
    seen.insert({static_cast<int>(r.trans), static_cast<int>(r.ease)});
    // i pairs ts[i] with at[i], so both arrays must keep the same order. The tolerance covers the
    // table's constants, which are rounded to about 12 digits.
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(ease(r.trans, r.ease, ts[i]), r.at[i], 1e-9)
          << trans_name(r.trans) << " " << ease_name(r.ease) << " at t=" << ts[i];
  }
  EXPECT_EQ(seen.size(), 11u * 4u) << "every pair is in the table once";
}

TEST(Easing, EndsAreExactAndInputIsClamped) {
  // Both loops rely on the enumerators running from 0 without gaps, with bounce and out_in last;
  // one added after those is not visited until the bound changes.
  for (int tr = 0; tr <= static_cast<int>(Trans::bounce); ++tr) {
    for (int e = 0; e <= static_cast<int>(Ease::out_in); ++e) {
      auto T = static_cast<Trans>(tr);
      auto E = static_cast<Ease>(e);
      SCOPED_TRACE(std::string(trans_name(T)) + " " + ease_name(E));
      // Equality is exact because some formulas miss their ends: the plain expo curve 2^(10(t -
      // 1)) gives 0.0009765625 at t = 0, not 0.
      EXPECT_EQ(ease(T, E, 0), 0.0);
      EXPECT_EQ(ease(T, E, 1), 1.0);
      // Unclamped, quad in would give 0.25 here and 2.25 at 1.5. The clamp belongs on the input,
      // not the result, since back and elastic leave 0..1 on the way, as with -0.0876975 for back
      // in at 0.5.
      EXPECT_EQ(ease(T, E, -0.5), 0.0);
      EXPECT_EQ(ease(T, E, 1.5), 1.0);
      // NaN compares false with everything, so a plain t < 0 or t > 1 check lets it through; it
      // has to end up at the start value.
      EXPECT_EQ(ease(T, E, std::numeric_limits<double>::quiet_NaN()), 0.0);
    }
  }
}

}  // namespace
}  // namespace eng
