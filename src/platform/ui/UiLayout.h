// UiLayout: the pure geometry shared by drawing, hit tests and scrolling. Everything here is
// computed from anchors, sizes and the screen, without relying on the per-frame sync, so a
// value read in the middle of a frame is already right.
#pragma once
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"

namespace eng {

class World;
class GameObject;
class Canvas;

// Local placement of an object in its parent's space: the resolved pivot position for a
// RectTransform, the Transform's local position otherwise; with local rotation and scale.
Affine2 uiLocalMatrix(const GameObject& object);
// The object's rectangle (local to its pivot); empty for objects without a RectTransform.
Rect uiRect(const GameObject& object);
// The root canvas above (or on) the object; nullptr when it is not in a canvas.
const Canvas* rootCanvasOf(const GameObject& object);
// Object space to screen points: through the root canvas, or the Transform when there is none.
Affine2 uiToScreen(const GameObject& object);
// Object space to the space of one of its ancestors (identity when they are the same).
Affine2 uiToAncestor(const GameObject& object, const GameObject* ancestor);

// Active, enabled root canvases in drawing order (sorting order, then hierarchy order).
void collectCanvases(const World& world, std::vector<const Canvas*>& out);

// One object met by walkCanvas: its object-to-screen matrix and its rectangle.
struct UiNode {
  const GameObject* object;
  Affine2 toScreen;
  Rect rect;
};

namespace ui_detail {
template <class Enter, class Exit>
void walk(const GameObject& o, const Affine2& parentM, const Rect& parentRect, Enter& enter, Exit& exit) {
  if (!o.activeSelf()) return;
  const Transform& t = o.transform();
  const RectTransform* rt = uiRectTransformOf(o);
  Vec2 pos = rt ? rt->anchoredPosition() + rt->anchorReference(parentRect) : t.localPosition().xy();
  Vec3 s = t.localScale();
  UiNode node{&o, parentM * Affine2::trs(pos, t.localRotationZ(), {s.x, s.y}), rt ? rt->rectIn(parentRect) : Rect{}};
  if (!enter(node)) return;
  for (const auto& ch : o.children()) walk(*ch, node.toScreen, node.rect, enter, exit);
  exit(node);
}
}  // namespace ui_detail

// Visits the canvas and its active objects depth first, parents before children, for a screen
// of the given size. enter(node) returns whether to go into the children; exit(node) follows
// them (for objects entered).
template <class Enter, class Exit>
void walkCanvas(const Canvas& canvas, Vec2 screen, Enter enter, Exit exit) {
  const GameObject& root = canvas.gameObject();
  UiNode node{&root, canvas.canvasToScreen(screen), canvas.rectFor(screen)};
  if (!enter(node)) return;
  for (const auto& ch : root.children()) ui_detail::walk(*ch, node.toScreen, node.rect, enter, exit);
  exit(node);
}

}  // namespace eng
