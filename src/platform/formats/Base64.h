// Base64: the standard alphabet with "=" fill and no line breaks, as stored preference strings
// use it. The decoder is strict: it accepts exactly what encode can produce (plus non-canonical
// low bits in the last group) and throws on anything else, never reading past its input.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng::base64 {

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string encode(std::span<const uint8_t> bytes);
// Throws DecodeError on a length that is not a multiple of four, a byte outside the alphabet,
// or "=" anywhere but the last one or two places.
std::vector<uint8_t> decode(std::string_view text);

}  // namespace eng::base64
