// BateryLight: a battery's beam, on its first child. Hidden until fired, it then grows along
// its own y axis, and every bulb its shape reaches lights as for a rainbow ball, including one
// a prison frees later inside the standing beam.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

class BateryLight : public eng::Component {
 public:
  static constexpr float kShootSeconds = 0.25f;

  eng::SpriteRenderer* thisSprite = nullptr;
  eng::Transform* thisTrans = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void ShootLight();
};
