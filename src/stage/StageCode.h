// StageCode: a stage as short text that survives chat apps and links.
//
// The text is base64url without fill of: one version byte, the stage as a bit stream, and a
// CRC-24 of everything before it. Every field the document holds is kept bit for bit: a number
// on its field's grid (where the editor snaps) costs a few bits, any other float its 32 bits, so
// a decoded stage plays exactly as the document it came from. Every version keeps the checksum
// at the end, so damage is told apart from a code of a newer game.
//
// A code is outside input: it is refused before any work when longer than kMaxChars, and the
// lists it holds are bounded by the stage document's own limits, so a hostile code costs no more
// time or memory than the largest document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StageInfo.h"

namespace StageCode {

inline constexpr uint8_t kVersion = 1;
// The page a shared link opens; the code follows as "#stage=CODE".
inline constexpr std::string_view kPageAddress = "https://lumenshot.org/play/";

// Every list at its StageFile limit and every value at its costliest encoding fits.
extern const size_t kMaxChars;

enum class Fault {
  none,
  notACode,   // empty, or a character outside the code's alphabet
  tooLong,    // over kMaxChars
  damaged,    // the checksum does not match: a character changed, lost or added
  newer,      // intact, from a newer version of the game
  notAStage,  // intact, but what it holds is not a stage this game can play
};

struct Decoded {
  Fault fault = Fault::none;
  std::string detail;  // for logs: what exactly was refused
  StageInfo stage;     // only when fault is none
  explicit operator bool() const { return fault == Fault::none; }
};

// The player's line for a fault (empty for none).
std::string_view Message(Fault fault);

// Throws std::invalid_argument for a stage beyond the document limits or with a non-finite float.
std::string Encode(const StageInfo& stage);

// A code of any version around any bytes, sealed with the checksum every version ends with.
std::string Seal(uint8_t version, const std::vector<uint8_t>& body);

// Surrounding spaces and line breaks are ignored (a pasted line); anything else is the code.
Decoded Decode(std::string_view code);

// The record rules a played stage needs: known kinds and colours, one typed entry per piece,
// a ball and a bulb, keys and cages paired one to one, finite sane numbers. Empty when it passes.
std::string PlayableFault(const StageInfo& stage);

// A short stable name for the stage a code holds (hex of a 64-bit digest of its exact contents),
// the same for every code of the same stage; keys the results of shared stages.
std::string Digest(const StageInfo& stage);

// The code from a pasted text: the whole text, or what follows "#stage=" in a link.
std::string_view FromPaste(std::string_view text);

}  // namespace StageCode
