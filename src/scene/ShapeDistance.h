// ShapeDistance: signed distance functions the art painters share (negative inside, in whatever
// unit the caller's points are in), and the coverage ramp that turns one into anti-aliased alpha.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Math.h"

namespace scene::sdf {

inline float circle(eng::Vec2 p, eng::Vec2 c, float r) { return eng::distance(p, c) - r; }

// A box of half extents `half` centred on c, corners rounded by `radius`.
inline float roundBox(eng::Vec2 p, eng::Vec2 c, eng::Vec2 half, float radius = 0) {
  eng::Vec2 q{std::fabs(p.x - c.x) - (half.x - radius), std::fabs(p.y - c.y) - (half.y - radius)};
  eng::Vec2 out{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return out.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A stroke with round ends from a to b, half width r.
inline float segment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, float r) {
  eng::Vec2 pa = p - a, ba = b - a;
  float t = std::clamp(eng::dot(pa, ba) / eng::dot(ba, ba), 0.0f, 1.0f);
  return (pa - ba * t).length() - r;
}

// Any simple polygon: distance to the nearest edge, sign by crossings.
inline float polygon(eng::Vec2 p, const std::vector<eng::Vec2>& v) {
  float d = eng::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    eng::Vec2 e = v[j] - v[i], w = p - v[i];
    float t = std::clamp(eng::dot(w, e) / eng::dot(e, e), 0.0f, 1.0f);
    eng::Vec2 b = w - e * t;
    d = std::min(d, eng::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }

// Alpha of a pixel whose centre lies d pixels outside the edge: a one-pixel ramp.
inline float cover(float d) { return eng::clamp01(0.5f - d); }

}  // namespace scene::sdf
