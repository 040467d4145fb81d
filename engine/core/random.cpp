/*
 * Turns one seed into a repeatable stream of 64-bit numbers and shapes it into reals, ranged
 * integers and weighted choices. Draws go through next_u64, which advances the shared state, so
 * the order and number of calls decide every later result. rng() builds one shared instance on
 * first use.
 */
#include "engine/core/random.h"

namespace eng {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed_with(uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**: fast, and the same sequence on every platform, unlike the
// standard library's distributions.
uint64_t Random::next_u64() {
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// The top 53 bits fill a double's precision, so the largest result is 1 - 2^-53.
double Random::unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

int64_t Random::integer(int64_t a, int64_t b) {
  if (b <= a) return a;
  // Unsigned arithmetic keeps b - a from overflowing. For 1 to 6, span is 6 and limit is
  // UINT64_MAX - 3, a multiple of 6.
  uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1;
  if (span == 0) return static_cast<int64_t>(next_u64());  // the whole 64-bit range
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = next_u64();
  while (r >= limit);
  return static_cast<int64_t>(static_cast<uint64_t>(a) + r % span);
}

int Random::weighted_index(std::span<const int64_t> weights) {
  int64_t total = 0;
  for (int64_t w : weights)
    if (w > 0) total += w;
  if (total <= 0) return -1;
  // With weights {2, 0, 3} and r = 3, index 0 leaves 1, index 1 is skipped and index 2 gives -2,
  // so 2 is returned.
  int64_t r = integer(1, total);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    r -= weights[i];
    if (r <= 0) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

Random& rng() {
  static Random r;
  return r;
}

}  // namespace eng
