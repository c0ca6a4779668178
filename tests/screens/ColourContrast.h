// Contrast as the web's accessibility guidelines measure it: the ratio of the relative
// luminances of two sRGB colours (1 to 21), and straight-alpha compositing of one colour over
// another, the way the renderers blend.
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace colour_test {

inline float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

inline float luminance(eng::Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

inline float contrast(eng::Color a, eng::Color b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` drawn over an opaque `bottom`.
inline eng::Color over(eng::Color top, eng::Color bottom) {
  float a = top.a;
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

}  // namespace colour_test
