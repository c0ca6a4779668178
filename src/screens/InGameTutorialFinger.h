// InGameTutorialFinger: the finger of the first stage that swipes sideways to show how to aim.
// Its loop starts afresh each time the finger is shown and stops where it is when hidden.
#pragma once
#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"

class InGameTutorialFinger : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TweenAnim();

  eng::Transform* thisTrans = nullptr;
  eng::Tween thisTween;
};
