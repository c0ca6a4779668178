// Clocks: the fake's time and zone changes, local/UTC conversion around daylight-saving
// changes, and the system clock's zone lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/device/Clock.h"

namespace {

using eng::FakeClock;
constexpr int64_t kSec = 1'000'000;
constexpr int64_t kHour = 3600 * kSec;
constexpr int64_t k2021Jan15 = 1610668800 * kSec;  // 2021-01-15 00:00:00 UTC
constexpr int64_t k2021Jul15 = 1626307200 * kSec;  // 2021-07-15 00:00:00 UTC

TEST(FakeClock, MovesOnlyWhenToldAndShiftsLocalTimeByTheZone) {
  FakeClock clock(k2021Jan15, 0);
  EXPECT_EQ(clock.nowUtcMicros(), k2021Jan15);
  EXPECT_EQ(clock.nowLocalMicros(), k2021Jan15);
  clock.advanceSeconds(90);
  clock.advanceMicros(5);
  EXPECT_EQ(clock.nowUtcMicros(), k2021Jan15 + 90 * kSec + 5);

  clock.setOffsetSeconds(9 * 3600);  // the device moves east
  EXPECT_EQ(clock.nowUtcMicros(), k2021Jan15 + 90 * kSec + 5);
  EXPECT_EQ(clock.nowLocalMicros(), k2021Jan15 + 9 * kHour + 90 * kSec + 5);
  clock.setNowUtcMicros(-kSec);  // before 1970 works as well
  EXPECT_EQ(clock.nowLocalMicros(), 9 * kHour - kSec);
}

TEST(FakeClock, OffsetChangesApplyFromTheirInstantOn) {
  FakeClock clock(0, 3600);
  const int64_t spring = k2021Jan15 + 60 * 24 * kHour, autumn = spring + 200 * 24 * kHour;
  clock.addOffsetChange(autumn, 3600);  // added out of order on purpose
  clock.addOffsetChange(spring, 7200);
  EXPECT_EQ(clock.utcOffsetSeconds(spring - 1), 3600);
  EXPECT_EQ(clock.utcOffsetSeconds(spring), 7200);
  EXPECT_EQ(clock.utcOffsetSeconds(autumn - 1), 7200);
  EXPECT_EQ(clock.utcOffsetSeconds(autumn), 3600);
  clock.setOffsetSeconds(-5 * 3600);
  EXPECT_EQ(clock.utcOffsetSeconds(spring), -5 * 3600);
}

// A zone at +1 h that springs to +2 h at `jump` and falls back to +1 h at `fall` (UTC instants).
TEST(Clock, LocalToUtcAroundDaylightSavingChanges) {
  const int64_t jump = k2021Jan15 + 60 * 24 * kHour + 1 * kHour;  // local 02:00 becomes 03:00
  const int64_t fall = jump + 200 * 24 * kHour;                   // local 03:00 becomes 02:00
  FakeClock clock(0, 3600);
  clock.addOffsetChange(jump, 7200);
  clock.addOffsetChange(fall, 3600);
  const int64_t jumpLocal = jump + kHour;  // the first skipped local reading (02:00)
  const int64_t fallLocal = fall + kHour;  // the first repeated local reading (02:00 again)
  struct Case { const char* name; int64_t local, utc; };
  const Case cases[] = {
      {"winter", k2021Jan15, k2021Jan15 - kHour},
      {"summer", jump + 10 * 24 * kHour + 2 * kHour, jump + 10 * 24 * kHour},
      {"just before the jump", jumpLocal - kSec, jump - kSec},
      {"in the skipped hour", jumpLocal + 30 * 60 * kSec, jump + 30 * 60 * kSec},  // shows as 03:30
      {"just after the jump", jumpLocal + kHour, jump},
      {"repeated hour, first pass", fallLocal + 30 * 60 * kSec, fall - 30 * 60 * kSec},
      {"after the repeated hour", fallLocal + kHour, fall + kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clock.localToUtc(c.local), c.utc);
  }
  // Outside the skipped hour a UTC instant survives the trip through local time...
  for (int64_t t : {k2021Jan15, jump - kSec, jump, jump + kHour, fall - kSec, fall + kHour})
    EXPECT_EQ(clock.localToUtc(clock.utcToLocal(t)), t);
  // ...except the second pass through the repeated hour, which reads like the first.
  EXPECT_EQ(clock.localToUtc(clock.utcToLocal(fall + 10 * 60 * kSec)), fall + 10 * 60 * kSec - kHour);
}

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
  }
  ~ScopedTz() {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(SystemClock, OffsetFollowsTheZoneAndItsDaylightSaving) {
  // POSIX zone rules, so the test needs no zone database on the machine.
  struct Case { const char* tz; int64_t at; int32_t offset; };
  const Case cases[] = {
      {"UTC0", k2021Jan15, 0},
      {"JST-9", k2021Jan15, 9 * 3600},
      {"IST-5:30", k2021Jul15, 5 * 3600 + 1800},
      {"EST5EDT,M3.2.0,M11.1.0", k2021Jan15, -5 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", k2021Jul15, -4 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", -1, -5 * 3600},  // a microsecond before 1970 is still 1969
      {"CET-1CEST,M3.5.0,M10.5.0/3", k2021Jul15, 2 * 3600},
  };
  eng::SystemClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    ScopedTz tz(c.tz);
    EXPECT_EQ(clock.utcOffsetSeconds(c.at), c.offset);
  }
}

TEST(SystemClock, ZoneChangeDuringTheRunIsSeen) {
  eng::SystemClock clock;
  ScopedTz tz("UTC0");
  EXPECT_EQ(clock.utcOffsetSeconds(k2021Jan15), 0);
  setenv("TZ", "JST-9", 1);
  EXPECT_EQ(clock.utcOffsetSeconds(k2021Jan15), 9 * 3600);
}

TEST(SystemClock, NowAgreesWithTheOperatingSystem) {
  eng::SystemClock clock;
  const int64_t before = int64_t{std::time(nullptr)};
  const int64_t now = clock.nowUtcMicros() / kSec;
  EXPECT_GE(now, before);
  EXPECT_LE(now, int64_t{std::time(nullptr)});
}

}  // namespace
