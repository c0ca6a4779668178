// StageStarReceiver: what the catalogue hands the player's grades to. The stage select panel
// derives from it; the scene sets it as StageList::stageSellect.
#pragma once
#include <cstdint>
#include <vector>

class StageStarReceiver {
 public:
  virtual ~StageStarReceiver() = default;

  // One entry per catalogue index (the grade, -1 when not cleared); sized by the scene to at
  // least the number of stages.
  std::vector<int32_t> stageStarCountList;

  // After the first matching: gather the buttons, then fill them.
  virtual void SetData() = 0;
  // After every later matching: refill the buttons.
  virtual void SetStageStarInfo() = 0;
};
