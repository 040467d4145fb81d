// The one random generator of a run. Seedable so that a run can be replayed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x6b756e67646f6e67ull) { seed_with(seed); }
  void seed_with(uint64_t seed);
  uint64_t next_u64();
  // Uniform real in [0, 1).
  double unit();
  // Uniform real in [a, b).
  double real(double a, double b) { return a + (b - a) * unit(); }
  // Uniform whole number in [a, b], both included; a > b answers a.
  int64_t integer(int64_t a, int64_t b);
  // Uniform index into a list of n items; n must be > 0.
  size_t index(size_t n) { return static_cast<size_t>(integer(0, static_cast<int64_t>(n) - 1)); }
  template <class T>
  const T& pick(std::span<const T> items) {
    return items[index(items.size())];
  }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[index(items.size())];
  }
  // Draw r in [1, total] and walk the weights in their order, subtracting,
  // until r falls inside one. Answers the index, or -1 when total <= 0.
  int weighted_index(std::span<const int64_t> weights);

 private:
  uint64_t s_[4]{};
};

// The generator every game rule draws from.
Random& rng();

}  // namespace eng
