// Retention: which day of the player's life with the game this run is (0 on the day of the
// first start). Day zero is stamped once, at local midnight of the first start, and the day is
// counted once per run, so a run that goes on past midnight keeps its day.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

namespace eng {
class Clock;
class PrefStore;
}  // namespace eng

class Retention : public eng::Component {
 public:
  // Set in the scene, before creation.
  eng::PrefStore* prefStore = nullptr;
  eng::Clock* clock = nullptr;

  int day = -1;

  // Creation step: StampDayZero, then UpdateDay.
  void Awake() override;

  // `day`, computed first when the creation step has not done it (or failed).
  int Day();
  // Writes day zero under "retentionStamp" unless the key exists.
  void StampDayZero();
  // The current local date-time moved to `hour`:00 of today; seconds and fractions remain.
  // Local microseconds since 1970-01-01 (see eng::Clock).
  int64_t GetToday(int hour) const;
  // Whole days from day zero to now, truncated toward zero. A stamp that is no date (or no
  // string) is replaced by today's, as a first start would, with one error line.
  void UpdateDay();

 private:
  void requireRefs() const;
};
