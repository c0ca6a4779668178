// PrefFile: the on-disk text form of the preference store, kept apart from the store so the
// format can be read, fuzzed and measured on its own.
//
// Format, version 2 (UTF-8 or any bytes; lines end with '\n'):
//
//   lumenshot-prefs 2
//   <type> TAB <key> TAB <value> TAB <line crc32>   one line per entry, keys in byte order
//   end TAB <entry count> TAB <crc32>               the trailer, then end of file
//
//   type   i = 32-bit signed int in decimal, s = string, b = bool as 0 or 1
//   key, string value: escaped so that no tab, newline or other control byte appears raw:
//          \\ backslash, \t tab, \n newline, \r carriage return, \xHH any other byte below
//          0x20 and 0x7f (two lowercase hex digits). Every other byte is copied as is.
//   line crc32  CRC-32 of the line's bytes before its last tab, so one entry can be trusted
//          on its own when the rest of the file is damaged.
//   crc32  CRC-32 (IEEE 802.3, as zlib computes it) of every byte before the trailer line;
//          every crc is eight lowercase hex digits.
//
// Version 1 is the same without the line crc; it is still read, never written.
//
// decode() takes a file only when every rule holds (unknown version, bad line, duplicate key,
// missing or wrong trailer, bytes after it reject it whole). salvage() is the last resort for a
// file that decode() rejected: it keeps each version 2 entry line whose own crc still matches.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::prefs {

using Value = std::variant<int32_t, std::string, bool>;
using Map = std::map<std::string, Value, std::less<>>;

inline constexpr std::string_view kHeader = "lumenshot-prefs 2";
inline constexpr std::string_view kHeaderV1 = "lumenshot-prefs 1";

uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

std::string escape(std::string_view raw);
void appendEscaped(std::string& out, std::string_view raw);
// Returns false on a malformed escape or a raw tab/newline/control byte.
bool unescape(std::string_view text, std::string& out);

std::string encode(const Map& entries);
// Fills `out` and returns true, or returns false with a short reason (out is then unspecified).
bool decode(std::string_view file, Map& out, std::string& why);

struct Salvage {
  size_t kept = 0;     // entries taken into the map
  size_t dropped = 0;  // lines that were neither header, trailer nor a sound entry
};
// Adds every entry line of `file` that passes its own check and whose key `out` does not hold
// yet (so a first file's entries win over a second one's). Works on any bytes.
Salvage salvage(std::string_view file, Map& out);

// Keys that only mean something together (coins and what they bought, star records and their
// count): a salvage takes such a group whole from one generation, never half from each.
struct KeyGroup {
  std::string name;                   // for the log
  std::vector<std::string> keys;      // exact keys
  std::vector<std::string> prefixes;  // and every key starting so
  // Sets the group's keys in `entries` right by each other; returns what it changed ("" when
  // nothing), for the log. May be empty.
  std::function<std::string(Map& entries)> mend;
  bool holds(std::string_view key) const;
};

// One damaged file as salvage sees it: the entries that passed their own check, and the key
// ranges in which lines were lost. Entry lines are written in key order, so a lost line's key
// lies between the sound keys either side of it; a cut end loses everything after the last.
struct Sieved {
  struct Gap {
    std::optional<std::string> after, before;  // none: from the start, to the end
  };
  Map entries;
  std::vector<Gap> gaps;
  size_t dropped = 0;
  // True when a key of the group may have been among the lost lines.
  bool mayHaveLost(const KeyGroup& group) const;
};
Sieved sieve(std::string_view file);

}  // namespace eng::prefs
