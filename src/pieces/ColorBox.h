// ColorBox: a fixed-shape colour piece. A ball that touches it silently takes its colour with a
// short swell; a colourless box leaves the ball alone.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"

namespace eng {
class SpriteRenderer;
}

class ColorBox : public eng::Component {
 public:
  // From the stage's box record; its width is not used, the template gives the shape.
  ColorType thisColor = ColorType::red;
  bool isNonColorBox = false;

  eng::SpriteRenderer* thisSprite = nullptr;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void SetColor();
};
