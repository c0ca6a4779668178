// Prison: a cage over a bulb. At the first physics step it switches off the shape of the bulb it
// overlaps, so the bulb can be neither lit nor aimed at; a ball that touches the closed cage
// shakes it. Its key frees the bulb, then the cage swells, fades and is hidden.
#pragma once
#include <cstdint>

#include "core/ColorType.h"
#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class Prison : public eng::Component {
 public:
  int32_t pairKeyIndex = 0;  // from the stage; the key with the same number opens it

  eng::SpriteRenderer* thisSprite = nullptr;
  eng::Transform* thisTrans = nullptr;
  eng::BoxCollider2D* thisCollider = nullptr;          // the cage's own shape
  eng::BoxCollider2D* lockedStarCollider = nullptr;    // the held bulb's shape, once found

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void SetColor(ColorType keyColor);
  void ActiveStar();
  void UnlockPrison();

 private:
  void Lock(eng::Collider2D& bulb);
  void Shake();

  eng::Tween shake_;
  float restX_ = 0;  // local x the shake swings about and returns to
};
