/*
 * Turns dates into day numbers and back, with 1970-01-01 as day 0, so date arithmetic becomes
 * integer addition. parse lets in only real dates; plusDays, weekday and fromLocalMicros all rest
 * on the pair dayNumber and fromDayNumber, which must stay exact inverses.
 */
#include "stage/DailyDate.h"

#include <cstdio>

namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Rounds down where C++ division rounds toward zero: one microsecond before 1970 gives day -1, not
// day 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<DailyDate> DailyDate::parse(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t n) {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) {
      // The -1 fails the lower bounds below, so a non-digit needs no check of its own.
      if (t[i] < '0' || t[i] > '9') return -1;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  DailyDate d{digits(0, 4), digits(5, 2), digits(8, 2)};
  // The month is checked before daysIn uses it as an array index.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysIn(d.year, d.month)) return std::nullopt;
  return d;
}

// Days from civil and back: eras of 400 years (146097 days) starting on 1 March, so the leap
// day falls at the end of a year.
int64_t DailyDate::dayNumber() const {
  // January and February count with the year before: 1970-01-01 has y 1969, era 4, yoe 369, doy
  // 306 and doe 135080, which comes to 0.
  const int64_t y = year - (month <= 2);
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDate DailyDate::fromDayNumber(int64_t z) {
  z += 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so mp 10 is January and belongs to the next calendar year.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

DailyDate DailyDate::fromLocalMicros(int64_t localMicros) {
  return fromDayNumber(floorDiv(localMicros, int64_t{86'400'000'000}));
}

int DailyDate::weekday() const {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((dayNumber() % 7) + 7 + 3) % 7);
}

std::string DailyDate::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return buf;
}
