// Base64: table-driven encode and strict decode.
#include "platform/formats/Base64.h"

#include <array>

namespace eng::base64 {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// Inverts the alphabet for all 256 byte values at compile time, so a lookup needs no range check:
// 'A' gives 0, '/' gives 63, and '=' stays invalid.
constexpr std::array<int8_t, 256> makeReverse() {
  std::array<int8_t, 256> table{};
  table.fill(kInvalid);
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = makeReverse();

[[noreturn]] void fail(const std::string& why, size_t at) {
  throw DecodeError("base64: " + why + " at offset " + std::to_string(at));
}

uint32_t sextet(std::string_view text, size_t at) {
  // The unsigned cast keeps bytes above 127 from becoming negative indices.
  int8_t v = kReverse[static_cast<uint8_t>(text[at])];
  if (v == kInvalid) fail("byte outside the alphabet", at);
  return static_cast<uint32_t>(v);
}

}  // namespace

std::string encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become four 6-bit digits: "Man" is 0x4D616E, split into 19, 22, 5, 46, which
    // gives "TWFu".
    uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  // Missing bytes count as zero. One left-over byte yields two digits and "==", two yield three
  // digits and "=".
  uint32_t v = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
  out += kAlphabet[v >> 18];
  out += kAlphabet[(v >> 12) & 63];
  out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::vector<uint8_t> decode(std::string_view text) {
  if (text.size() % 4 != 0) fail("length not a multiple of four", text.size());
  size_t fill = 0;
  // The length check above guarantees that a non-empty text has a second-last character.
  if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    bool last = at + 4 == text.size();
    // Only the last group may be short; "=" anywhere else reaches sextet and throws, as in "A==="
    // at offset 1.
    size_t digits = last ? 4 - fill : 4;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 6 | (k < digits ? sextet(text, at + k) : 0);
    // Two digits carry 12 bits for one byte, so "TQ==" gives 0x4D and its low four bits are
    // dropped unchecked.
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (digits > 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (digits > 3) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace eng::base64
