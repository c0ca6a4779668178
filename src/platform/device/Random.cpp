// Random: xoshiro256** seeded through splitmix64; bounded draws by Lemire's multiply-and-reject.
#include "platform/device/Random.h"

#include "platform/device/Clock.h"

namespace eng {
namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) { reseed(seed); }

Random Random::fromClock(const Clock& clock) {
  return Random(static_cast<uint64_t>(clock.nowUtcMicros()));
}

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  for (uint64_t& word : s_) word = splitmix64(x);  // never all zero: splitmix64 is a bijection
}

uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// A 32-bit draw times the span, high half taken; the low half tells the few draws that would
// favour small results, which are drawn again (at most span / 2^32 of the time).
int32_t Random::range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  uint64_t m = (next() >> 32) * span;
  if ((m & 0xffffffffu) < span) {
    const uint64_t threshold = (0x100000000ull - span) % span;
    while ((m & 0xffffffffu) < threshold) m = (next() >> 32) * span;
  }
  return static_cast<int32_t>(int64_t{minInclusive} + static_cast<int64_t>(m >> 32));
}

}  // namespace eng
