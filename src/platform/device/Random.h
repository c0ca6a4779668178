// Random: the engine's seedable uniform integer source. Own generator (xoshiro256**) and own
// bounded draw, so a seed gives the same numbers with every compiler and standard library,
// which keeps replays and tests reproducible.
#pragma once
#include <cstdint>

namespace eng {

class Clock;

class Random {
 public:
  explicit Random(uint64_t seed);
  // Seeded from the clock's current instant.
  static Random fromClock(const Clock& clock);

  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // Uniform in [minInclusive, maxExclusive), without modulo bias. An empty range
  // (max <= min) returns minInclusive.
  int32_t range(int32_t minInclusive, int32_t maxExclusive);
  uint64_t next();

 private:
  uint64_t seed_ = 0;
  uint64_t s_[4] = {};
};

}  // namespace eng
