// Retention: the day counter over the preference store and the device clock.
#include "progress/Retention.h"

#include <stdexcept>
#include <string>

#include "platform/device/Clock.h"
#include "platform/device/PrefFile.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "platform/formats/DateBinary.h"

namespace {

constexpr const char* kStampKey = "retentionStamp";
constexpr int64_t kMicrosPerMinute = 60'000'000;
constexpr int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr int64_t kMicrosPerDay = 24 * kMicrosPerHour;
// A day zero further from now than this was never stamped by a run (year 1, year 9999).
constexpr int64_t kEarliestStampBackMicros = 100 * 366 * kMicrosPerDay;
constexpr int64_t kLatestStampAheadMicros = 400 * kMicrosPerDay;

int64_t floorMod(int64_t a, int64_t b) {
  int64_t r = a % b;
  return r < 0 ? r + b : r;
}

}  // namespace

void Retention::Awake() {
  StampDayZero();
  UpdateDay();
}

int Retention::Day() {
  if (day >= 0) return day;
  UpdateDay();
  return day;
}

void Retention::StampDayZero() {
  requireRefs();
  if (prefStore->hasKey(kStampKey)) return;
  int64_t utc = clock->localToUtc(GetToday(0));
  prefStore->setString(kStampKey, eng::datebin::toText(eng::datebin::encodeLocal(utc)));
}

int64_t Retention::GetToday(int hour) const {
  requireRefs();
  int64_t now = clock->nowLocalMicros();
  int64_t hourOfNow = floorMod(now, kMicrosPerDay) / kMicrosPerHour;
  int64_t minuteOfNow = floorMod(now, kMicrosPerHour) / kMicrosPerMinute;
  return now + (hour - hourOfNow) * kMicrosPerHour - minuteOfNow * kMicrosPerMinute;
}

void Retention::UpdateDay() {
  requireRefs();
  eng::datebin::Reading zero;
  try {
    zero = eng::datebin::parse(prefStore->getString(kStampKey));
    // A century back or beyond a clock set a year back: a stamp no run wrote.
    const int64_t now = clock->nowUtcMicros();
    if (zero.micros < now - kEarliestStampBackMicros || zero.micros > now + kLatestStampAheadMicros)
      throw eng::datebin::FormatError("a date outside any this game can have stamped");
  } catch (const eng::datebin::FormatError& e) {
    // Left as it is, every event of every later run would fail on it: start counting afresh.
    std::string text = prefStore->getString(kStampKey);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    eng::log::error("retention: the stored day zero \"", eng::prefs::escape(text), "\" is no date (", e.what(),
                    "); stamping today as day zero");
    prefStore->deleteKey(kStampKey);
    StampDayZero();
    zero = eng::datebin::parse(prefStore->getString(kStampKey));
  }
  // A local stamp holds its UTC instant and reads back in today's zone; other kinds are wall
  // readings already.
  int64_t zeroLocal = zero.kind == eng::datebin::Kind::Local ? clock->utcToLocal(zero.micros) : zero.micros;
  int64_t elapsed = clock->nowLocalMicros() - zeroLocal;
  day = static_cast<int>(elapsed / kMicrosPerDay);  // truncates toward zero, as the count wants
}

void Retention::requireRefs() const {
  if (!prefStore || !clock) throw std::logic_error("Retention: prefStore and clock must be set in the scene");
}
