// RectTransform: the UI rectangle of an object, laid out against its parent rectangle (or the
// canvas). The object's Transform keeps rotation, scale and the stored position; this adds
// anchors, pivot and size:
//   anchor rect    = parent rect spanned between anchorMin and anchorMax (normalised)
//   size           = anchor rect size + sizeDelta (so with anchors together, size = sizeDelta)
//   pivot position = anchor rect's point at `pivot` + anchoredPosition
// Rectangles are local to their own pivot. Changing a parent's size, or the anchors or pivot,
// keeps anchoredPosition and moves the object, as a stretched layout expects.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

struct Rect {
  Vec2 min;   // bottom-left
  Vec2 size;
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // The pivot's offset from the anchor reference point, in parent units.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  float anchoredY() const { return anchoredPosition().y; }
  void setAnchoredY(float y) { setAnchoredPosition({anchoredPosition().x, y}); }

  // Resolved against the current parent (and screen, at the canvas).
  Rect rect() const;  // local to the pivot
  Vec2 size() const { return rect().size; }
  // Sets sizeDelta so that the resolved size becomes s (anchors unchanged).
  void setSize(Vec2 s);

  // Where the pivot sits in the parent rectangle's space for the current parent size.
  Vec2 resolvedLocalPosition() const;
  // Brings the Transform's stored position in line with the current parent size (called by the
  // UI layout pass each frame, so Transform world positions are right).
  void syncLayout();
  // The same against a parent rectangle the caller already has (the layout pass carries it
  // down the tree instead of resolving every parent chain again).
  void syncLayout(const Rect& parentRect);

  // Pure layout helpers for a parent rectangle (local to the parent's pivot).
  Vec2 anchorReference(const Rect& parentRect) const;
  Vec2 sizeIn(const Rect& parentRect) const;
  Rect rectIn(const Rect& parentRect) const;
  // The stored offset the Transform position was last synced against.
  Vec2 syncedOffset() const { return syncedOffset_; }

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // Transform.localPosition = anchoredPosition + syncedOffset_; starts at zero, so a fresh
  // RectTransform's anchored position is the object's local position.
  Vec2 syncedOffset_{0, 0};
};

// The rectangle that children of this object lay out against: a canvas's own rectangle, a
// RectTransform's rectangle, or an empty rectangle at the origin for anything else.
Rect parentRectOf(const class GameObject* parent);

}  // namespace eng
