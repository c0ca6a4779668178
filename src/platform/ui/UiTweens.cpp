// UiTweens: getter/setter pairs over UI fields, each targeted at the element's object.
#include "platform/ui/UiTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// Builds tweens that animate a UI element or sprite through its own getter and setter, over the
// given seconds. The lambdas hold a raw pointer to the component, so each tween is also targeted
// at the lifetime of the owning object; without that link a running tween could call into a
// destroyed component. The returned Tween is already targeted, and callers chain easing or delays
// onto it.
Tween tweenAnchoredPosition(Tweens& tweens, RectTransform& rect, Vec2 end, float seconds) {
  RectTransform* r = &rect;
  return tweens.to([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->setAnchoredPosition(v); }, end, seconds)
      .setTarget(rect.gameObject().lifetime());
}

// The setter reads the current y again at each step, so another tween or the layout can move y
// meanwhile. With y at 20, a step to x = 50 writes {50, 20}; a y captured at the start would undo
// such moves.
Tween tweenAnchoredX(Tweens& tweens, RectTransform& rect, float x, float seconds) {
  RectTransform* r = &rect;
  return tweens
      .to([r] { return r->anchoredPosition().x; },
          [r](float v) { r->setAnchoredPosition({v, r->anchoredPosition().y}); }, x, seconds)
      .setTarget(rect.gameObject().lifetime());
}

Tween tweenAnchoredY(Tweens& tweens, RectTransform& rect, float y, float seconds) {
  RectTransform* r = &rect;
  return tweens.to([r] { return r->anchoredY(); }, [r](float v) { r->setAnchoredY(v); }, y, seconds)
      .setTarget(rect.gameObject().lifetime());
}

Tween tweenSizeDelta(Tweens& tweens, RectTransform& rect, Vec2 end, float seconds) {
  RectTransform* r = &rect;
  return tweens.to([r] { return r->sizeDelta(); }, [r](Vec2 v) { r->setSizeDelta(v); }, end, seconds)
      .setTarget(rect.gameObject().lifetime());
}

Tween tweenColor(Tweens& tweens, Graphic& graphic, Color end, float seconds) {
  Graphic* g = &graphic;
  return tweens.to([g] { return g->color(); }, [g](Color c) { g->setColor(c); }, end, seconds)
      .setTarget(graphic.gameObject().lifetime());
}

// The accessors pass the whole colour because alpha is stored inside it; toAlpha gets just the end
// alpha.
Tween tweenAlpha(Tweens& tweens, Graphic& graphic, float alpha, float seconds) {
  Graphic* g = &graphic;
  return tweens.toAlpha([g] { return g->color(); }, [g](Color c) { g->setColor(c); }, alpha, seconds)
      .setTarget(graphic.gameObject().lifetime());
}

Tween tweenColor(Tweens& tweens, SpriteRenderer& sprite, Color end, float seconds) {
  SpriteRenderer* s = &sprite;
  return tweens.to([s] { return s->color(); }, [s](Color c) { s->setColor(c); }, end, seconds)
      .setTarget(sprite.gameObject().lifetime());
}

Tween tweenAlpha(Tweens& tweens, SpriteRenderer& sprite, float alpha, float seconds) {
  SpriteRenderer* s = &sprite;
  return tweens.toAlpha([s] { return s->color(); }, [s](Color c) { s->setColor(c); }, alpha, seconds)
      .setTarget(sprite.gameObject().lifetime());
}

}  // namespace eng
