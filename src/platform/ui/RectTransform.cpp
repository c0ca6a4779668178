// RectTransform: anchor arithmetic. The Transform's stored position is anchoredPosition plus
// the anchor offset it was last synced against, so a parent resize moves the object at the
// next sync while anchoredPosition stays what the layout set.
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiKinds.h"

namespace eng {

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Rect parentRectOf(const GameObject* parent) {
  if (!parent) return {};
  UiParts p = uiPartsOf(*parent);
  if (p.canvas) return p.canvas->rect();
  if (p.rect) return p.rect->rect();
  return {};
}

Vec2 RectTransform::anchorReference(const Rect& p) const {
  Vec2 aMin = p.min + mul(p.size, anchorMin_);
  Vec2 aMax = p.min + mul(p.size, anchorMax_);
  return aMin + mul(aMax - aMin, pivot_);
}

Vec2 RectTransform::sizeIn(const Rect& p) const { return mul(p.size, anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::rectIn(const Rect& p) const {
  Vec2 s = sizeIn(p);
  return {{-pivot_.x * s.x, -pivot_.y * s.y}, s};
}

Rect RectTransform::rect() const {
  if (const Canvas* c = uiCanvasOf(gameObject())) return c->rect();
  return rectIn(parentRectOf(gameObject().parent()));
}

void RectTransform::setSize(Vec2 s) {
  Rect p = parentRectOf(gameObject().parent());
  sizeDelta_ = s - mul(p.size, anchorMax_ - anchorMin_);
}

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy() - syncedOffset_; }

void RectTransform::setAnchoredPosition(Vec2 p) {
  Vec3 lp = transform().localPosition();
  transform().setLocalPosition({p + syncedOffset_, lp.z});
}

Vec2 RectTransform::resolvedLocalPosition() const {
  return anchoredPosition() + anchorReference(parentRectOf(gameObject().parent()));
}

void RectTransform::syncLayout() {
  if (uiCanvasOf(gameObject())) return;  // the canvas drives its own placement
  syncLayout(parentRectOf(gameObject().parent()));
}

void RectTransform::syncLayout(const Rect& parentRect) {
  Vec2 offset = anchorReference(parentRect);
  if (offset == syncedOffset_) return;
  Vec3 lp = transform().localPosition();
  transform().setLocalPosition({lp.xy() + (offset - syncedOffset_), lp.z});
  syncedOffset_ = offset;
}

}  // namespace eng
