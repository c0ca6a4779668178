// Canvas: the root of a UI tree, laid out on the reference 1242 x 2208 and scaled to the real
// screen. The scale matches the screen's height (scale = H / 2208): the canvas is always 2208
// units tall, so a panel moved by 2208 leaves the screen exactly, and on screens taller than
// 9:16 it is narrower than 1242 units (the fitting code shrinks chosen buttons by W/H / (9/16)
// to fit); on wider screens it is wider. Matching width is available for other layouts.
// The canvas drives its object's Transform: the centre of the screen in screen points, scaled,
// so UI world positions are screen points (bottom-left origin).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace eng {

enum class CanvasMatch { Height, Width };

class Canvas : public Component {
 public:
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r) { reference_ = r; }
  CanvasMatch match() const { return match_; }
  void setMatch(CanvasMatch m) { match_ = m; }
  // Canvases draw in this order, lowest first; equal orders in creation order.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit.
  float scaleFactor(Vec2 screen) const;
  float scaleFactor() const;
  // The canvas rectangle in canvas units, centred on its pivot.
  Rect rectFor(Vec2 screen) const;
  Rect rect() const;
  // Canvas units to screen points.
  Affine2 canvasToScreen(Vec2 screen) const;

  // Sets the canvas Transform (screen centre, scale factor) for the current screen.
  void syncLayout();
  void syncLayout(Vec2 screen);

 private:
  Vec2 reference_{1242, 2208};
  CanvasMatch match_ = CanvasMatch::Height;
  int sortingOrder_ = 0;
};

}  // namespace eng
