// Lights: bulb colour, the lighting rule and the lit state.
#include "pieces/Lights.h"

#include "core/VaskUtil.h"
#include "pieces/LightEffecter.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

void Lights::Awake() {
  thisTrans = &transform();
  thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
  const auto& parts = gameObject().children();
  if (parts.size() > 1) glassSprite = parts[1]->GetComponent<eng::SpriteRenderer>();
  if (parts.size() > 2) lightEffecter = parts[2]->GetComponent<LightEffecter>();
}

void Lights::SetColor() {
  pieces::Need(glassSprite, "Lights", "glass").setColor(VaskUtil::ReturnColor(thisColor));
  auto& effect = pieces::Need(lightEffecter, "Lights", "light effect");
  effect.SetDefault(thisColor);
  effect.gameObject().SetActive(false);
}

void Lights::LightOn(ColorType ballColor) {
  if (ballColor != ColorType::rainBow && ballColor != thisColor) return;
  auto& effect = pieces::Need(lightEffecter, "Lights", "light effect");
  effect.gameObject().SetActive(true);
  effect.LightOnEffect();
  pieces::RequestFeedback("light");
  // From now on no ball or beam touches it and the guide line passes through.
  if (thisCollider) thisCollider->setEnabled(false);
  isClear = true;
}
