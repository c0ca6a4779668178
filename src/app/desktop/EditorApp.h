// EditorApp: `lumenshot --editor`, the stage editor in a desktop window. The board (walls, the
// play root, the editor's root, the launcher, aiming) is drawn as in the game, on a wide window
// with the editor's ImGui panels at its sides; it opens on the mode selection screen. Saves go
// to <data folder>/Saves/stage<N>.json after the stage tool's checks. The desktop flags that
// make sense here work as in the game (--window, --data-dir, --stages, --input, --screenshot,
// --frames, --fast, --verbose); the editor adds its own (editorUsageText).
#pragma once
#include <string>
#include <vector>

namespace desktop {

// Runs the editor with the arguments that followed --editor; returns the exit code.
int runEditor(const std::vector<std::string>& args);
const char* editorUsageText();

}  // namespace desktop
