// DailyDate: calendar dates as the daily stage names them (YYYY-MM-DD, proleptic Gregorian),
// in whole integer arithmetic so every build counts days alike.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DailyDate {
  int year = 2000, month = 1, day = 1;
  bool operator==(const DailyDate&) const = default;

  // Strictly "YYYY-MM-DD" with a day the month has, years 1 to 9999; nullopt otherwise.
  static std::optional<DailyDate> parse(std::string_view text);
  static DailyDate fromDayNumber(int64_t days);  // days since 1970-01-01
  // The local date of a local-time reading (microseconds since 1970-01-01, see eng::Clock).
  static DailyDate fromLocalMicros(int64_t localMicros);

  int64_t dayNumber() const;
  int weekday() const;  // 0 Monday .. 6 Sunday
  DailyDate plusDays(int64_t n) const { return fromDayNumber(dayNumber() + n); }
  std::string text() const;
};
