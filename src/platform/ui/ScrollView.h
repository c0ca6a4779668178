// ScrollView: a vertical scroll of its content rectangle inside a viewport (the scroll view's
// own rectangle unless set). A drag moves the content with the finger; on release it glides
// on and slows down (inertia); its ends are clamped: the content's top never comes below the
// viewport's top, its bottom never above the viewport's bottom (content shorter than the
// viewport stays at the top). Buttons inside still click on a tap; a drag past the threshold
// takes the touch from them.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace eng {

class ScrollView : public Component {
 public:
  RectTransform* content() const { return content_; }
  void setContent(RectTransform* r) { content_ = r; }
  RectTransform* viewport() const;
  void setViewport(RectTransform* r) { viewport_ = r; }

  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  // Fraction of the velocity left after one second of gliding.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float r) { deceleration_ = r < 0 ? 0 : (r > 1 ? 1 : r); }
  float velocity() const { return velocity_; }  // content units per second, + is up
  bool isDragging() const { return dragging_; }

  // 1 at the top, 0 at the bottom (content taller than the viewport).
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  void stopMovement() { velocity_ = 0; }
  // Moves the content up (+) or down (-) by that many screen points at once, within its clamped
  // ends; a glide in progress stops (a wheel's notch, a focus brought into view).
  void scrollBy(float screenPoints);

  // Drag protocol in screen points, driven by the UI system.
  void beginDrag(Vec2 screenPoint);
  void drag(Vec2 screenPoint);
  void endDrag();

  // One step of gliding and clamping; Update calls it with the real frame delta.
  void step(float dt);
  void Update() override;
  void OnDisable() override;

  // The content's bounds in the viewport's space, and how far they must move up (+) or down
  // (-) to satisfy the clamp.
  Rect contentBounds() const;
  float clampOffset() const;

 private:
  float parentUnitsPerScreenPoint() const;
  float anchoredPerViewportUnit() const;
  void moveContentTo(float anchoredY);

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float velocity_ = 0;
  bool dragging_ = false;
  Vec2 dragStartPoint_;
  float dragStartY_ = 0;
  float lastDragY_ = 0;
  float dragFrameDelta_ = 0;  // content movement since the last step, while dragging
};

}  // namespace eng
