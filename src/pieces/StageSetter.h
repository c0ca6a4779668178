// StageSetter: the stage judge. Lines up the stage's balls (plus three colourless ones on most
// stages), and after every flight declares a clear when all bulbs are lit, or a fail when no
// ball is left. Its object is the stage root: every placed piece is a child of it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ColorType.h"
#include "platform/engine/Component.h"

class UserData;
class StageList;
class BallSpawner;
class Lights;
class ClearUI;
class FailUI;
class SharedStage;

class StageSetter : public eng::Component {
 public:
  // Set in the scene.
  UserData* userData = nullptr;
  StageList* stageList = nullptr;
  BallSpawner* ballSpawner = nullptr;
  ClearUI* clearUI = nullptr;
  FailUI* failUI = nullptr;
  SharedStage* shared = nullptr;  // a clear of it is kept there, without coins
  eng::GameObject* tutorialText_Bounce = nullptr;
  eng::GameObject* tutorialText_ChangeColor = nullptr;
  eng::GameObject* tutorialText_Unlock = nullptr;
  eng::GameObject* tutorialText_Laser = nullptr;

  // Filled by the builder.
  int32_t stageID = 0;
  std::vector<ColorType> ballTypeList;
  std::vector<Lights*> lightList;
  // The daily stage is in play: its clear goes to onDailyClear (balls left in, star gain out)
  // instead of the star records.
  bool daily = false;
  std::function<int(int)> onDailyClear;

  void StartStage();
  static bool isPlusBallStage(int i);
  void CheckStageClear(int remainBallCount);
  void ClearThisStage(int remainBallCount);
};
