// LaunchRequest: what to open once the logo is gone, filled by the desktop's flags or by the
// page's link (the one reader of its fragment). Both fields are outside input, kept as text
// here and checked by whoever opens them.
#pragma once
#include <string>
#include <string_view>

struct LaunchRequest {
  std::string stageCode;  // --stage-code CODE, #stage=CODE: played from home
  std::string daily;      // #daily=YYYY-MM-DD (cut short here, checked by the daily entry): the daily stage's

  static constexpr size_t kMaxDailyChars = 32;

  bool empty() const { return stageCode.empty() && daily.empty(); }

  // "#stage=CODE", "#daily=2027-01-02", or both joined by "&"; the leading "#" is optional.
  // Unknown or malformed parts are left out; a value is cut at a bound far above any real one,
  // so a huge fragment costs nothing and still reads as a code too long to play.
  static LaunchRequest FromFragment(std::string_view fragment);
};
