// StageFile: a StageInfo to and from its JSON document.
// Reading overwrites: a key present replaces the field of the same name, an absent key leaves the
// field as it was, an unknown key is ignored. A nested record or list entry starts from its
// defaults and takes the keys it has, by the same rules. Numbers may take any JSON form;
// integers must be integral and fit 32 bits, floats must fit a float. Enumerations are their
// integer values and any int32 is kept as is.
// Writing pretty-prints every field in the record's order, lists as arrays ([] when empty).
#pragma once
#include <string>
#include <string_view>

#include "core/StageInfo.h"

namespace eng {
class JsonReader;
}

namespace StageFile {

// Throws eng::JsonError (naming the path of the bad value) when the text is not JSON, is not an
// object, or a value does not fit its field; info may then be partly overwritten.
void Read(std::string_view text, StageInfo& info);
// The same with the caller's parser buffers.
void Read(std::string_view text, StageInfo& info, eng::JsonReader& reader);

// Throws std::invalid_argument for a non-finite float, which no document can hold.
std::string Write(const StageInfo& info);

}  // namespace StageFile
