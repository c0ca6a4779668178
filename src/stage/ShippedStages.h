// ShippedStages: the stage documents that ship with the game, embedded into the binary at build
// time from data/stages/ (cmake/StageData.cmake), in file-name order: the catalogue order.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "stage/stageUserDataStruct.h"

struct ShippedStage {
  std::string_view name;  // file name, for messages
  std::string_view text;  // the JSON document
};

std::span<const ShippedStage> ShippedStages();

// Catalogue entries for StageList::stageList, one per shipped document, not yet matched (-1).
std::vector<stageUserDataStruct> ShippedCatalogue();
