// Dates as the daily stage names them: strict text, day numbers and weekdays in whole numbers.
#include <gtest/gtest.h>

#include "stage/DailyDate.h"

namespace {

// The form is fixed at four, two and two digits with hyphens, and the day must exist. 2000 divides
// by 400 and so has a February 29; 1900 divides only by 100 and has none. The entry with a plus
// sign would pass a reader that hands each field to a general number parser.
TEST(DailyDate, ReadsOnlyRealDatesInTheOneForm) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2027-01-02", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"0001-01-01", true},
      {"2027-02-29", false}, {"1900-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false},
      {"2027-00-10", false}, {"2027-01-00", false}, {"2027-1-02", false},  {"2027-01-02 ", false},
      {"2027/01/02", false}, {"+027-01-02", false}, {"0000-01-01", false}, {"", false},
      {"abcd-ef-gh", false},
  };
  for (const Case& c : cases) {
    auto d = DailyDate::parse(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (d) {
      EXPECT_EQ(d->text(), c.text);
    }
  }
}

TEST(DailyDate, DayNumbersAndWeekdaysMatchTheCalendar) {
  struct Case {
    const char* text;
    int64_t day;
    int weekday;  // 0 Monday
  };
  // The epoch was a Thursday, hence weekday 3. For 1600-01-01, (-135140 + 3) % 7 is -2 in C++, so
  // the remainder has to be wrapped up by 7 to give 5, a Saturday.
  const Case cases[] = {{"1970-01-01", 0, 3},      {"1969-12-31", -1, 2},     {"2000-03-01", 11017, 2},
                        {"2027-01-04", 20822, 0},  {"2027-01-10", 20828, 6},  {"2028-02-29", 21243, 1},
                        {"1600-01-01", -135140, 5}};
  for (const Case& c : cases) {
    DailyDate d = *DailyDate::parse(c.text);
    EXPECT_EQ(d.dayNumber(), c.day) << c.text;
    EXPECT_EQ(d.weekday(), c.weekday) << c.text;
    EXPECT_EQ(DailyDate::fromDayNumber(c.day), d) << c.text;
  }
}

// Four hundred years are one whole Gregorian leap cycle, so the range meets a century leap year,
// 2000, and three century years without one: 1900, 2100 and 2200.
TEST(DailyDate, EveryDayOfFourCenturiesRoundTrips) {
  const int64_t from = DailyDate::parse("1900-01-01")->dayNumber();
  const int64_t to = DailyDate::parse("2300-01-01")->dayNumber();
  DailyDate prev = DailyDate::fromDayNumber(from - 1);
  for (int64_t n = from; n < to; ++n) {
    DailyDate d = DailyDate::fromDayNumber(n);
    ASSERT_EQ(d.dayNumber(), n);
    ASSERT_EQ(DailyDate::parse(d.text()), d);
    ASSERT_EQ(d.weekday(), (prev.weekday() + 1) % 7);
    prev = d;
  }
}

TEST(DailyDate, LocalReadingsBeforeMidnightBelongToTheDayBefore) {
  constexpr int64_t kDay = 86'400'000'000;
  EXPECT_EQ(DailyDate::fromLocalMicros(0).text(), "1970-01-01");
  EXPECT_EQ(DailyDate::fromLocalMicros(kDay - 1).text(), "1970-01-01");
  // Dividing by the day length truncates -1 to day 0; only rounding down gives day -1.
  EXPECT_EQ(DailyDate::fromLocalMicros(-1).text(), "1969-12-31");
  EXPECT_EQ(DailyDate::fromLocalMicros(20822 * kDay + 1).text(), "2027-01-04");
}

}  // namespace
