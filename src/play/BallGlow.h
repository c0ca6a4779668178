// BallGlow: the pulsing glow on the launcher, in the colour of the ball waiting in the slot.
// Fades in, pulses without end, and vanishes when the ball is thrown. One animation at a time.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

class BallGlow : public eng::Component {
 public:
  eng::Transform* thisTrans = nullptr;
  eng::SpriteRenderer* thisSprite = nullptr;
  eng::Tween currentTween;

  void Awake() override;

  void SpawnBallGlow(eng::Color col);
  void IdleGlow();
  void DisAppearGlow();

 private:
  eng::Tween ColorTo(eng::Color col, float seconds);
};
