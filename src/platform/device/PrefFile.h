// PrefFile: the on-disk text form of the preference store, kept apart from the store so the
// format can be read, fuzzed and measured on its own.
//
// Format, version 1 (UTF-8 or any bytes; lines end with '\n'):
//
//   lumenshot-prefs 1
//   <type> TAB <key> TAB <value>          one line per entry, keys in byte order
//   end TAB <entry count> TAB <crc32>     the trailer, then end of file
//
//   type   i = 32-bit signed int in decimal, s = string, b = bool as 0 or 1
//   key, string value: escaped so that no tab, newline or other control byte appears raw:
//          \\ backslash, \t tab, \n newline, \r carriage return, \xHH any other byte below
//          0x20 and 0x7f (two lowercase hex digits). Every other byte is copied as is.
//   crc32  CRC-32 (IEEE 802.3, as zlib computes it) of every byte before the trailer line,
//          as eight lowercase hex digits.
//
// A file that breaks any of these rules (unknown version, bad line, duplicate key, missing or
// wrong trailer, bytes after it) is rejected whole: a half-trusted store is worse than a clean
// start, and the caller keeps the rejected file aside.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng::prefs {

using Value = std::variant<int32_t, std::string, bool>;
using Map = std::map<std::string, Value, std::less<>>;

inline constexpr std::string_view kHeader = "lumenshot-prefs 1";

uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

std::string escape(std::string_view raw);
void appendEscaped(std::string& out, std::string_view raw);
// Returns false on a malformed escape or a raw tab/newline/control byte.
bool unescape(std::string_view text, std::string& out);

std::string encode(const Map& entries);
// Fills `out` and returns true, or returns false with a short reason (out is then unspecified).
bool decode(std::string_view file, Map& out, std::string& why);

}  // namespace eng::prefs
