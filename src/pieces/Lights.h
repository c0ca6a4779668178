// Lights: a bulb, the goal piece. Painted in its colour when it starts; lit by a contact of its
// own colour or a rainbow one (a rainbow ball, a battery's beam), after which it plays its
// effect, sounds, and switches its shape off for good. The judge reads isClear.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace eng
class LightEffecter;

class Lights : public eng::Component {
 public:
  ColorType thisColor = ColorType::red;  // set by the builder before the bulb starts
  bool isClear = false;

  // Found when created: the glass is child 1, the effect group child 2.
  eng::Transform* thisTrans = nullptr;
  eng::SpriteRenderer* glassSprite = nullptr;
  eng::BoxCollider2D* thisCollider = nullptr;
  LightEffecter* lightEffecter = nullptr;

  void Awake() override;
  void Start() override { SetColor(); }

  // A ball or beam of colour ballColor touches the bulb.
  void LightOn(ColorType ballColor);
  void SetColor();
};
