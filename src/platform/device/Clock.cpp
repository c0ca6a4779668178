// Clock: system clock through clock_gettime/localtime_r, and the scriptable fake.
#include "platform/device/Clock.h"

#include <algorithm>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

// Floor division, so instants before 1970 land in the right second.
int64_t floorSeconds(int64_t micros) {
  int64_t s = micros / kMicrosPerSecond;
  return (micros % kMicrosPerSecond < 0) ? s - 1 : s;
}

}  // namespace

int64_t Clock::utcToLocal(int64_t utcMicros) const {
  return utcMicros + int64_t{utcOffsetSeconds(utcMicros)} * kMicrosPerSecond;
}

// Offsets never exceed a day, so the offsets a day before and a day after the reading are the
// only two that can apply (real zones never change twice within two days). Try both: one fits
// normally, two fit in a fall-back overlap (take the earlier instant), none in a spring-forward
// gap (read the clock with the offset before the change, so 02:30 in a skipped hour is 03:30).
int64_t Clock::localToUtc(int64_t localMicros) const {
  constexpr int64_t kDay = 86'400 * kMicrosPerSecond;
  int64_t before = localMicros - int64_t{utcOffsetSeconds(localMicros - kDay)} * kMicrosPerSecond;
  int64_t after = localMicros - int64_t{utcOffsetSeconds(localMicros + kDay)} * kMicrosPerSecond;
  bool beforeFits = utcToLocal(before) == localMicros;
  bool afterFits = utcToLocal(after) == localMicros;
  if (beforeFits && afterFits) return std::min(before, after);
  if (afterFits) return after;
  return before;
}

int64_t SystemClock::nowUtcMicros() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t{ts.tv_sec} * kMicrosPerSecond + ts.tv_nsec / 1000;
}

int32_t SystemClock::utcOffsetSeconds(int64_t utcMicros) const {
  tzset();  // picks up a zone change made while the game runs
  std::time_t t = static_cast<std::time_t>(floorSeconds(utcMicros));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<int32_t>(tm.tm_gmtoff);
}

FakeClock::FakeClock(int64_t nowUtcMicros, int32_t offsetSeconds)
    : now_(nowUtcMicros), baseOffset_(offsetSeconds) {}

int32_t FakeClock::utcOffsetSeconds(int64_t utcMicros) const {
  auto after = std::upper_bound(changes_.begin(), changes_.end(), utcMicros,
                                [](int64_t t, const auto& change) { return t < change.first; });
  return after == changes_.begin() ? baseOffset_ : std::prev(after)->second;
}

void FakeClock::setOffsetSeconds(int32_t offsetSeconds) {
  baseOffset_ = offsetSeconds;
  changes_.clear();
}

void FakeClock::addOffsetChange(int64_t fromUtcMicros, int32_t offsetSeconds) {
  auto at = std::upper_bound(changes_.begin(), changes_.end(), fromUtcMicros,
                             [](int64_t t, const auto& change) { return t < change.first; });
  changes_.insert(at, {fromUtcMicros, offsetSeconds});
}

}  // namespace eng
