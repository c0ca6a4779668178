// ColorBar: a thin colour strip of adjustable width. Every ball that touches it bounces with a
// "bound", and unless the bar is colourless takes the bar's colour with a short swell.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

class ColorBar : public eng::Component {
 public:
  static constexpr float colliderSizeDelta = 0.15f;  // the shape is this much narrower than the picture
  static constexpr float kHeight = 0.19f;

  // From the stage's bar record.
  ColorType thisColor = ColorType::red;
  float sizeX = 2.0f;
  bool isNonColorBox = false;

  eng::SpriteRenderer* thisSprite = nullptr;
  eng::BoxCollider2D* thisCollider = nullptr;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void SetSize();
  void SetColor();
};
