// JoystickContoller: the mark sits at the stick's centre and moves 1/250 of the swipe.
#include "play/JoystickContoller.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
constexpr float kSwipeToLocal = 250.0f;
}

void JoystickContoller::Awake() {
  if (transform().childCount() > 0) markTrans = &transform().GetChild(0);
}

void JoystickContoller::OnSpawn() {
  if (markTrans) markTrans->setLocalPosition({0, 0, 0});
}

void JoystickContoller::ControlMark(eng::Vec3 swipeDelta) {
  if (!markTrans) return;
  markTrans->setLocalPosition(
      {swipeDelta.x / kSwipeToLocal, swipeDelta.y / kSwipeToLocal, swipeDelta.z / kSwipeToLocal});
}
