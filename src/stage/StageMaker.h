// StageMaker: the in-game entry that starts a stage: sets the stage number, reports the
// attempt, resets the escalating sounds and has the builder lay the board out.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

class StageLoader;

class StageMaker : public eng::Component {
 public:
  int32_t loadStageNum = 0;             // catalogue index the next start builds
  StageLoader* stageLoader = nullptr;   // the builder on the same object

  void Awake() override;
  void LoadStage();
};
