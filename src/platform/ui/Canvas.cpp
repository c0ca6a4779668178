// Canvas: reference-to-screen scaling. Height matching keeps the canvas 2208 units tall on
// every screen; the width follows the screen's proportions.
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"

namespace eng {

float Canvas::scaleFactor(Vec2 screen) const {
  float ref = match_ == CanvasMatch::Height ? reference_.y : reference_.x;
  float real = match_ == CanvasMatch::Height ? screen.y : screen.x;
  // A zero or negative size on the matched axis falls back to 1, so rectFor can divide by the
  // result.
  return ref > 0 && real > 0 ? real / ref : 1.0f;
}

float Canvas::scaleFactor() const { return scaleFactor(screenSizeOf(world())); }

Rect Canvas::rectFor(Vec2 screen) const {
  // With the default height match, a 600 x 1104 screen has scale 0.5, giving 1200 x 2208 units
  // with a corner at (-600, -1104).
  Vec2 size = screen / scaleFactor(screen);
  return {size * -0.5f, size};
}

Rect Canvas::rect() const { return rectFor(screenSizeOf(world())); }

Affine2 Canvas::canvasToScreen(Vec2 screen) const {
  float s = scaleFactor(screen);
  // The canvas origin is its centre, hence the half-screen shift.
  return Affine2::trs(screen * 0.5f, 0, {s, s});
}

void Canvas::syncLayout() { syncLayout(screenSizeOf(world())); }

// Writes the same mapping as canvasToScreen into the Transform, so change both together.
void Canvas::syncLayout(Vec2 screen) {
  float s = scaleFactor(screen);
  Transform& t = transform();
  t.setLocalPosition({screen * 0.5f, 0});
  t.setLocalRotationZ(0);
  t.setLocalScale({s, s, 1});
}

}  // namespace eng
