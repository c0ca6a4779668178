// Easing curves (see Ease.h).
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace eng {

float ease(Ease curve, float t) {
  t = clamp01(t);
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The halves meet at t = 0.5, where both give 0.5; at 0.25 the first gives 0.125.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    // The end is returned as an exact 1, because rounding in the trigonometry may miss it slightly
    // and the tween code tests for e >= 1 to land on its end value.
    case Ease::InSine: return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return t >= 1.0f ? 1.0f : std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return t >= 1.0f ? 1.0f : 0.5f * (1.0f - std::cos(t * kPi));
  }
  return t;
}

}  // namespace eng
