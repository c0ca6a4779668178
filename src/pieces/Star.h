// Star: a spinning star of the fixed scene stage. A ball of its colour, or a rainbow ball, paints
// it: it takes its colour, bursts into particles of that colour, swells and stops reacting.
// The scene stage resets it when switched off.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"

namespace eng {
class PolygonCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class Star : public eng::Component {
 public:
  // Set in the scene.
  eng::Template starParticle;
  ColorType thisColor = ColorType::red;

  bool isClear = false;
  eng::Transform* thisTrans = nullptr;
  eng::Vec3 rotateValue{0, 0, 1};
  float rotateSpeed = 30.0f;  // degrees per second
  eng::SpriteRenderer* starSprite = nullptr;
  eng::PolygonCollider2D* thisCollider = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Ball contacts reach the star here, with the ball's colour at that moment.
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void GetStar(ColorType ballColor);
  void PaintEffect(ColorType ballColor);
  void ResetStar();

 private:
  void FindParts();
  eng::Tween swell_;
};
