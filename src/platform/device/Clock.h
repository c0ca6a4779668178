// Clock: wall-clock time and the local time zone, behind an interface so day counting and the
// once-a-day report can be tested across midnights, clock changes and time-zone moves.
//
// Instants are microseconds since 1970-01-01 00:00:00 UTC. A local time is the same count shifted
// by the zone's offset at that instant ("local micros"): local = utc + offset * 1e6.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t nowUtcMicros() const = 0;
  // Local time minus UTC, in seconds, in force at the given instant (east of Greenwich positive).
  virtual int32_t utcOffsetSeconds(int64_t utcMicros) const = 0;

  int64_t nowLocalMicros() const { return utcToLocal(nowUtcMicros()); }
  int64_t utcToLocal(int64_t utcMicros) const;
  // The instant whose local time is `localMicros`. A reading that occurs twice (clocks fall back)
  // gives the earlier instant; one that never occurs (clocks jump forward) is read with the
  // offset in force before the jump.
  int64_t localToUtc(int64_t localMicros) const;
};

// The operating system's clock and time zone (TZ or the system zone, re-read on every call).
class SystemClock final : public Clock {
 public:
  int64_t nowUtcMicros() const override;
  int32_t utcOffsetSeconds(int64_t utcMicros) const override;
};

// A clock that moves only when told to. The zone is a fixed offset, or a list of changes
// ("from this instant on the offset is ...") for daylight-saving tests.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t nowUtcMicros = 0, int32_t offsetSeconds = 0);

  int64_t nowUtcMicros() const override { return now_; }
  int32_t utcOffsetSeconds(int64_t utcMicros) const override;

  void setNowUtcMicros(int64_t utcMicros) { now_ = utcMicros; }
  void advanceMicros(int64_t micros) { now_ += micros; }
  void advanceSeconds(int64_t seconds) { now_ += seconds * 1'000'000; }
  // Moves the device to a zone with this fixed offset (forgets any changes added before).
  void setOffsetSeconds(int32_t offsetSeconds);
  // From `fromUtcMicros` on, the offset is `offsetSeconds`. Changes may be added in any order.
  void addOffsetChange(int64_t fromUtcMicros, int32_t offsetSeconds);

 private:
  int64_t now_;
  int32_t baseOffset_;
  std::vector<std::pair<int64_t, int32_t>> changes_;  // sorted by instant
};

}  // namespace eng
