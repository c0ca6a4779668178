// The daily results and the streak, kept across runs, counted in the player's local days
// however the clock and the zone move.
#include <gtest/gtest.h>

#include "platform/device/Clock.h"
#include "platform/engine/Log.h"
#include "progress/DailyRecord.h"
#include "progress/TestStore.h"

namespace {

using progresstest::civilMicros;
using progresstest::TempStore;

DailyDate localToday(const eng::Clock& clock) { return DailyDate::fromLocalMicros(clock.nowLocalMicros()); }

// One clear of the day's stage at the clock's local date, with three stars in two throws.
int clearToday(DailyRecord& record, const eng::Clock& clock) {
  return record.recordClear(localToday(clock), localToday(clock), 3, 2);
}

TEST(DailyRecord, StreakAcrossMidnightAMissedDayAndTheSameDayTwice) {
  TempStore store;
  DailyRecord record(*store);
  eng::FakeClock clock(civilMicros(2027, 1, 4, 23, 58), 0);
  EXPECT_EQ(record.streak(localToday(clock)), 0);
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 1);
  clock.advanceSeconds(4 * 60);  // past midnight: the next day
  EXPECT_EQ(record.streak(localToday(clock)), 1) << "yesterday's streak still stands until today ends";
  clearToday(record, clock);
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 2);
  clock.advanceSeconds(2 * 86400);  // a whole day missed
  EXPECT_EQ(record.streak(localToday(clock)), 0);
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 1);
  EXPECT_EQ(record.bestStreak(), 2);
}

TEST(DailyRecord, AClockSetBackNeitherBreaksNorBuildsTheStreak) {
  TempStore store;
  DailyRecord record(*store);
  eng::FakeClock clock(civilMicros(2027, 3, 10, 12), 0);
  clearToday(record, clock);
  clock.advanceSeconds(86400);
  clearToday(record, clock);  // 2 on the 11th
  clock.advanceSeconds(-5 * 86400);  // back to the 6th
  EXPECT_EQ(record.streak(localToday(clock)), 2);
  clearToday(record, clock);
  clock.advanceSeconds(86400);
  clearToday(record, clock);  // the 7th: still before the last counted day
  EXPECT_EQ(record.streak(localToday(clock)), 2);
  clock.setNowUtcMicros(civilMicros(2027, 3, 12, 9));
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 3);
}

TEST(DailyRecord, AZoneChangeCountsInTheNewLocalDays) {
  TempStore store;
  DailyRecord record(*store);
  // 23:00 in London on the 4th; a flight west to UTC-8 lands at 15:00 local on the 4th.
  eng::FakeClock clock(civilMicros(2027, 1, 4, 23), 0);
  clearToday(record, clock);
  clock.setOffsetSeconds(-8 * 3600);
  EXPECT_EQ(localToday(clock).text(), "2027-01-04");
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 1);
  // East instead: at UTC+9 it is already the 5th, which counts as the next day.
  clock.setOffsetSeconds(9 * 3600);
  EXPECT_EQ(localToday(clock).text(), "2027-01-05");
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 2);
  // And back west: the 4th again, nothing changes.
  clock.setOffsetSeconds(-8 * 3600);
  clearToday(record, clock);
  EXPECT_EQ(record.streak(localToday(clock)), 2);
}

TEST(DailyRecord, KeepsTheBestResultAndPaysOnlyForNewStars) {
  TempStore store;
  DailyRecord record(*store);
  const DailyDate day = *DailyDate::parse("2027-01-04");
  const DailyDate later = *DailyDate::parse("2027-01-07");
  struct Case {
    int ballsLeft, throws;
    int coins, stars, keptThrows;
  };
  const Case cases[] = {
      {1, 4, 10, 1, 4},  // first clear: one star
      {0, 5, 0, 1, 4},   // no ball left still counts one star, and the fewer throws stay
      {3, 2, 20, 3, 2},  // two stars more
      {5, 1, 0, 3, 1},   // more balls left than three is three stars; fewer throws kept
      {3, 3, 0, 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record.recordClear(day, later, c.ballsLeft, c.throws), c.coins) << c.ballsLeft << "," << c.throws;
    ASSERT_TRUE(record.result(day));
    EXPECT_EQ(record.result(day)->stars, c.stars);
    EXPECT_EQ(record.result(day)->throws, c.keptThrows);
  }
  EXPECT_EQ(record.streak(later), 0) << "a past day's clear does not count for the streak";
  store.reopen();
  DailyRecord again(*store);
  EXPECT_EQ(again.result(day)->throws, 1);
  EXPECT_FALSE(again.result(later));
}

TEST(DailyRecord, ADamagedRecordIsSkippedWithOneLineAndNothingElseIsLost) {
  TempStore store;
  DailyRecord record(*store);
  const DailyDate a = *DailyDate::parse("2027-01-04"), b = *DailyDate::parse("2027-01-05");
  record.recordClear(a, a, 3, 2);
  record.recordClear(b, b, 2, 3);
  store->setInt("cointest", 7);
  for (const char* bad : {"3;2", "9,2", "3,", "", "3,2x", "-1,2"}) {
    store->setString(DailyRecord::resultKey(a), bad);
    eng::log::CaptureSink log;
    DailyRecord fresh(*store);
    EXPECT_FALSE(fresh.result(a)) << bad;
    EXPECT_FALSE(fresh.result(a)) << bad;
    EXPECT_EQ(log.count("daily record"), 1u) << bad;
    ASSERT_TRUE(fresh.result(b));
    EXPECT_EQ(fresh.result(b)->stars, 2);
    EXPECT_EQ(fresh.streak(b), 2);
  }
  // A damaged result is replaced by the next clear of that date, which pays as a first one.
  EXPECT_EQ(record.recordClear(a, b, 3, 2), 30);
  EXPECT_EQ(record.result(a)->stars, 3);
  // A damaged streak reads as none and the next clear starts it again.
  store->setInt("dailyStreak", -4);
  eng::log::CaptureSink log;
  DailyRecord fresh(*store);
  EXPECT_EQ(fresh.streak(b), 0);
  EXPECT_EQ(log.count("daily record"), 1u);
  fresh.recordClear(b, b, 3, 2);
  EXPECT_EQ(fresh.streak(b), 1);
  EXPECT_EQ(store->getInt("cointest"), 7);
}

TEST(DailyRecord, TheLastSevenDaysArePlayable) {
  const DailyDate today = *DailyDate::parse("2027-03-01");
  struct Case {
    const char* date;
    bool playable;
  };
  const Case cases[] = {{"2027-03-01", true},  {"2027-02-28", true},  {"2027-02-23", true},
                        {"2027-02-22", false}, {"2027-03-02", false}, {"2026-03-01", false}};
  for (const Case& c : cases) EXPECT_EQ(DailyRecord::playable(*DailyDate::parse(c.date), today), c.playable) << c.date;
}

}  // namespace
