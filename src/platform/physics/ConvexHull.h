// Convex hull and the small geometry helpers physics shares between shapes, rays and contacts.
#pragma once
#include <algorithm>
#include <limits>

#include "platform/engine/Math.h"

namespace eng::physics_detail {

// Andrew's monotone chain. Sorts pts in place; writes the hull counter-clockwise into out
// (room for 2 * n points), dropping collinear and repeated points. Returns the hull size:
// 1 for a single point, 2 for a segment, >= 3 for a polygon.
inline int convexHull(Vec2* pts, int n, Vec2* out) {
  if (n <= 0) return 0;
  std::sort(pts, pts + n, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  int k = 0;
  for (int i = 0; i < n; ++i) {  // lower chain
    while (k >= 2 && cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0) --k;
    out[k++] = pts[i];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {  // upper chain
    while (k >= lower && cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0) --k;
    out[k++] = pts[i];
  }
  k = k > 1 ? k - 1 : k;  // the last point repeats the first
  if (k == 2 && out[0] == out[1]) k = 1;
  return k;
}

// Closest distance from p to the segment ab (a point when a == b).
inline float pointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.sqrLength();
  float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length();
}

// Whether segments ab and cd share a point (touching counts).
inline bool segmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto side = [](Vec2 p, Vec2 q, Vec2 r) { return cross(q - p, r - p); };
  float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSeg = [](Vec2 p, Vec2 q, Vec2 r) {  // r on pq, given collinear
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (d1 == 0 && onSeg(c, d, a)) || (d2 == 0 && onSeg(c, d, b)) || (d3 == 0 && onSeg(a, b, c)) ||
         (d4 == 0 && onSeg(a, b, d));
}

// Whether p lies inside or on the counter-clockwise convex polygon v[0..n).
inline bool polygonContains(const Vec2* v, int n, Vec2 p) {
  if (n < 3) return false;
  for (int i = 0; i < n; ++i) {
    Vec2 a = v[i], b = v[i + 1 == n ? 0 : i + 1];
    if (cross(b - a, p - a) < 0) return false;
  }
  return true;
}

// Distance between two convex outlines (point, segment or counter-clockwise polygon), 0 when
// they overlap. Quadratic in the corner counts, which stay small.
inline float outlineDistance(const Vec2* a, int na, const Vec2* b, int nb) {
  if (na == 0 || nb == 0) return std::numeric_limits<float>::infinity();
  if (polygonContains(a, na, b[0]) || polygonContains(b, nb, a[0])) return 0;
  int ea = na < 3 ? na - 1 : na;  // edge counts: a point has none, a segment one
  int eb = nb < 3 ? nb - 1 : nb;
  for (int i = 0; i < ea; ++i)
    for (int j = 0; j < eb; ++j)
      if (segmentsIntersect(a[i], a[(i + 1) % na], b[j], b[(j + 1) % nb])) return 0;
  float best = std::numeric_limits<float>::infinity();
  // Apart, the closest pair has a corner at one end: corners of each against edges of the other.
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < std::max(eb, 1); ++j) best = std::min(best, pointSegmentDistance(a[i], b[j], b[(j + 1) % nb]));
  for (int j = 0; j < nb; ++j)
    for (int i = 0; i < std::max(ea, 1); ++i) best = std::min(best, pointSegmentDistance(b[j], a[i], a[(i + 1) % na]));
  return best;
}

}  // namespace eng::physics_detail
