// UiSystem: hit tests in drawing order, the press/drag/click protocol, the layout sync.
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/input/FingerInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiLayout.h"

namespace eng {

namespace {

// An enclosing mask's rectangle in its own space, with the matrix that brings a screen point
// there, so rotated and scaled masks are tested exactly.
struct MaskRect {
  Affine2 fromScreen;
  Rect rect;
};

Graphic* activeGraphic(const GameObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && (uiKindsOf(*c) & uikind::kGraphic)) return static_cast<Graphic*>(c.get());
  return nullptr;
}

const Image* activeMask(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled() || !(uiKindsOf(*c) & uikind::kImage)) continue;
    if (const auto* im = static_cast<const Image*>(c.get()); im->isMask()) return im;
  }
  return nullptr;
}

// Inside every mask above; an inverted image must be outside the innermost one instead.
bool maskAllows(const std::vector<MaskRect>& masks, Vec2 p, bool inverted) {
  // With no mask above it an inverted image draws nothing, so it cannot be hit either.
  if (inverted && masks.empty()) return false;
  for (size_t i = 0; i < masks.size(); ++i) {
    bool inside = masks[i].rect.contains(masks[i].fromScreen.apply(p));
    bool innermost = i + 1 == masks.size();
    // For an outer mask A and an inner mask B, an ordinary graphic needs the point inside both; an
    // inverted one needs it inside A and outside B.
    if (inverted && innermost ? inside : !inside) return false;
  }
  return true;
}

// Tests the determinant of the linear part; a zero scale on either axis makes it 0.
bool invertible(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

// One pass down the tree, parents first, carrying each object's rectangle to its children, so
// no object resolves its parent chain again (the pass stays linear in the number of objects).
// Every object takes part, active or not, as a hidden panel must be in place when shown.
void sync(GameObject& o, const Rect& parentRect, Vec2 screen) {
  // An object with neither a canvas nor a rect transform hands its children an empty rectangle at
  // the origin, as parentRectOf does.
  UiParts parts = uiPartsOf(o);
  Rect rect;
  if (parts.canvas) {
    parts.canvas->syncLayout(screen);
    rect = parts.canvas->rectFor(screen);
  } else if (parts.rect) {
    parts.rect->syncLayout(parentRect);
    rect = parts.rect->rectIn(parentRect);
  }
  for (const auto& ch : o.children()) sync(*ch, rect, screen);
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
  // Calling this again reuses the existing system. The input is connected only if it is already in
  // the world, so a FingerInput added later needs another call.
  UiSystem* ui = world.system<UiSystem>();
  if (!ui) ui = &world.AddSystem(std::make_unique<UiSystem>(world));
  if (FingerInput* input = world.system<FingerInput>()) ui->connect(*input);
  return *ui;
}

void UiSystem::connect(FingerInput& input) {
  // The first callback's result tells the input whether the UI takes this finger. Both callbacks
  // hold a bare `this`, so they must not be called once this system is gone.
  input.setClaimer([this](int id, Vec2 px) { return pointerDown(id, px); },
                   [this](int id, Vec2 px, PointerPhase phase) {
                     if (phase == PointerPhase::Move) pointerMove(id, px);
                     if (phase == PointerPhase::Up) pointerUp(id, px);
                   });
}

// Walks the canvases in drawing order and lets each later match overwrite the earlier one, so the
// topmost graphic wins. Alongside, it tracks the nearest button whose enlarged touch area holds
// the point, then resolves the button and scroll view from the winner's ancestors.
UiHit UiSystem::raycast(Vec2 p) const {
  UiHit hit;
  Vec2 screen = screenSizeOf(*world_);
  std::vector<const Canvas*> canvases;
  collectCanvases(*world_, canvases);
  std::vector<MaskRect> masks;
  size_t order = 0, hitOrder = 0;
  struct Near {
    Graphic* graphic = nullptr;
    Button* button = nullptr;
    size_t order = 0;
    float distance = 1e30f;
  } near;
  for (const Canvas* canvas : canvases) {
    walkCanvas(
        *canvas, screen,
        [&](const UiNode& n) {
          Graphic* g = activeGraphic(*n.object);
          // This must come before the mask push below: walkCanvas skips the exit call for a
          // refused node, so a mask pushed first would never be popped.
          if (!invertible(n.toScreen)) return false;  // scaled to nothing: nothing below shows
          ++order;
          if (g && g->raycastTarget()) {
            bool inverted = false;
            if (uiKindsOf(*g) & uikind::kImage)
              inverted = static_cast<const Image*>(g)->stencilCompare() == StencilCompare::NotEqual;
            if (n.rect.contains(n.toScreen.inverse().apply(p)) && maskAllows(masks, p, inverted)) {
              hit.graphic = g;
              hitOrder = order;
            }
            if (minHit_ > 0)
              if (auto* b = static_cast<Button*>(uiFirstOf(*n.object, uikind::kButton)); b && b->takesTouches()) {
                // The touch area is the button's bounding box on screen, each side widened to at
                // least minHit_ about the same centre. With minHit_ 44, a 30 by 80 button gets
                // half sizes 22 and 40.
                const Rect& r = n.rect;
                Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
                for (Vec2 c : {r.min, r.min + Vec2{r.size.x, 0}, r.min + Vec2{0, r.size.y}, r.min + r.size}) {
                  const Vec2 s = n.toScreen.apply(c);
                  lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)}, hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                }
                const Vec2 mid = (lo + hi) * 0.5f;
                const float halfW = std::max(hi.x - lo.x, minHit_) / 2, halfH = std::max(hi.y - lo.y, minHit_) / 2;
                // Between two small neighbours, the nearer centre takes it.
                if (std::fabs(p.x - mid.x) <= halfW && std::fabs(p.y - mid.y) <= halfH && maskAllows(masks, p, inverted) &&
                    distance(p, mid) < near.distance)
                  near = {g, b, order, distance(p, mid)};
              }
          }
          // Pushed after the object's own test, so a mask clips its descendants but not its own
          // graphic.
          if (activeMask(*n.object)) masks.push_back({n.toScreen.inverse(), n.rect});
          return true;
        },
        [&](const UiNode& n) {
          // Must use the same condition as the push, or the stack would no longer match the
          // ancestors of the node being tested.
          if (activeMask(*n.object)) masks.pop_back();
        });
  }
  // A fingertip beside a small button is the button's, unless what it touched is drawn over it.
  auto withButton = [](const Graphic* g) {
    for (const GameObject* o = &g->gameObject(); o; o = o->parent())
      if (auto* b = static_cast<Button*>(uiFirstOf(*o, uikind::kButton)); b && b->takesTouches()) return true;
    return false;
  };
  // A button at order 5 takes the touch from a plain panel hit at order 3, but not from one at
  // order 7, nor from a graphic that already belongs to a button taking touches.
  if (near.button && (!hit.graphic || (near.order >= hitOrder && !withButton(hit.graphic)))) hit.graphic = near.graphic;
  if (!hit.graphic) return hit;
  // The two searches are independent: a button inside a scroll view yields both, which lets a drag
  // take over from a press. A button that takes no touches is passed over and the search goes on
  // upwards.
  for (const GameObject* o = &hit.graphic->gameObject(); o; o = o->parent()) {
    if (!hit.button)
      if (auto* b = static_cast<Button*>(uiFirstOf(*o, uikind::kButton)); b && b->takesTouches()) hit.button = b;
    if (!hit.scroll)
      if (auto* s = static_cast<ScrollView*>(uiFirstOf(*o, uikind::kScrollView)); s && s->isActiveAndEnabled())
        hit.scroll = s;
  }
  return hit;
}

bool UiSystem::wheel(Vec2 p, float screenPoints) {
  ScrollView* view = raycast(p).scroll;
  if (!view) return false;
  view->scrollBy(screenPoints);
  return true;
}

UiSystem::Pointer* UiSystem::find(int id) {
  for (Pointer& p : pointers_)
    if (p.active && p.id == id) return &p;
  return nullptr;
}

const UiSystem::Pointer* UiSystem::find(int id) const {
  for (const Pointer& p : pointers_)
    if (p.active && p.id == id) return &p;
  return nullptr;
}

bool UiSystem::owns(int id) const { return find(id) != nullptr; }

Button* UiSystem::liveButton(Pointer& p) const {
  // The lifetime check comes first because isDestroyed reads the button itself, which may be gone
  // along with its object.
  if (!p.button || p.buttonLife.expired() || p.button->isDestroyed()) p.button = nullptr;
  return p.button;
}

ScrollView* UiSystem::liveScroll(Pointer& p) const {
  if (!p.scroll || p.scrollLife.expired() || p.scroll->isDestroyed()) p.scroll = nullptr;
  return p.scroll;
}

bool UiSystem::pointerDown(int id, Vec2 point) {
  if (Pointer* old = find(id)) pointerCancel(old->id);  // a lost up: drop the old press
  UiHit hit = raycast(point);
  if (!hit.claims()) return false;
  auto slot = std::find_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.active; });
  // No slot records this finger, so owns() is false for it and its later moves and up are ignored.
  if (slot == pointers_.end()) return true;  // more fingers than slots: still the UI's
  *slot = Pointer{};
  slot->id = id;
  slot->active = true;
  slot->start = point;
  slot->button = hit.button;
  slot->scroll = hit.scroll;
  if (hit.button) slot->buttonLife = hit.button->gameObject().lifetime();
  if (hit.scroll) slot->scrollLife = hit.scroll->gameObject().lifetime();
  if (hit.button) hit.button->pointerDown();
  return true;
}

void UiSystem::pointerMove(int id, Vec2 point) {
  Pointer* p = find(id);
  if (!p) return;
  ScrollView* scroll = liveScroll(*p);
  // Without a scroll view the press never turns into a drag, however far the finger moves; the
  // release point alone decides the click.
  if (!scroll) return;
  if (!p->dragging) {
    // The threshold is a fraction of the screen height: 0.02 on a height of 1000 gives 20 points,
    // and moving exactly 20 is still a tap.
    float threshold = dragThreshold * screenSizeOf(*world_).y;
    if (distance(point, p->start) <= threshold) return;
    p->dragging = true;
    if (Button* b = liveButton(*p)) b->cancelPress();
    // The drag starts from the press point, not the current one, so the content catches up with
    // the finger: pressed at y 100 and crossing at 130, it moves by 30 points at once, within its
    // clamped ends.
    scroll->beginDrag(p->start);
  }
  scroll->drag(point);
}

void UiSystem::pointerUp(int id, Vec2 point) {
  Pointer* p = find(id);
  if (!p) return;
  if (p->dragging) {
    if (ScrollView* s = liveScroll(*p)) s->endDrag();
  } else if (Button* b = liveButton(*p)) {
    // Casts again at the release point, so a finger that slid off the button and came back still
    // counts as being on it.
    b->pointerUp(raycast(point).button == b);
  }
  *p = Pointer{};
}

void UiSystem::pointerCancel(int id) {
  Pointer* p = find(id);
  if (!p) return;
  if (Button* b = liveButton(*p)) b->cancelPress();
  if (ScrollView* s = liveScroll(*p)) s->endDrag();
  *p = Pointer{};
}

void UiSystem::syncLayout() {
  Vec2 screen = screenSizeOf(*world_);
  // Roots have no parent rectangle, so they lay out against an empty one; a canvas ignores it and
  // uses the screen.
  for (const auto& root : world_->roots()) sync(*root, Rect{}, screen);
}

}  // namespace eng
