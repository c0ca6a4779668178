// StageMaker: the in-game entry that starts a stage (sets the stage number, reports the
// attempt, resets the escalating sounds and has the builder lay the board out), and the stage
// editor's commands: its save and load numbers and the buttons of the edit screen.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

class StageLoader;
class StageSaver;

class StageMaker : public eng::Component {
 public:
  // Editor panels, set in the scene.
  eng::GameObject* save = nullptr;
  eng::GameObject* load = nullptr;

  int32_t saveStageNum = 0;             // number of the next save; Complete advances it
  int32_t loadStageNum = 0;             // catalogue index the next start, load or modify builds
  StageSaver* stageSaver = nullptr;     // on the same object
  StageLoader* stageLoader = nullptr;   // the builder on the same object

  void Awake() override;
  void LoadStage();

  // Edit screen buttons.
  void SaveStage();
  void TestStage();
  void TestingEdit();
  void Complete();
  void Del();
  void MoidfiyStage();
  void NextStage();
  void PreStage();

 private:
  bool hasSaver() const;
};
