// HintArrow: the arrow the hint button shows at the launch point. While shown it grows to 1.3
// times over 1.5 s and snaps back, again and again.
#pragma once
#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"

class HintArrow : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HintAnim();

  eng::Transform* thisTrans = nullptr;
  eng::Tween thisAnim;
};
