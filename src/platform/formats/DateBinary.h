// DateBinary: the 64-bit date value kept under "retentionStamp".
//
// Bits 0..61: 100-nanosecond ticks since 0001-01-01 00:00:00. Bits 62..63: the kind of the
// reading: 00 unspecified, 01 UTC, 10 local. For a local reading the ticks are the UTC instant
// (the writer converts with the zone in force then), so the value of any recent date has bit 63
// set and its decimal text is negative.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng::datebin {

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int64_t kTicksPerMicro = 10;
inline constexpr int64_t kEpochTicks = 621'355'968'000'000'000;      // 1970-01-01 in ticks
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

enum class Kind { Unspecified = 0, Utc = 1, Local = 2 };

struct Reading {
  Kind kind = Kind::Unspecified;
  // Microseconds since 1970-01-01: the UTC instant for Kind::Local and Kind::Utc, the wall
  // reading itself for Kind::Unspecified.
  int64_t micros = 0;
};

// The value of a local reading whose UTC instant is `utcMicros` (years 1 to 9999, else throws).
int64_t encodeLocal(int64_t utcMicros);
Reading decode(int64_t value);

// Decimal text, and its strict parse (the whole text, optional minus, digits only).
std::string toText(int64_t value);
// Throws FormatError when the text is not a decimal 64-bit integer or names no date.
Reading parse(std::string_view text);

}  // namespace eng::datebin
