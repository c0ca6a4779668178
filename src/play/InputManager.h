// InputManager: turns the finger into aiming and throwing. While a finger is held the guide
// line is traced towards it every frame; lifting the finger throws along the last trace.
// Aiming is live exactly while this component is enabled on an active object: the magazine
// switches it off for each flight, and a finger still down when it comes back must be lifted.
#pragma once
#include "platform/engine/Component.h"
#include "platform/input/FingerInput.h"

class GuideLineDrawer;
class BallSpawner;

class InputManager : public eng::Component {
 public:
  // Set in the scene.
  GuideLineDrawer* guideLine = nullptr;
  BallSpawner* ballSpawner = nullptr;
  eng::GameObject* tutorialFinger = nullptr;

  // From a finger down until the component is disabled.
  bool isContinuiosTouch = false;

  void OnEnable() override;
  void OnDisable() override;

  void OnFingerDown(const eng::Finger& finger);
  void OnFingerSet(const eng::Finger& finger);
  void OnFingerUp(const eng::Finger& finger);

  // Kept for the in-game flow, which calls it before a skip; there is no joystick to remove.
  void DespawnJoystick() {}

 private:
  eng::FingerSubscription fingerSubscription_;
};
