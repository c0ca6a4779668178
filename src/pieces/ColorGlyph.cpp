/*
 * Polls the marked sprite's tint on each refresh and turns it into an index into the shape
 * pictures, so whoever repaints the piece need not notify the mark.
 */
#include "pieces/ColorGlyph.h"

#include <algorithm>
#include <cmath>

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/UserData.h"

void ColorGlyph::Awake() { thisSprite = gameObject().GetComponent<eng::SpriteRenderer>(); }

int ColorGlyph::ShapeIndexOf(eng::Color tint) {
  constexpr float kSame = 0.02f;  // a tint on its way between two colours is neither
  // Same order as shapes, because the index found here picks the picture.
  constexpr ColorType kShaped[kGlyphShapes] = {ColorType::red, ColorType::yellow, ColorType::blue, ColorType::rainBow};
  for (size_t i = 0; i < kGlyphShapes; ++i) {
    eng::Color p = VaskUtil::ReturnColor(kShaped[i]);
    // The worst channel decides and alpha is ignored: offsets 0.01, 0.03, 0 give 0.03, no match.
    float off = std::max({std::fabs(p.r - tint.r), std::fabs(p.g - tint.g), std::fabs(p.b - tint.b)});
    if (off <= kSame) return static_cast<int>(i);
  }
  return -1;
}

void ColorGlyph::Refresh() {
  if (!thisSprite) return;
  const int shape = UserData::isOnColorGlyph && marked ? ShapeIndexOf(marked->color()) : -1;
  if (shape < 0) {
    // Hidden by tint alone, so a later refresh can show it again.
    thisSprite->setColor(eng::Color::clear());
    return;
  }
  thisSprite->setSprite(shapes[static_cast<size_t>(shape)]);
  thisSprite->setColor({1, 1, 1, marked->color().a});
  transform().setRotationZ(0);
}
