// BateryLight: growing the beam and lighting the bulbs it reaches.
#include "pieces/BateryLight.h"

#include "pieces/Lights.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"

namespace {
constexpr eng::Vec3 kFiredScale{0.8f, 20.0f, 1.0f};
}

void BateryLight::Awake() {
  thisTrans = &transform();
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
}

void BateryLight::ShootLight() {
  eng::Tweens& tw = pieces::TweensOf(*this);
  tw.scale(pieces::Need(thisTrans, "BateryLight", "placement"), kFiredScale, kShootSeconds)
      .setEase(eng::Ease::Linear)
      .setFixedUpdate();  // what the beam reaches by the end of a flight must not hang on frames
}

void BateryLight::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBulb)) return;
  if (Lights* bulb = other.GetComponent<Lights>()) bulb->LightOn(ColorType::rainBow);
}
