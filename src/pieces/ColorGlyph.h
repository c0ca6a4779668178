// ColorGlyph: the colour-blind mark on a coloured ball or piece. It follows the tint of the
// sprite it marks, whoever paints it, and shows that colour's shape while the player's switch
// (UserData::isOnColorGlyph) is on; on white, plain steel and tints in between it shows
// nothing. It stays upright however its piece is turned, so a shape never reads as another.
#pragma once
#include <array>
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class SpriteRenderer;
}

constexpr size_t kGlyphShapes = 4;  // red, yellow, blue, rainbow
using GlyphShapes = std::array<eng::PicturePtr, kGlyphShapes>;

class ColorGlyph : public eng::Component {
 public:
  // Set in the scene.
  eng::SpriteRenderer* marked = nullptr;
  GlyphShapes shapes;  // for red, yellow, blue, rainbow

  eng::SpriteRenderer* thisSprite = nullptr;

  void Awake() override;
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();

  // The shape of the palette colour a tint shows (0 to 3: red, yellow, blue, rainbow), or -1
  // for any other.
  static int ShapeIndexOf(eng::Color tint);
};
