// ScrollView: vertical drag, inertia and clamped ends. Positions are the content's anchored y
// (its parent's units); bounds are measured in the viewport's space through the content's
// scale, so a scaled content (the stage list shrinks its content on tall screens) clamps right.
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiLayout.h"

namespace eng {

namespace {
constexpr float kRestSpeed = 1.0f;  // content units per second below which gliding stops
}

RectTransform* ScrollView::viewport() const {
  return viewport_ ? viewport_ : uiRectTransformOf(gameObject());
}

Rect ScrollView::contentBounds() const {
  RectTransform* vp = viewport();
  if (!content_ || !vp) return {};
  // content space -> viewport space: up from the content to the viewport when it is an
  // ancestor, otherwise through the screen.
  const GameObject& c = content_->gameObject();
  const GameObject& v = vp->gameObject();
  bool under = false;
  for (const GameObject* o = c.parent(); o; o = o->parent())
    if (o == &v) under = true;
  Affine2 m = under ? uiToAncestor(c, &v) : uiToScreen(v).inverse() * uiToScreen(c);
  Rect r = content_->rect();
  Vec2 corners[4] = {m.apply(r.min), m.apply({r.max().x, r.min.y}), m.apply(r.max()), m.apply({r.min.x, r.max().y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

float ScrollView::clampOffset() const {
  RectTransform* vp = viewport();
  if (!content_ || !vp) return 0;
  Rect view = vp->rect();
  Rect b = contentBounds();
  float viewTop = view.max().y, viewBottom = view.min.y;
  float top = b.max().y, bottom = b.min.y;
  if (b.size.y <= view.size.y) return viewTop - top;  // short content rests at the top
  if (top < viewTop) return viewTop - top;
  if (bottom > viewBottom) return viewBottom - bottom;
  return 0;
}

// Viewport units per unit of the content's anchored position: how the content's parent space
// maps into the viewport (a scaled parent moves the content by more or less).
float ScrollView::parentUnitsPerScreenPoint() const {
  const GameObject* parent = content_ ? content_->gameObject().parent() : nullptr;
  if (!parent) return 1;
  Affine2 toScreen = uiToScreen(*parent);
  float up = Vec2{toScreen.c, toScreen.d}.length();  // screen length of one parent unit along y
  return up > 1e-6f ? 1.0f / up : 1.0f;
}

// Anchored units per viewport unit along y; both spaces are compared through the screen.
float ScrollView::anchoredPerViewportUnit() const {
  RectTransform* vp = viewport();
  if (!vp) return 1;
  Affine2 m = uiToScreen(vp->gameObject());
  return Vec2{m.c, m.d}.length() * parentUnitsPerScreenPoint();
}

void ScrollView::moveContentTo(float anchoredY) { content_->setAnchoredY(anchoredY); }

float ScrollView::verticalNormalizedPosition() const {
  RectTransform* vp = viewport();
  if (!content_ || !vp) return 1;
  Rect view = vp->rect();
  Rect b = contentBounds();
  float range = b.size.y - view.size.y;
  if (range <= 1e-4f) return 1;
  return (view.min.y - b.min.y) / range;
}

void ScrollView::setVerticalNormalizedPosition(float v) {
  RectTransform* vp = viewport();
  if (!content_ || !vp) return;
  Rect view = vp->rect();
  Rect b = contentBounds();
  float range = b.size.y - view.size.y;
  if (range <= 1e-4f) return;
  float wantBottom = view.min.y - clamp01(v) * range;
  moveContentTo(content_->anchoredY() + (wantBottom - b.min.y) * anchoredPerViewportUnit());
  velocity_ = 0;
}

void ScrollView::scrollBy(float screenPoints) {
  if (!content_ || dragging_) return;
  moveContentTo(content_->anchoredY() + screenPoints * parentUnitsPerScreenPoint());
  float off = clampOffset();
  if (off != 0) moveContentTo(content_->anchoredY() + off * anchoredPerViewportUnit());
  velocity_ = 0;
}

void ScrollView::beginDrag(Vec2 screenPoint) {
  if (!content_) return;
  dragging_ = true;
  velocity_ = 0;
  dragStartPoint_ = screenPoint;
  dragStartY_ = content_->anchoredY();
  lastDragY_ = dragStartY_;
  dragFrameDelta_ = 0;
}

void ScrollView::drag(Vec2 screenPoint) {
  if (!dragging_ || !content_) return;
  float want = dragStartY_ + (screenPoint.y - dragStartPoint_.y) * parentUnitsPerScreenPoint();
  moveContentTo(want);
  // Clamped ends hold during the drag too; the offset is in viewport units.
  float off = clampOffset();
  if (off != 0) moveContentTo(content_->anchoredY() + off * anchoredPerViewportUnit());
  float now = content_->anchoredY();
  dragFrameDelta_ += now - lastDragY_;
  lastDragY_ = now;
}

void ScrollView::endDrag() { dragging_ = false; }

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
}

void ScrollView::Update() { step(world().time().unscaledDeltaTime); }

void ScrollView::step(float dt) {
  if (!content_ || dt <= 0) return;
  if (dragging_) {
    float sample = dragFrameDelta_ / dt;
    velocity_ += (sample - velocity_) * std::min(1.0f, dt * 10.0f);
    dragFrameDelta_ = 0;
    return;
  }
  if (inertia_ && velocity_ != 0) {
    velocity_ *= std::pow(deceleration_, dt);
    if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0;
    moveContentTo(content_->anchoredY() + velocity_ * dt);
  } else {
    velocity_ = 0;
  }
  float off = clampOffset();
  if (off == 0) return;
  moveContentTo(content_->anchoredY() + off * anchoredPerViewportUnit());
  velocity_ = 0;  // an end stops the glide
}

}  // namespace eng
