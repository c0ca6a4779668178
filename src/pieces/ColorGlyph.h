// ColorGlyph: the colour-blind mark on a coloured ball or piece. It follows the tint of the
// sprite it marks, whoever paints it, and shows that colour's shape while the player's switch
// (UserData::isOnColorGlyph) is on; on white, rainbow, plain steel and tints in between it shows
// nothing. It stays upright however its piece is turned, so a shape never reads as another.
#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class SpriteRenderer;
}

class ColorGlyph : public eng::Component {
 public:
  // Set in the scene.
  eng::SpriteRenderer* marked = nullptr;
  std::array<eng::PicturePtr, 3> shapes;  // for red, yellow, blue

  eng::SpriteRenderer* thisSprite = nullptr;

  void Awake() override;
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();

  // The palette colour (red, yellow or blue) that a tint shows, or -1 for any other.
  static int ShapeIndexOf(eng::Color tint);
};
