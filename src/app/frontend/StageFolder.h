// StageFolder: the stage documents of a folder given with --stages, for the game and the
// editor alike: every *.json, in file-name order (the catalogue order).
#pragma once
#include <string>
#include <vector>

namespace frontend {

// The documents' texts, or false with a reason in `error` (unreadable folder, no documents,
// an unreadable file).
bool loadStageFolder(const std::string& dir, std::vector<std::string>& out, std::string& error);

}  // namespace frontend
