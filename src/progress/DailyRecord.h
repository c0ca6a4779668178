// DailyRecord: the player's daily stages in the progress store, under keys of their own (the
// 80 stages' star records are never touched): each date's best result, and the streak of
// consecutive local days on which that day's stage was cleared.
//
// The streak keeps the last day it counted. A clear on the next day adds one, on the same day
// nothing, after a missed day it starts again at 1. A day before the last counted one (the
// clock set back, or a move to a zone further west) changes nothing, so neither can cost the
// player a streak or be used to replay days into one.
#pragma once
#include <optional>
#include <set>
#include <string>

#include "stage/DailyDate.h"

namespace eng {
class PrefStore;
}

class DailyRecord {
 public:
  static constexpr int kPlayableDays = 7;  // today and the six days before it
  static constexpr int kCoinsPerStar = 10;  // as a stage pays

  explicit DailyRecord(eng::PrefStore& store) : store_(store) {}

  struct Result {
    int stars = 0;   // 1 to 3
    int throws = 0;  // balls thrown for that result
  };
  // The stored best of a date; nothing when never cleared or when the record is damaged (one
  // error line per damaged record and run; the other records are unaffected).
  std::optional<Result> result(const DailyDate& date);

  // A clear of `played`'s stage on local day `today`. Keeps the better result (more stars,
  // then fewer throws), moves the streak when `played` is today, and returns the coins earned:
  // ten for each star above the date's best before. Balls left of 0 count as one star.
  int recordClear(const DailyDate& played, const DailyDate& today, int ballsLeft, int throws);

  // The streak as the home screen shows it on `today`: 0 once a whole day was missed.
  int streak(const DailyDate& today);
  int bestStreak();

  // Whether the daily entry opens this date's stage on `today`.
  static bool playable(const DailyDate& date, const DailyDate& today);

  static std::string resultKey(const DailyDate& date);

 private:
  struct Streak {
    int length = 0;
    int64_t lastDay = 0;  // day number of the last day counted
  };
  std::optional<Streak> readStreak();
  void complain(const std::string& key, const std::string& why);

  eng::PrefStore& store_;
  std::set<std::string> complained_;
};
