// starMatchStageStruct: one star record of the progress store, keyed by the stage's stageID.
#pragma once
#include <cstdint>

struct starMatchStageStruct {
  int32_t stageId = 0;
  int32_t starCount = 0;

  bool operator==(const starMatchStageStruct&) const = default;
};
