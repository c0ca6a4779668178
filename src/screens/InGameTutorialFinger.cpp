/*
 * Each showing first puts the finger back at x -0.8, since hiding kills the endless tween partway,
 * then slides it to 0.8 in 1.3 s per loop.
 */
#include "screens/InGameTutorialFinger.h"

#include "platform/engine/GameObject.h"
#include "screens/TutorialTween.h"

void InGameTutorialFinger::Awake() { thisTrans = &transform(); }

void InGameTutorialFinger::OnEnable() { TweenAnim(); }

void InGameTutorialFinger::OnDisable() {
  if (thisTween.isActive()) thisTween.kill(true);
}

void InGameTutorialFinger::TweenAnim() {
  thisTrans->setLocalScale({0.7f, 0.7f, 0.7f});
  thisTrans->setLocalPosition({-0.8f, -1.0f, 0.0f});
  thisTween = screens::tweensOf(*this).moveLocalX(*thisTrans, 0.8f, 1.3f).setEase(eng::Ease::Linear).setLoops(-1);
}
