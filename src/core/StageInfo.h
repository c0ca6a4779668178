// StageInfo: one stage as stored in its document. Field order is the key order of the file.
// The typed lists are consumed in the order their kind appears in objStructList.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ColorType.h"
#include "core/boxStruct.h"
#include "core/keyStruct.h"
#include "core/objectStruct.h"
#include "platform/engine/Math.h"

class StageInfo {
 public:
  int32_t stageID = 0;  // keys the star records and the extra-ball rule, not the catalogue index
  eng::Vec3 spawnPos{};
  int32_t ballCount = 0;  // written for readers of the file; the game ignores it
  std::vector<ColorType> ballTypeList;  // throwing order
  std::vector<objectStruct> objStructList;
  std::vector<ColorType> starColorList;
  std::vector<boxStruct> boxStructList;
  std::vector<boxStruct> triangleStructList;
  std::vector<int32_t> prisonIndexList;
  std::vector<keyStruct> keyStructList;
  std::vector<eng::Vec3> hintDirList;  // not normalised

  bool operator==(const StageInfo&) const = default;
};
