// JoystickContoller: an on-screen mark that follows a swipe. Aiming does not use it; it stays
// for scenes that show a stick.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {
class Transform;
}

class JoystickContoller : public eng::Component {
 public:
  // The first child: the mark.
  eng::Transform* markTrans = nullptr;

  void Awake() override;
  void OnSpawn();
  void ControlMark(eng::Vec3 swipeDelta);
};
