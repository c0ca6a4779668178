// Key: opens the prison with its pairing number. A ball of any colour that touches it frees the
// held bulb at once; the key then flies into its cage in 0.2 s, opens it and is hidden.
#pragma once
#include <cstdint>

#include "core/ColorType.h"
#include "platform/engine/Component.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng
class Prison;

class Key : public eng::Component {
 public:
  // From the stage's key record; pairPrison is set by the builder's pairing.
  ColorType thisColor = ColorType::red;
  Prison* pairPrison = nullptr;
  int32_t pairPrisonIndex = 0;

  eng::SpriteRenderer* thisSprite = nullptr;
  eng::Transform* thisTrans = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  // Called by the builder once pairPrison is set: paints the key and its cage.
  void StartStage() { SetColor(); }
  void SetColor();
  // The end of the key's flight.
  void UnlockPrison();

 private:
  bool flying_ = false;
};
