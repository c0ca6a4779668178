// ColorBox: box colour and the ball contact.
#include "pieces/ColorBox.h"

#include "core/VaskUtil.h"
#include "pieces/BallPulse.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"

void ColorBox::Awake() { thisSprite = gameObject().GetComponent<eng::SpriteRenderer>(); }

void ColorBox::Start() {
  // Replaces any colour set earlier, so a box flagged colourless is painted with the nonColor
  // tint.
  if (isNonColorBox) thisColor = ColorType::nonColor;
  SetColor();
}

void ColorBox::SetColor() {
  pieces::Need(thisSprite, "ColorBox", "picture").setColor(VaskUtil::ReturnColor(thisColor));
}

void ColorBox::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBall)) return;
  // Leaving here means a colourless box never hands nonColor to a ball. Unlike ColorBar, no
  // feedback is requested on either path.
  if (isNonColorBox) return;
  pieces::RepaintBall(*this, other, thisColor);
}
