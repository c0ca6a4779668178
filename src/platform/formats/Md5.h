// Md5: the MD5 digest of a byte string, through libmd (the same small library on the desktop and
// in the browser, where there is no libcrypto), for the publisher's custom user id. Not for
// anything that needs collision resistance.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::md5 {

using Digest = std::array<uint8_t, 16>;

Digest digest(std::string_view bytes);
// 32 lowercase hexadecimal digits, leading zeros kept.
std::string hex(std::string_view bytes);

}  // namespace eng::md5
