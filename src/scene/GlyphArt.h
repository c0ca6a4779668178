// GlyphArt: the colour-blind marks, one shape per colour (red: triangle, yellow: square, blue:
// cross, rainbow: star), painted in code as a dark shape with a white rim so it reads on the light piece
// colours and on the dark board alike, and in greyscale by its shape alone. The ring versions
// (outline only) mark the halo under the waiting ball.
#pragma once
#include <array>

#include "pieces/ColorGlyph.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace eng {
class SpriteRenderer;
}

namespace scene {

struct GlyphArt {
  GlyphShapes marks;  // by ColorGlyph::ShapeIndexOf: red, yellow, blue, rainbow
  GlyphShapes rings;
};
GlyphArt buildGlyphArt();

// Glyphs draw above every piece layer and above the balls and their skins.
constexpr int kGlyphSortingOrder = 32;

// Adds a ColorGlyph child (last, so pieces that find their parts by position keep them) that
// marks `marked` at `at` (local units) with a glyph `size` world units across.
void addColorGlyph(eng::GameObject& parent, eng::SpriteRenderer& marked, const GlyphShapes& shapes,
                   float size, eng::Vec2 at = {0, 0}, int sortingOrder = kGlyphSortingOrder);

}  // namespace scene
