// InputManager: finger events to guide traces and throws.
#include "play/InputManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"

void InputManager::OnEnable() {
  auto* input = world().system<eng::FingerInput>();
  if (!input) {
    eng::log::warn("InputManager: no finger input system, aiming is off");
    return;
  }
  fingerSubscription_ = input->subscribe(*this, {
      [this](const eng::Finger& f) { OnFingerDown(f); },
      [this](const eng::Finger& f) { OnFingerSet(f); },
      [this](const eng::Finger& f) { OnFingerUp(f); },
  });
}

void InputManager::OnDisable() {
  fingerSubscription_.reset();
  isContinuiosTouch = false;
}

void InputManager::OnFingerDown(const eng::Finger& /*finger*/) {
  isContinuiosTouch = true;
  if (tutorialFinger && tutorialFinger->activeSelf()) tutorialFinger->SetActive(false);
}

void InputManager::OnFingerSet(const eng::Finger& finger) {
  if (!isContinuiosTouch || !guideLine) return;
  guideLine->DrawGuide(finger.worldPosition);
}

// Throws the path of the last held frame; the lifting position is not traced again.
void InputManager::OnFingerUp(const eng::Finger& /*finger*/) {
  if (!isContinuiosTouch || !guideLine || !ballSpawner) return;
  if (guideLine->hitPointList.size() < 2) return;
  ballSpawner->ThrowBall(guideLine->hitPointList);
}
