// StageFolder: the stage documents of a folder given with --stages, for the game and the
// editor alike: every *.json in name order, with the numbers in names compared as numbers
// (stage2.json before stage10.json, as the editor names its saves), which is the catalogue order.
#pragma once
#include <string>
#include <vector>

namespace frontend {

// The texts of the documents that read as stages. One that cannot be read (empty, not JSON,
// beyond the stage bounds, unreadable file) is left out with one error line naming it, so the
// catalogue holds the rest, in order. False with a reason in `error` when the folder cannot be
// listed or holds no readable document at all.
bool loadStageFolder(const std::string& dir, std::vector<std::string>& out, std::string& error);

// True when name a sorts before name b in the order above.
bool stageNameBefore(const std::string& a, const std::string& b);

}  // namespace frontend
