// UiLayout: matrices of UI objects from anchors and the screen, and the canvas order.
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {

// Local placement against a parent rectangle already at hand (see uiLocalMatrix).
Affine2 localMatrixIn(const GameObject& object, const UiParts& parts, const Rect& parentRect) {
  const Transform& t = object.transform();
  Vec3 s = t.localScale();
  Vec2 pos = t.localPosition().xy();
  if (parts.rect && !parts.canvas) pos = parts.rect->anchoredPosition() + parts.rect->anchorReference(parentRect);
  return Affine2::trs(pos, t.localRotationZ(), {s.x, s.y});
}

Rect rectIn(const UiParts& parts, const Rect& parentRect) {
  if (parts.canvas) return parts.canvas->rect();
  if (parts.rect) return parts.rect->rectIn(parentRect);
  return {};
}

// Deeper chains than this take the slower way, resolving each parent rectangle on its own.
constexpr int kMaxChain = 32;

}  // namespace

Affine2 uiLocalMatrix(const GameObject& object) {
  return localMatrixIn(object, uiPartsOf(object), parentRectOf(object.parent()));
}

Rect uiRect(const GameObject& object) {
  UiParts parts = uiPartsOf(object);
  if (parts.canvas) return parts.canvas->rect();
  if (parts.rect) return parts.rect->rect();
  return {};
}

const Canvas* rootCanvasOf(const GameObject& object) {
  const Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = uiCanvasOf(*o)) found = c;
  return found;
}

// Every level needs its parent's rectangle, which depends on the whole chain above it: resolve
// the rectangles once from the root down, then compose upwards in the same order as one level at
// a time would, so the result is the same to the bit and the cost is linear in the depth.
Affine2 uiToAncestor(const GameObject& object, const GameObject* ancestor) {
  const GameObject* chain[kMaxChain];
  UiParts parts[kMaxChain];
  Rect parentRects[kMaxChain];
  int n = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (n == kMaxChain) {
      Affine2 m;
      for (const GameObject* p = &object; p && p != ancestor; p = p->parent()) m = uiLocalMatrix(*p) * m;
      return m;
    }
    chain[n] = o;
    parts[n++] = uiPartsOf(*o);
  }
  Rect above;
  for (int i = n - 1; i >= 0; --i) {
    parentRects[i] = above;
    above = rectIn(parts[i], above);
  }
  Affine2 m;
  for (int i = 0; i < n && chain[i] != ancestor; ++i) m = localMatrixIn(*chain[i], parts[i], parentRects[i]) * m;
  return m;
}

Affine2 uiToScreen(const GameObject& object) {
  const Canvas* canvas = rootCanvasOf(object);
  if (!canvas) return object.transform().localToWorld();
  const GameObject& root = canvas->gameObject();
  return canvas->canvasToScreen(screenSizeOf(root.world())) * uiToAncestor(object, &root);
}

namespace {

void findCanvases(const GameObject& o, std::vector<const Canvas*>& out) {
  if (!o.activeInHierarchy()) return;
  if (const Canvas* c = uiCanvasOf(o)) {
    if (c->isActiveAndEnabled()) out.push_back(c);
    return;  // a canvas inside a canvas is part of the outer one
  }
  for (const auto& ch : o.children()) findCanvases(*ch, out);
}

}  // namespace

void collectCanvases(const World& world, std::vector<const Canvas*>& out) {
  out.clear();
  for (const auto& root : world.roots()) findCanvases(*root, out);
  // Few canvases: an insertion sort keeps hierarchy order among equals and allocates nothing.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder() > out[j]->sortingOrder(); --j) std::swap(out[j - 1], out[j]);
}

}  // namespace eng
