// InGameTutorialTextBobber: what the four tutorial captions of the board share. A caption bobs
// between its start height and a lower one, 1 s down and 1 s up, while it is shown; showing it
// again starts from the top, hiding it stops it where it is.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

class InGameTutorialTextBobber : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  eng::Vec3 startPosition() const { return start_; }
  float lowHeight() const { return lowY_; }

 protected:
  InGameTutorialTextBobber(eng::Vec3 start, float lowY) : start_(start), lowY_(lowY) {}

 private:
  void TweenAnim();

  eng::Transform* thisTrans = nullptr;
  eng::Sequence thisTween;
  eng::Vec3 start_;
  float lowY_;
};
