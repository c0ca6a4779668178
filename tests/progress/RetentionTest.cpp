// Retention: the stored date value, day boundaries at the stamped local midnight, a run that
// spans midnight, time-zone moves and a clock set back, all on an injected clock.
#include "progress/Retention.h"

#include <gtest/gtest.h>

#include "platform/device/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/formats/DateBinary.h"
#include "progress/TestStore.h"

namespace {

using progresstest::civilMicros;
constexpr int64_t kHour = 3'600'000'000LL;

class RetentionTest : public ::testing::Test {
 protected:
  // One start of the game scene: a fresh component, created with its references set.
  Retention& start() {
    Retention* r = nullptr;
    world.Batch([&] {
      r = &world.CreateObject("Retention").AddComponent<Retention>();
      r->prefStore = store.get();
      r->clock = &clock;
    });
    return *r;
  }
  // Sets the device clock to a local reading in the current zone.
  void setLocal(int64_t localMicros) { clock.setNowUtcMicros(clock.localToUtc(localMicros)); }

  progresstest::TempStore store;
  eng::FakeClock clock;
  eng::World world;
};

TEST_F(RetentionTest, StampIsTheLocalMidnightAsATickValueWithTheLocalBit) {
  clock.setOffsetSeconds(0);
  setLocal(civilMicros(2021, 1, 1, 10, 0, 0));
  EXPECT_EQ(start().Day(), 0);
  // 2021-01-01 00:00 UTC is 637450560000000000 ticks; with bit 63 set the value is negative.
  EXPECT_EQ(store->getString("retentionStamp"), "-8585921476854775808");
}

TEST_F(RetentionTest, StampHoldsTheUtcInstantOfTheLocalMidnight) {
  clock.setOffsetSeconds(9 * 3600);
  setLocal(civilMicros(2021, 3, 10, 14, 23, 45));
  start();
  auto value = eng::datebin::parse(store->getString("retentionStamp"));
  EXPECT_EQ(value.kind, eng::datebin::Kind::Local);
  // local 00:00:45 at +9 is 15:00:45 UTC the day before
  EXPECT_EQ(value.micros, civilMicros(2021, 3, 9, 15, 0, 45));
  int64_t raw = 0;
  std::string text = store->getString("retentionStamp");
  ASSERT_EQ(text.size(), 20u);
  raw = std::stoll(text);
  EXPECT_EQ(static_cast<uint64_t>(raw) >> 62, 2u);  // bit 63 on, bit 62 off
}

TEST_F(RetentionTest, DaysChangeAtTheStampedMidnight) {
  setLocal(civilMicros(2021, 3, 10, 14, 23, 45));  // stamps 2021-03-10 00:00:45
  ASSERT_EQ(start().Day(), 0);
  struct Case {
    int64_t local;
    int day;
  };
  const Case cases[] = {
      {civilMicros(2021, 3, 10, 23, 59, 59), 0},
      {civilMicros(2021, 3, 11, 0, 0, 30), 0},   // before the stamp's 45 seconds
      {civilMicros(2021, 3, 11, 0, 0, 46), 1},
      {civilMicros(2021, 3, 12, 12, 0, 0), 2},
      {civilMicros(2022, 3, 10, 0, 0, 45), 365},
  };
  for (const auto& c : cases) {
    setLocal(c.local);
    store.reopen();
    EXPECT_EQ(start().Day(), c.day) << "local micros " << c.local;
  }
}

TEST_F(RetentionTest, StampIsWrittenOnceAndSurvivesARestart) {
  setLocal(civilMicros(2021, 3, 10, 8, 0, 0));
  start();
  std::string first = store->getString("retentionStamp");
  store.reopen();
  setLocal(civilMicros(2021, 3, 14, 9, 30, 0));
  EXPECT_EQ(start().Day(), 4);
  EXPECT_EQ(store->getString("retentionStamp"), first);
}

TEST_F(RetentionTest, ARunKeepsItsDayPastMidnight) {
  setLocal(civilMicros(2021, 3, 10, 12, 0, 0));
  start();
  setLocal(civilMicros(2021, 3, 13, 23, 59, 0));
  Retention& run = start();
  EXPECT_EQ(run.Day(), 3);
  clock.advanceSeconds(31 * 60);
  EXPECT_EQ(run.Day(), 3);
}

TEST_F(RetentionTest, AMoveEastShiftsTheBoundaryToTheNewLocalReading) {
  clock.setOffsetSeconds(0);
  setLocal(civilMicros(2021, 3, 10, 14, 23, 45));  // day zero 00:00:45 UTC
  start();
  clock.setOffsetSeconds(3600);                    // one hour east: day zero reads 01:00:45
  setLocal(civilMicros(2021, 3, 11, 1, 0, 40));
  EXPECT_EQ(start().Day(), 0);
  setLocal(civilMicros(2021, 3, 11, 1, 0, 50));
  EXPECT_EQ(start().Day(), 1);
}

TEST_F(RetentionTest, DaylightSavingKeepsTheBoundaryAtLocalMidnight) {
  // +1 in winter, +2 from 2021-03-28 01:00 UTC
  clock.setOffsetSeconds(3600);
  clock.addOffsetChange(civilMicros(2021, 3, 28, 1, 0, 0), 7200);
  setLocal(civilMicros(2021, 3, 27, 10, 0, 0));  // day zero 2021-03-27 00:00:00 local
  start();
  // Both readings are local, so the 23-hour day of the change still ends at local midnight.
  setLocal(civilMicros(2021, 3, 28, 23, 30, 0));
  EXPECT_EQ(start().Day(), 1);
  setLocal(civilMicros(2021, 3, 29, 0, 30, 0));
  EXPECT_EQ(start().Day(), 2);
}

TEST_F(RetentionTest, AClockSetBackBeforeDayZero) {
  setLocal(civilMicros(2021, 3, 10, 14, 0, 0));
  start();
  setLocal(civilMicros(2021, 3, 10, 0, 0, 45) - 20 * kHour);
  EXPECT_EQ(start().Day(), 0);  // less than a day before: truncated toward zero
  setLocal(civilMicros(2021, 3, 10, 0, 0, 45) - 30 * kHour);
  EXPECT_EQ(start().Day(), -1);
}

TEST_F(RetentionTest, GetTodayMovesOnlyHoursAndMinutes) {
  setLocal(civilMicros(2021, 3, 10, 14, 23, 45) + 123'456);
  Retention& r = start();
  EXPECT_EQ(r.GetToday(0), civilMicros(2021, 3, 10, 0, 0, 45) + 123'456);
  EXPECT_EQ(r.GetToday(9), civilMicros(2021, 3, 10, 9, 0, 45) + 123'456);
}

// A garbled stamp would fail every event of every later run: it is stamped afresh as on a first
// start, once, with one line naming what was there.
TEST_F(RetentionTest, AStampThatIsNoDateIsStampedAfreshWithOneLine) {
  setLocal(civilMicros(2024, 3, 9, 14, 23, 45));
  const std::string today = eng::datebin::toText(eng::datebin::encodeLocal(clock.localToUtc(civilMicros(2024, 3, 9, 0, 0, 45))));
  // The last two are dates no run stamped: local midnights of year 1 and of year 9999.
  const std::string year1 = eng::datebin::toText(eng::datebin::encodeLocal(civilMicros(1, 1, 1, 0, 0, 0)));
  const std::string year9999 = eng::datebin::toText(eng::datebin::encodeLocal(civilMicros(9999, 6, 1, 0, 0, 0)));
  const char* bad[] = {"", "yesterday", "-85859214768547758080", "12 ", "0x10", "-4611686018427387905",
                       year1.c_str(), year9999.c_str()};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    store->setString("retentionStamp", text);
    eng::log::CaptureSink sink;
    Retention& r = start();
    EXPECT_EQ(r.day, 0);
    EXPECT_EQ(r.Day(), 0);
    EXPECT_EQ(store->getString("retentionStamp"), today);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_TRUE(sink.contains("is no date")) << sink.lines()[0].text;
    EXPECT_TRUE(sink.contains(std::string("\"") + text + "\"")) << sink.lines()[0].text;
    eng::log::CaptureSink quiet;
    EXPECT_EQ(start().Day(), 0);  // the next start reads the new stamp
    EXPECT_TRUE(quiet.lines().empty());
  }
  store->setInt("retentionStamp", 7);  // another type under the key reads as no stamp text
  eng::log::CaptureSink sink;
  EXPECT_EQ(start().Day(), 0);
  EXPECT_EQ(store->getString("retentionStamp"), today);
}

}  // namespace
