// ModeManager: the editor's mode selection screen. Edit mode shows the editor's stage root with
// its own balls and a 7-point guide line; play mode plays the catalogue from index 0 with the
// game's 3-point guide line.
#pragma once
#include "platform/engine/Component.h"

class StageMaker;
class GuideLineDrawer;
class BallSpawner;

class ModeManager : public eng::Component {
 public:
  static constexpr int kEditDrawPointCount = 7;
  static constexpr int kPlayDrawPointCount = 3;

  // Set in the scene.
  eng::GameObject* selectCanvas = nullptr;
  eng::GameObject* editCanvas = nullptr;
  eng::GameObject* playCanvas = nullptr;
  eng::GameObject* loadStageObj = nullptr;  // the play stage root
  eng::GameObject* saveStageObj = nullptr;  // the editor's stage root
  eng::GameObject* lighter = nullptr;
  StageMaker* stageMaker = nullptr;
  GuideLineDrawer* lineDrawer = nullptr;
  // The magazine reports each finished flight to the judge of the root on show (the editor's
  // root when shown, else the play root), so an edit-mode throw is judged against the arranged
  // pieces and a tested stage against its own.
  BallSpawner* ballSpawner = nullptr;
  eng::GameObject* inputObj = nullptr;  // touch aiming; switched on in either mode

  void Update() override { FollowShownRoot(); }

  void OnClickEdit();
  void OnClickPlay();
  void FollowShownRoot();
};
