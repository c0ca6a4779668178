// BallThrower: one ball. Holds its colour, tints its picture and trail, and lights the bulbs
// it touches. Every other piece recognises a ball by its tag and reacts on its own side.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

class BallThrower : public eng::Component {
 public:
  ColorType ballColor = ColorType::nonColor;
  eng::SpriteRenderer* thisSprite = nullptr;
  eng::ParticleSystem* trailParticle = nullptr;  // on the first child

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  // Called when lined up, and by colour bars and boxes on the way.
  void SetColor(ColorType paintedColor);
};
