// ContactSheet: stages drawn on the board headless, by the game's own software renderer. One
// stage to one picture, or many stages into one overview for designers: a grid of thumbnails
// cropped to the walls, each numbered with its catalogue position and, when a first throw is
// known, showing that throw's whole guide line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace stagetool {

struct SheetEntry {
  std::string label;                // drawn in the thumbnail's corner
  std::string document;
  std::optional<eng::Vec2> firstAim;  // guide line to draw
};

// Writes one stage as the player sees the board, `width` pixels wide. False when writing fails.
bool renderStagePng(const SheetEntry& entry, int width, const std::string& png);
// Writes the overview: `columns` thumbnails a row, each `thumbWidth` pixels wide.
bool renderSheetPng(const std::vector<SheetEntry>& entries, int columns, int thumbWidth, const std::string& png);

}  // namespace stagetool
