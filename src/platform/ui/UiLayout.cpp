// UiLayout: matrices of UI objects from anchors and the screen, and the canvas order.
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace eng {

Affine2 uiLocalMatrix(const GameObject& object) {
  const Transform& t = object.transform();
  Vec3 s = t.localScale();
  Vec2 pos = t.localPosition().xy();
  if (const RectTransform* r = object.GetComponent<RectTransform>())
    if (!object.GetComponent<Canvas>()) pos = r->resolvedLocalPosition();
  return Affine2::trs(pos, t.localRotationZ(), {s.x, s.y});
}

Rect uiRect(const GameObject& object) {
  if (const Canvas* c = object.GetComponent<Canvas>()) return c->rect();
  if (const RectTransform* r = object.GetComponent<RectTransform>()) return r->rect();
  return {};
}

const Canvas* rootCanvasOf(const GameObject& object) {
  const Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Affine2 uiToAncestor(const GameObject& object, const GameObject* ancestor) {
  Affine2 m;
  for (const GameObject* o = &object; o && o != ancestor; o = o->parent()) m = uiLocalMatrix(*o) * m;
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
  if (const Canvas* c = o.GetComponent<Canvas>()) {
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
