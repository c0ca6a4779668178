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
#include "platform/ui/UiLayout.h"

namespace eng {

namespace {

struct MaskRect {
  Affine2 fromScreen;
  Rect rect;
};

Graphic* activeGraphic(const GameObject& o) {
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) return g;
  return nullptr;
}

const Image* activeMask(const GameObject& o) {
  for (const Image* im : o.GetComponents<Image>())
    if (im->isActiveAndEnabled() && im->isMask()) return im;
  return nullptr;
}

// Inside every mask above; an inverted image must be outside the innermost one instead.
bool maskAllows(const std::vector<MaskRect>& masks, Vec2 p, bool inverted) {
  if (inverted && masks.empty()) return false;
  for (size_t i = 0; i < masks.size(); ++i) {
    bool inside = masks[i].rect.contains(masks[i].fromScreen.apply(p));
    bool innermost = i + 1 == masks.size();
    if (inverted && innermost ? inside : !inside) return false;
  }
  return true;
}

bool invertible(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

void sync(GameObject& o) {
  if (Canvas* c = o.GetComponent<Canvas>()) c->syncLayout();
  else if (RectTransform* r = o.GetComponent<RectTransform>()) r->syncLayout();
  for (const auto& ch : o.children()) sync(*ch);
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
  UiSystem* ui = world.system<UiSystem>();
  if (!ui) ui = &world.AddSystem(std::make_unique<UiSystem>(world));
  if (FingerInput* input = world.system<FingerInput>()) ui->connect(*input);
  return *ui;
}

void UiSystem::connect(FingerInput& input) {
  input.setClaimer([this](int id, Vec2 px) { return pointerDown(id, px); },
                   [this](int id, Vec2 px, PointerPhase phase) {
                     if (phase == PointerPhase::Move) pointerMove(id, px);
                     if (phase == PointerPhase::Up) pointerUp(id, px);
                   });
}

UiHit UiSystem::raycast(Vec2 p) const {
  UiHit hit;
  Vec2 screen = screenSizeOf(*world_);
  std::vector<const Canvas*> canvases;
  collectCanvases(*world_, canvases);
  std::vector<MaskRect> masks;
  for (const Canvas* canvas : canvases) {
    walkCanvas(
        *canvas, screen,
        [&](const UiNode& n) {
          Graphic* g = activeGraphic(*n.object);
          if (!invertible(n.toScreen)) return false;  // scaled to nothing: nothing below shows
          if (g && g->raycastTarget()) {
            bool inverted = false;
            if (auto* im = dynamic_cast<const Image*>(g)) inverted = im->stencilCompare() == StencilCompare::NotEqual;
            if (n.rect.contains(n.toScreen.inverse().apply(p)) && maskAllows(masks, p, inverted)) hit.graphic = g;
          }
          if (activeMask(*n.object)) masks.push_back({n.toScreen.inverse(), n.rect});
          return true;
        },
        [&](const UiNode& n) {
          if (activeMask(*n.object)) masks.pop_back();
        });
  }
  if (!hit.graphic) return hit;
  for (const GameObject* o = &hit.graphic->gameObject(); o; o = o->parent()) {
    if (!hit.button)
      if (Button* b = o->GetComponent<Button>(); b && b->takesTouches()) hit.button = b;
    if (!hit.scroll)
      if (ScrollView* s = o->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) hit.scroll = s;
  }
  return hit;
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
  if (!scroll) return;
  if (!p->dragging) {
    float threshold = dragThreshold * screenSizeOf(*world_).y;
    if (distance(point, p->start) <= threshold) return;
    p->dragging = true;
    if (Button* b = liveButton(*p)) b->cancelPress();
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
  for (const auto& root : world_->roots()) sync(*root);
}

}  // namespace eng
