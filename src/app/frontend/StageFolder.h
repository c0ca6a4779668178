// StageFolder: the stage documents of a folder given with --stages, for the game and the
// editor alike: every *.json in name order, with the numbers in names compared as numbers
// (stage2.json before stage10.json, as the editor names its saves), which is the catalogue order.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace frontend {

// A catalogue is tens of documents of a few KiB; far beyond that a folder is not a catalogue
// and would hold the start for long. Only plain files (or links to them) are read, so a FIFO
// among the documents is skipped without a wait.
constexpr size_t kMaxFolderEntries = 10'000;
constexpr size_t kMaxFolderStages = 1000;
constexpr size_t kMaxFolderBytes = size_t{8} << 20;

// The texts of the documents that read as stages. One that cannot be read (empty, not JSON,
// beyond the stage bounds, unreadable file) is left out with one error line naming it, so the
// catalogue holds the rest, in order. False with a reason in `error` when the folder cannot be
// listed, lists more than kMaxFolderEntries documents, or holds no readable document at all.
// Documents past kMaxFolderStages or kMaxFolderBytes in all are left out with one error line.
bool loadStageFolder(const std::string& dir, std::vector<std::string>& out, std::string& error);

// True when name a sorts before name b in the order above.
bool stageNameBefore(const std::string& a, const std::string& b);

}  // namespace frontend
