// StageChecks: what a stage document must hold before it can ship. The record's own rules
// (typed lists match their pieces, ball count, kinds and colours in range, one key per cage and
// one cage per key), at least one bulb and one ball, every piece inside the walls and clear of
// the ball waiting in the slot, each cage over exactly one bulb, and no two pieces overlapping
// (a bulb inside a bar or another bulb cannot be reached; the one overlap allowed is a cage over
// its bulb), every piece with a positive scale and a sane turn. Geometry is read from the stage
// as the real builder lays it out.
#pragma once
#include <string>
#include <vector>

namespace stagetool {

// Empty when the document passes; otherwise one line per fault.
std::vector<std::string> checkStage(const std::string& document);

// Things that read but may not mean what the designer thinks: a key given twice in one object
// (the reader keeps the last). One line each; empty for a document that is not JSON.
std::vector<std::string> stageWarnings(const std::string& document);

}  // namespace stagetool
