/*
 * Stores each date's best daily result as text, and a streak as its length with the last day
 * counted. recordClear does the writing: it reads the old result first, because the coins paid are
 * the difference, and touches the streak only when the stage played is today's. Values are checked
 * on reading and a damaged one counts as absent, so a later clear can replace it. Whether a streak
 * has lapsed is worked out on each query.
 */
#include "progress/DailyRecord.h"

#include <algorithm>
#include <charconv>

#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kStreak = "dailyStreak";
constexpr const char* kStreakDay = "dailyStreakDay";
constexpr const char* kBestStreak = "dailyBestStreak";

// "stars,throws", both small whole numbers.
std::optional<DailyRecord::Result> parseResult(const std::string& text) {
  DailyRecord::Result r;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, r.stars);
  // from_chars stops at the first character it cannot use, so both stops are checked: "2,5"
  // passes, "2,5x" and "2" do not.
  if (ec != std::errc{} || p == end || *p != ',') return std::nullopt;
  auto [q, ec2] = std::from_chars(p + 1, end, r.throws);
  if (ec2 != std::errc{} || q != end) return std::nullopt;
  if (r.stars < 1 || r.stars > 3 || r.throws < 1 || r.throws > 64) return std::nullopt;
  return r;
}

}  // namespace

std::string DailyRecord::resultKey(const DailyDate& date) { return "daily." + date.text(); }

void DailyRecord::complain(const std::string& key, const std::string& why) {
  if (!complained_.insert(key).second) return;
  eng::log::error("daily record '", key, "' is damaged (", why, "); it is skipped");
}

std::optional<DailyRecord::Result> DailyRecord::result(const DailyDate& date) {
  const std::string key = resultKey(date);
  if (!store_.hasKey(key)) return std::nullopt;
  const std::string text = store_.getString(key, "\x01");
  auto r = parseResult(text);
  if (!r) complain(key, "\"" + text.substr(0, 40) + "\" is not stars,throws");
  return r;
}

std::optional<DailyRecord::Streak> DailyRecord::readStreak() {
  if (!store_.hasKey(kStreak) && !store_.hasKey(kStreakDay)) return std::nullopt;
  // A key missing from the pair reads as -1, so half a streak fails the range check below.
  Streak s{store_.getInt(kStreak, -1), store_.getInt(kStreakDay, -1)};
  // Day numbers from 1970 to 9999 and a streak no longer than the days since then.
  if (s.length < 1 || s.lastDay < 0 || s.lastDay > 2932896 || s.length > s.lastDay + 1) {
    complain(kStreak, "length " + std::to_string(s.length) + " up to day " + std::to_string(s.lastDay));
    return std::nullopt;
  }
  return s;
}

int DailyRecord::recordClear(const DailyDate& played, const DailyDate& today, int ballsLeft, int throws) {
  // Five balls left give 3 stars, two give 2. Improving from 1 star to 3 gains 2, which pays 20
  // coins.
  const int stars = ballsLeft >= 3 ? 3 : ballsLeft < 1 ? 1 : ballsLeft;
  const std::optional<Result> before = result(played);
  const int gain = before ? std::max(0, stars - before->stars) : stars;
  if (!before || stars > before->stars || (stars == before->stars && throws < before->throws))
    store_.setString(resultKey(played), std::to_string(stars) + "," + std::to_string(throws));

  if (played == today) {
    const int64_t t = today.dayNumber();
    std::optional<Streak> s = readStreak();
    // With length 4 up to day 100, a clear on day 101 gives 5, on day 99 leaves 4, and on day 103
    // starts again at 1.
    Streak next{1, t};
    if (s && t <= s->lastDay) next = *s;  // the same day, or a clock set back: nothing moves
    else if (s && t == s->lastDay + 1) next = {s->length + 1, t};
    store_.setInt(kStreak, next.length);
    store_.setInt(kStreakDay, static_cast<int32_t>(next.lastDay));
    if (next.length > store_.getInt(kBestStreak, 0)) store_.setInt(kBestStreak, next.length);
  }
  return gain * kCoinsPerStar;
}

int DailyRecord::streak(const DailyDate& today) {
  std::optional<Streak> s = readStreak();
  if (!s) return 0;
  // A streak up to day 100 still shows on day 101 and reads 0 from day 102.
  return today.dayNumber() > s->lastDay + 1 ? 0 : s->length;
}

int DailyRecord::bestStreak() { return std::max(0, store_.getInt(kBestStreak, 0)); }

bool DailyRecord::playable(const DailyDate& date, const DailyDate& today) {
  const int64_t back = today.dayNumber() - date.dayNumber();
  return back >= 0 && back < kPlayableDays;
}
