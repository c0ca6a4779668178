// StageFile: a StageInfo to and from its JSON document.
// Reading overwrites: a key present replaces the field of the same name, an absent key leaves the
// field as it was, an unknown key is ignored. A nested record or list entry starts from its
// defaults and takes the keys it has, by the same rules. Numbers may take any JSON form;
// integers must be integral and fit 32 bits, floats must fit a float. Enumerations are their
// integer values and any int32 is kept as is.
// Writing pretty-prints every field in the record's order, lists as arrays ([] when empty).
//
// Bounds: far above any stage a designer makes (the largest shipped one is 6.5 KB with 9 balls,
// 14 pieces and 1 hint) and below what the board and the magazine can still handle at frame
// rate, so a runaway or hostile document is refused before it costs time or memory.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/StageInfo.h"

namespace eng {
class JsonReader;
}

namespace StageFile {

inline constexpr size_t kMaxDocumentBytes = 256 * 1024;
inline constexpr size_t kMaxBalls = 64;    // ballTypeList
inline constexpr size_t kMaxPieces = 256;  // objStructList and each typed list
inline constexpr size_t kMaxHints = 64;    // hintDirList

// Throws eng::JsonError (naming the path of the bad value) when the text is not JSON, is not an
// object, is larger than the bounds above or has a longer list, or a value does not fit its
// field; info may then be partly overwritten.
void Read(std::string_view text, StageInfo& info);
// The same with the caller's parser buffers.
void Read(std::string_view text, StageInfo& info, eng::JsonReader& reader);

// Throws std::invalid_argument for a non-finite float, which no document can hold.
std::string Write(const StageInfo& info);

}  // namespace StageFile
