// Random: bounds, uniformity, empty ranges and seed determinism.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/device/Clock.h"
#include "platform/device/Random.h"

namespace {

using eng::Random;

// Takes the generator by reference, so each call continues the sequence where the last one
// stopped.
std::vector<int32_t> draws(Random& r, int n, int32_t lo, int32_t hi) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range(lo, hi));
  return out;
}

TEST(Random, ChapterDrawCoversZeroToFourEvenly) {
  Random r(2024);
  std::array<int, 5> counts{};
  constexpr int kDraws = 50000;
  for (int32_t v : draws(r, kDraws, 0, 5)) {
    // These checks also guard the array index below, where a negative value would turn into a huge
    // size_t.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    ++counts[static_cast<size_t>(v)];
  }
  // An even share is 10000 and the tolerance 1000. The fixed seed makes the outcome the same on
  // each run.
  for (int c : counts) EXPECT_NEAR(c, kDraws / 5, kDraws / 50);  // within 10% of even
}

TEST(Random, BoundsHoldForAwkwardRanges) {
  struct Case { int32_t lo, hi; };
  // The widest range spans more values than int32_t can count, and the last two sit at and just
  // past a power of two.
  const Case cases[] = {{-3, 2}, {7, 8}, {INT32_MIN, INT32_MAX}, {INT32_MAX - 1, INT32_MAX},
                        {INT32_MIN, INT32_MIN + 3}, {0, 1 << 30}, {0, (1 << 30) + 1}};
  Random r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    bool sawLow = false, sawTop = false;
    for (int32_t v : draws(r, 4000, c.lo, c.hi)) {
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      sawLow |= v == c.lo;
      sawTop |= v == c.hi - 1;
    }
    // Widened first, because the subtraction would overflow int32_t for the full range. Only spans
    // of up to 5 values are small enough to expect both ends in 4000 draws.
    if (int64_t{c.hi} - c.lo <= 5) {
      EXPECT_TRUE(sawLow && sawTop);  // both ends reachable
    }
  }
}

TEST(Random, EmptyRangeGivesItsLowerBound) {
  Random r(1);
  EXPECT_EQ(r.range(3, 3), 3);
  // Reversed bounds count as empty too.
  EXPECT_EQ(r.range(5, 0), 5);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  const auto first = draws(a, 200, 0, 1000);
  EXPECT_EQ(first, draws(b, 200, 0, 1000));
  EXPECT_NE(first, draws(c, 200, 0, 1000));
  // a is 200 draws into its sequence, so matching `first` again shows that reseed restarts it
  // completely.
  a.reseed(42);
  EXPECT_EQ(draws(a, 200, 0, 1000), first);
  EXPECT_EQ(a.seed(), 42u);
}

// Recorded replays depend on these exact numbers; a change of generator must be deliberate.
TEST(Random, SequenceIsPinned) {
  Random r(1);
  EXPECT_EQ(draws(r, 12, 0, 5), (std::vector<int32_t>{3, 2, 2, 1, 3, 0, 0, 1, 4, 2, 4, 4}));
}

TEST(Random, ClockSeedIsTheCurrentInstant) {
  eng::FakeClock clock(1'610'668'800'123'456);
  Random fromClock = Random::fromClock(clock);
  Random direct(1'610'668'800'123'456u);
  EXPECT_EQ(fromClock.seed(), direct.seed());
  EXPECT_EQ(draws(fromClock, 50, 0, 5), draws(direct, 50, 0, 5));
  // One microsecond is enough to change the seed.
  clock.advanceMicros(1);
  EXPECT_NE(Random::fromClock(clock).seed(), direct.seed());
}

}  // namespace
