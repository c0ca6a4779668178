// ColorBar: bar width, colour and the ball contact.
#include "pieces/ColorBar.h"

#include "core/VaskUtil.h"
#include "pieces/BallPulse.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"

// Both lookups may come back null; the gap then shows only when a paint or resize calls Need.
void ColorBar::Awake() {
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
  thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
}

void ColorBar::Start() {
  // The flag wins over whatever colour the record gave, and is applied before SetColor reads
  // thisColor.
  if (isNonColorBox) thisColor = ColorType::nonColor;
  SetColor();
}

// Neither Awake nor Start calls this, so a caller must, after Awake has found both parts and sizeX
// is set. With sizeX 2.0 the picture is 2.0 wide and the shape 1.85.
void ColorBar::SetSize() {
  pieces::Need(thisSprite, "ColorBar", "picture").setSize({sizeX, kHeight});
  pieces::Need(thisCollider, "ColorBar", "shape").setSize({sizeX - colliderSizeDelta, kHeight});
}

void ColorBar::SetColor() {
  pieces::Need(thisSprite, "ColorBar", "picture").setColor(VaskUtil::ReturnColor(thisColor));
}

void ColorBar::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBall)) return;
  pieces::RequestFeedback("bound");  // every bar, colourless ones too
  if (isNonColorBox) return;
  pieces::RepaintBall(*this, other, thisColor);
}
