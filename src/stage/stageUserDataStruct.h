// stageUserDataStruct: one catalogue entry, a shipped stage document and the player's best grade.
#pragma once
#include <cstdint>
#include <string>

struct stageUserDataStruct {
  std::string stageInfo;    // the stage document (JSON text)
  int32_t starCount = -1;   // best grade from the star records, -1 while the stage has none
};
