// UiTweens: tweens of UI elements and sprites on top of the tween service: anchored position,
// size, colour and alpha. Each tween targets the element's object, so destroying the object
// ends it quietly; everything else (ease, delay, loops, end actions) is set on the returned
// Tween as usual.
#pragma once
#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace eng {

class RectTransform;
class Graphic;
class SpriteRenderer;

Tween tweenAnchoredPosition(Tweens& tweens, RectTransform& rect, Vec2 end, float seconds);
Tween tweenAnchoredX(Tweens& tweens, RectTransform& rect, float x, float seconds);
Tween tweenAnchoredY(Tweens& tweens, RectTransform& rect, float y, float seconds);
Tween tweenSizeDelta(Tweens& tweens, RectTransform& rect, Vec2 end, float seconds);

Tween tweenColor(Tweens& tweens, Graphic& graphic, Color end, float seconds);
Tween tweenAlpha(Tweens& tweens, Graphic& graphic, float alpha, float seconds);
Tween tweenColor(Tweens& tweens, SpriteRenderer& sprite, Color end, float seconds);
Tween tweenAlpha(Tweens& tweens, SpriteRenderer& sprite, float alpha, float seconds);

}  // namespace eng
