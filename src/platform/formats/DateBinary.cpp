// DateBinary: packing and unpacking the kind bits and ticks of a stored date.
#include "platform/formats/DateBinary.h"

#include <charconv>

namespace eng::datebin {
namespace {

constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

// Rounds toward minus infinity, where C++ division truncates toward zero: -5 by 10 gives -1, not
// 0. Instants before 1970 thus round the same way as later ones.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t encodeLocal(int64_t utcMicros) {
  int64_t ticks = utcMicros * kTicksPerMicro + kEpochTicks;
  if (ticks < 0 || ticks > kMaxTicks) throw FormatError("instant outside the years 1 to 9999");
  // kMaxTicks is below 2^62, so the ticks never reach the two kind bits.
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalBit);
}

Reading decode(int64_t value) {
  auto bits = static_cast<uint64_t>(value);
  Reading out;
  out.kind = static_cast<Kind>(bits >> 62);
  if (bits >> 62 == 3) throw FormatError("date value " + toText(value) + " has an unknown kind");
  auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // The 62-bit field can hold more than kMaxTicks, so masking alone does not prove a valid date.
  if (ticks > kMaxTicks) throw FormatError("date value " + toText(value) + " lies past the year 9999");
  out.micros = floorDiv(ticks - kEpochTicks, kTicksPerMicro);
  return out;
}

std::string toText(int64_t value) { return std::to_string(value); }

Reading parse(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so ptr reveals trailing text, while ec
  // covers overflow and a missing number.
  if (text.empty() || ec != std::errc{} || ptr != end) {
    throw FormatError("\"" + std::string(text) + "\" is not a decimal 64-bit integer");
  }
  return decode(value);
}

}  // namespace eng::datebin
