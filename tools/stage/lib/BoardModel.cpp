// BoardModel: stage geometry off the built scene, and the fast flight.
#include "lib/BoardModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "app/headless/BoardGame.h"
#include "pieces/Batery.h"
#include "pieces/BateryLight.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "pieces/StageSetter.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "scene/BallTemplates.h"
#include "scene/BoardGeometry.h"

namespace stagetool {
namespace {

constexpr int kMaxReflections = 30;
constexpr float kSpeed = 17.0f;  // the magazine's flight speed
// The ball's circle: full radius, its size while waiting, the growth on the throw and the swell
// a colour piece gives it (to 1.5 in 0.2 s, back to 1 in 0.1 s).
constexpr float kRadius = scene::kBallRadius;
constexpr float kStartScale = scene::kBallStartScale;
constexpr float kGrowSeconds = 0.2f;
constexpr float kSwellScale = 1.5f, kSwellSeconds = 0.2f, kBackSeconds = 0.1f;
// The beam reaches its full 20 units in 0.25 s.
constexpr float kBeamSeconds = 0.25f, kBeamLength = 20.0f;

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float segmentPointDistance(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 ab = b - a;
  float len2 = eng::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(eng::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length();
}

// segmentPointDistance along the outline's edge from v[i], its vector and length kept.
float edgePointDistance(const Outline& o, int i, Vec2 p) {
  const Vec2 a = o.v[i], ab = o.edge[i];
  const float len2 = o.len2[i];
  float t = len2 > 0 ? std::clamp(eng::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length();
}

Vec2 edgeNormal(const Outline& o, int i) { return o.normal[i]; }

// Entry parameter of o + t d into the outline, t in (0, maxT]; the normal of the entry edge.
// A ray starting inside or on the outline does not hit it, as with the engine's casts.
bool rayEnter(const Outline& poly, Vec2 o, Vec2 d, float maxT, float* tHit, Vec2* normal) {
  float tIn = -std::numeric_limits<float>::infinity(), tOut = maxT;
  int inEdge = -1;
  for (int i = 0; i < poly.n; ++i) {
    Vec2 n = edgeNormal(poly, i);
    float num = eng::dot(n, poly.v[i] - o);
    float den = eng::dot(n, d);
    if (std::fabs(den) < 1e-12f) {
      if (num < 0) return false;
      continue;
    }
    float t = num / den;
    if (den < 0) {
      if (t > tIn) tIn = t, inEdge = i;
    } else if (t < tOut) {
      tOut = t;
    }
    if (tIn > tOut) return false;
  }
  if (inEdge < 0 || tIn <= 1e-5f) return false;
  *tHit = tIn;
  *normal = edgeNormal(poly, inEdge);
  return true;
}

// Whether the ray can enter the outline before maxT: it must enter the outline's box grown by a
// margin far wider than any rounding, and the outline lies that margin inside it.
struct CastBox {
  float lo[2], hi[2];
};
constexpr float kCastMargin = 1e-3f;
CastBox castBox(const Outline& poly) {
  return {{poly.lo.x - kCastMargin, poly.lo.y - kCastMargin}, {poly.hi.x + kCastMargin, poly.hi.y + kCastMargin}};
}

bool mayEnter(const CastBox& box, Vec2 o, Vec2 d, Vec2 inv, float maxT) {
  float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
  const float from[2] = {o.x, o.y}, by[2] = {d.x, d.y}, over[2] = {inv.x, inv.y};
  const float* lo = box.lo;
  const float* hi = box.hi;
  for (int c = 0; c < 2; ++c) {
    if (by[c] == 0) {
      if (from[c] < lo[c] || from[c] > hi[c]) return false;
      continue;
    }
    float u0 = (lo[c] - from[c]) * over[c], u1 = (hi[c] - from[c]) * over[c];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0), t1 = std::min(t1, u1);
  }
  return t0 <= t1 && t1 > 0 && t0 <= maxT;
}

// The cast boxes of a trace side by side, so that a ray's span in all of them is one pass.
struct CastBoxes {
  std::vector<float> loX, loY, hiX, hiY;
  void clear() { loX.clear(), loY.clear(), hiX.clear(), hiY.clear(); }
  void push(const CastBox& b) { loX.push_back(b.lo[0]), loY.push_back(b.lo[1]), hiX.push_back(b.hi[0]), hiY.push_back(b.hi[1]); }
  CastBox at(size_t j) const { return {{loX[j], loY[j]}, {hiX[j], hiY[j]}}; }
};

// Where a ray with no zero component enters every box as mayEnter works it out, before the
// nearest hit is known.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic")]]
#endif
void boxSpans(const CastBoxes& b, size_t n, Vec2 o, Vec2 inv, float* __restrict enters) {
  const float* __restrict loX = b.loX.data();
  const float* __restrict loY = b.loY.data();
  const float* __restrict hiX = b.hiX.data();
  const float* __restrict hiY = b.hiY.data();
  for (size_t j = 0; j < n; ++j) {
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    float u0 = (loX[j] - o.x) * inv.x, u1 = (hiX[j] - o.x) * inv.x;
    float a = u0 > u1 ? u1 : u0, c = u0 > u1 ? u0 : u1;
    t0 = std::max(t0, a), t1 = std::min(t1, c);
    u0 = (loY[j] - o.y) * inv.y, u1 = (hiY[j] - o.y) * inv.y;
    a = u0 > u1 ? u1 : u0, c = u0 > u1 ? u0 : u1;
    t0 = std::max(t0, a), t1 = std::min(t1, c);
    // A box the ray misses or has behind it enters at no parameter: no comparison holds.
    enters[j] = t0 <= t1 && t1 > 0 ? t0 : std::numeric_limits<float>::quiet_NaN();
  }
}

Outline worldOutline(const eng::Collider2D& c, const eng::Affine2& m) {
  Vec2 local[eng::Collider2D::kMaxLocalVertices];
  float radius = 0;
  int n = std::min(c.localOutline(local, &radius), 8);
  Vec2 pts[8];
  for (int i = 0; i < n; ++i) pts[i] = m.apply(local[i]);
  return makeOutline(pts, n);
}

Outline worldOutline(const eng::Collider2D& c) { return worldOutline(c, c.transform().localToWorld()); }

}  // namespace

Outline makeOutline(const Vec2* pts, int n) {
  Outline o;
  o.n = std::min(n, 8);
  for (int i = 0; i < o.n; ++i) o.v[i] = pts[i];
  float area = 0;
  for (int i = 0; i < o.n; ++i) area += cross2(o.v[i], o.v[(i + 1) % o.n]);
  if (area < 0) std::reverse(o.v, o.v + o.n);  // a mirrored placement turns the winding
  for (int i = 0; i < o.n; ++i) {
    Vec2 e = o.v[(i + 1) % o.n] - o.v[i];
    o.normal[i] = Vec2{e.y, -e.x}.normalized();  // outward for counter-clockwise points
    o.edge[i] = e;
    o.len2[i] = eng::dot(e, e);
  }
  o.convex = o.n >= 2;
  for (int i = 0; i < o.n; ++i)
    for (int j = 0; j < o.n; ++j) o.convex = o.convex && eng::dot(o.normal[i], o.v[j] - o.v[i]) <= 1e-5f;
  o.lo = o.hi = o.v[0];
  for (int i = 1; i < o.n; ++i) {
    o.lo = {std::min(o.lo.x, o.v[i].x), std::min(o.lo.y, o.v[i].y)};
    o.hi = {std::max(o.hi.x, o.v[i].x), std::max(o.hi.y, o.v[i].y)};
  }
  return o;
}

// The root of the least square: sqrt rounds correctly, so it is the least of the edges' distances.
float pointDistance(const Outline& o, Vec2 p) {
  bool inside = true;
  for (int i = 0; i < o.n && inside; ++i) inside = !(cross2(o.edge[i], p - o.v[i]) < 0);
  if (inside) return 0.0f;
  float d2 = std::numeric_limits<float>::infinity();
  for (int i = 0; i < o.n; ++i) {
    const Vec2 a = o.v[i], ab = o.edge[i];
    const float len2 = o.len2[i];
    float t = len2 > 0 ? std::clamp(eng::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 e = a + ab * t - p;
    d2 = std::min(d2, e.x * e.x + e.y * e.y);
  }
  return std::sqrt(d2);
}

// Separating axes: convex outlines overlap unless an edge normal of one separates them.
bool overlaps(const Outline& a, const Outline& b) {
  for (const Outline* p : {&a, &b}) {
    for (int i = 0; i < p->n; ++i) {
      Vec2 n = edgeNormal(*p, i);
      float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
      for (int k = 0; k < a.n; ++k) aMin = std::min(aMin, eng::dot(n, a.v[k])), aMax = std::max(aMax, eng::dot(n, a.v[k]));
      for (int k = 0; k < b.n; ++k) bMin = std::min(bMin, eng::dot(n, b.v[k])), bMax = std::max(bMax, eng::dot(n, b.v[k]));
      if (aMax < bMin || bMax < aMin) return false;
    }
  }
  return true;
}

BoardModel BoardModel::fromGame(headless::BoardGame& game) {
  BoardModel m;
  scene::Board& board = game.board();
  for (const char* name : {"WallLeft", "WallRight", "WallTop", "Floor"}) {
    eng::GameObject* wall = game.world().Find(name);
    if (!wall) continue;
    Piece p;
    p.role = wall->CompareTag(board::kFloorTag) ? Role::Floor : Role::Wall;
    p.shape = worldOutline(*wall->GetComponent<eng::BoxCollider2D>());
    p.reflects = p.role == Role::Wall;
    m.pieces.push_back(p);
  }
  std::map<const Prison*, int> prisonIndex;
  std::map<const eng::Collider2D*, int> bulbByShape;
  std::vector<std::pair<const Key*, int>> keys;
  for (const auto& child : board.stageRoot->children()) {
    const ObjectType* kind = child->GetComponent<ObjectType>();
    if (!kind) continue;  // hint arrows
    Piece p;
    p.entry = m.stagePieces++;
    if (const Lights* l = child->GetComponent<Lights>()) {
      p.role = Role::Bulb;
      p.index = static_cast<int>(m.bulbs.size());
      p.reflects = true;
      p.shape = worldOutline(*l->thisCollider);
      bulbByShape[l->thisCollider] = p.index;
      m.bulbs.push_back({l->thisColor, static_cast<int>(m.pieces.size()), -1});
    } else if (const ColorBar* bar = child->GetComponent<ColorBar>()) {
      p.role = Role::Paint;
      p.index = static_cast<int>(m.paints.size());
      p.reflects = true;
      p.shape = worldOutline(*bar->thisCollider);
      m.paints.push_back({bar->thisColor, bar->isNonColorBox, static_cast<int>(m.pieces.size())});
    } else if (const ColorBox* box = child->GetComponent<ColorBox>()) {
      p.role = Role::Paint;
      p.index = static_cast<int>(m.paints.size());
      p.reflects = true;
      p.shape = worldOutline(*child->GetComponent<eng::PolygonCollider2D>());
      m.paints.push_back({box->thisColor, box->isNonColorBox, static_cast<int>(m.pieces.size())});
    } else if (const Prison* cage = child->GetComponent<Prison>()) {
      p.role = Role::Prison;
      p.index = static_cast<int>(m.prisons.size());
      p.shape = worldOutline(*cage->thisCollider);
      prisonIndex[cage] = p.index;
      m.prisons.push_back({static_cast<int>(m.pieces.size()), 0});
    } else if (const Key* key = child->GetComponent<Key>()) {
      p.role = Role::Key;
      p.index = static_cast<int>(m.keys.size());
      p.shape = worldOutline(*child->GetComponent<eng::BoxCollider2D>());
      keys.push_back({key, p.index});
      m.keys.push_back({-1, static_cast<int>(m.pieces.size())});
    } else if (const Batery* cell = child->GetComponent<Batery>()) {
      p.role = Role::Battery;
      p.index = static_cast<int>(m.batteries.size());
      p.shape = worldOutline(*cell->thisCollider);
      BatteryInfo info{static_cast<int>(m.pieces.size()), {}, 0, {}, {}};
      if (cell->thisLight) {
        // The beam under the battery (the whole turn, mirrored or not), from its resting scale
        // to (0.8, 20) as it grows.
        const eng::Transform& beam = cell->thisLight->transform();
        const eng::Vec3 rest = beam.localScale();
        info.shapeAt = [shape = cell->thisLight->gameObject().GetComponent<eng::BoxCollider2D>(),
                        parent = cell->transform().localToWorld(), at = beam.localPosition().xy(),
                        turn = beam.localEulerAngles(), rest](float grown) {
          Vec2 sc{rest.x + (0.8f - rest.x) * grown, rest.y + (kBeamLength - rest.y) * grown};
          return worldOutline(*shape, parent * eng::Affine2::trs(at, turn, sc));
        };
        info.beam = info.shapeAt(1.0f);
      }
      m.batteries.push_back(info);
    } else {
      continue;
    }
    m.pieces.push_back(p);
  }
  for (auto& [key, index] : keys) {
    auto it = prisonIndex.find(key->pairPrison);
    if (it != prisonIndex.end()) m.keys[index].prison = it->second;
  }
  // A cage holds every bulb its shape overlaps, as it switches each one off at the first step.
  for (size_t c = 0; c < m.prisons.size(); ++c) {
    for (size_t b = 0; b < m.bulbs.size() && b < kMaxTracked; ++b) {
      if (!overlaps(m.pieces[m.prisons[c].piece].shape, m.pieces[m.bulbs[b].piece].shape)) continue;
      m.prisons[c].bulbs |= 1u << b;
      m.bulbs[b].prison = static_cast<int>(c);
    }
  }
  // How far each beam has grown when it first reaches each bulb (it only grows, so halving
  // finds the moment); infinite when it never does.
  for (auto& cell : m.batteries) {
    cell.reach.assign(m.bulbs.size(), std::numeric_limits<float>::infinity());
    if (cell.beam.n == 0) continue;
    for (size_t b = 0; b < m.bulbs.size() && b < kMaxTracked; ++b) {
      const Outline& bulb = m.pieces[m.bulbs[b].piece].shape;
      if (!overlaps(cell.beam, bulb)) continue;
      cell.bulbs |= 1u << b;
      float lo = 0, hi = 1;
      if (overlaps(cell.shapeAt(0), bulb)) hi = 0;
      for (int it = 0; it < 24 && hi > 0; ++it) {
        float mid = (lo + hi) * 0.5f;
        (overlaps(cell.shapeAt(mid), bulb) ? hi : lo) = mid;
      }
      cell.reach[b] = hi;
    }
  }
  BallSpawner& magazine = *board.ballSpawner;
  if (!magazine.spawnBallList.empty()) m.slot = magazine.spawnBallList.front()->transform().position().xy();
  for (const BallThrower* ball : magazine.spawnBallList) m.balls.push_back(ball->ballColor);
  return m;
}

std::string BoardModel::beyondModel() const {
  const std::pair<size_t, const char*> counts[] = {
      {bulbs.size(), "bulbs"}, {prisons.size(), "prisons"}, {keys.size(), "keys"}, {batteries.size(), "batteries"}};
  for (const auto& [n, what] : counts)
    if (n > kMaxTracked)
      return std::to_string(n) + " " + what + ", more than the " + std::to_string(kMaxTracked) + " the board model tracks";
  return {};
}

bool BoardModel::live(const BoardState& s, int bulb) const {
  if (s.lit >> bulb & 1u) return false;
  int cage = bulbs[bulb].prison;
  return cage < 0 || (s.open >> cage & 1u);
}

void BoardModel::trace(const BoardState& s, Vec2 dir, std::vector<Vec2>& path, int& reflections) const {
  path.clear();
  path.reserve(kMaxReflections + 2);
  path.push_back(slot);
  reflections = 0;
  // The pieces the line can meet on this board, in board order.
  thread_local std::vector<int> meets;
  thread_local CastBoxes side;  // their cast boxes, worked out once for every reflection
  thread_local std::vector<float> enters;  // where the ray enters each box
  meets.clear();
  side.clear();
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    if (p.role == Role::Prison || p.role == Role::Key || p.role == Role::Battery) continue;
    if (p.role == Role::Bulb && !live(s, p.index)) continue;
    meets.push_back(static_cast<int>(k));
    side.push(castBox(p.shape));
  }
  enters.resize(meets.size());
  Vec2 origin = slot, d = dir;
  int skip = -1;
  for (int i = 0; i <= kMaxReflections; ++i) {
    float best = std::numeric_limits<float>::infinity();
    int hit = -1;
    Vec2 normal{0, 0};
    const Vec2 inv{d.x != 0 ? 1.0f / d.x : 0.0f, d.y != 0 ? 1.0f / d.y : 0.0f};
    // A slanted ray's span in every box at once, as mayEnter works it out; only the nearest hit
    // so far is left to ask in board order.
    const bool slanted = d.x != 0 && d.y != 0;
    if (slanted) boxSpans(side, meets.size(), origin, inv, enters.data());
    for (size_t j = 0; j < meets.size(); ++j) {
      const int k = meets[j];
      if (k == skip) continue;
      if (slanted ? !(enters[j] <= best) : !mayEnter(side.at(j), origin, d, inv, best))
        continue;
      const Outline& shape = pieces[k].shape;
      float t;
      Vec2 n;
      if (rayEnter(shape, origin, d, best, &t, &n)) best = t, hit = k, normal = n;
    }
    if (hit < 0) return;  // an open board: the path ends at its last point
    Vec2 point = origin + d * best;
    path.push_back(point);
    if (!pieces[hit].reflects || i == kMaxReflections) return;
    ++reflections;
    d = eng::reflect(point - origin, normal).normalized();
    origin = point;
    skip = hit;
  }
}

// ---- the flight as the physics steps see it

namespace {

constexpr float kStep = 0.02f;        // the physics step
constexpr float kSlop = 1e-4f;        // shapes this close count as touching
constexpr float kGrazeMargin = 2e-3f; // closer calls than this are left to the real scene
constexpr double kTweenEps = 1e-5;    // a tween counts as arrived this close to its end

// The gap between the ball's circle and a piece along one step, u in [0, 1]: the centre runs
// along the step's corners by length, the radius goes over linearly.
struct StepMove {
  Vec2 pts[12];
  float at[12];  // fraction of the step's length at each point
  int n = 0;
  float r0 = 0, r1 = 0;
  Vec2 centre(float u) const {
    for (int i = 1; i < n; ++i) {
      if (u > at[i] && i + 1 < n) continue;
      float span = at[i] - at[i - 1];
      float v = span > 0 ? std::clamp((u - at[i - 1]) / span, 0.0f, 1.0f) : 1.0f;
      return pts[i - 1] + (pts[i] - pts[i - 1]) * v;
    }
    return pts[n - 1];
  }
  float radius(float u) const { return r0 + (r1 - r0) * u; }
};

float gapAt(const StepMove& m, const Outline& o, float u) { return pointDistance(o, m.centre(u)) - m.radius(u); }

// First u at which the circle touches the outline within the step, as the physics finds it:
// convex between corners, so a golden section search finds the least gap, and halving back
// from there finds the first touch. *closest gets the least gap of the step, so a graze (a
// touch or a miss by a float's width) can be told.
bool firstTouch(const StepMove& m, const Outline& o, float* toi, float* closest) {
  *closest = std::numeric_limits<float>::infinity();
  constexpr float kGolden = 0.381966f;
  bool found = false;
  for (int k = 0; k + 1 < m.n; ++k) {
    float lo = m.at[k], hi = m.at[k + 1];
    float glo = gapAt(m, o, lo);
    *closest = std::min(*closest, glo);
    if (glo <= kSlop && !found) {
      *toi = lo;
      found = true;
    }
    // Touched, and in deeper than any graze: the least gap decides nothing more.
    if (found && *closest < kSlop - 2 * kGrazeMargin) return true;
    if (!(hi > lo)) continue;
    float x0 = lo, x3 = hi;
    float x1 = x0 + (x3 - x0) * kGolden, x2 = x3 - (x3 - x0) * kGolden;
    float g1 = gapAt(m, o, x1), g2 = gapAt(m, o, x2);
    for (int it = 0; it < 30; ++it) {
      if (g1 < g2) {
        x3 = x2, x2 = x1, g2 = g1;
        x1 = x0 + (x3 - x0) * kGolden;
        g1 = gapAt(m, o, x1);
      } else {
        x0 = x1, x1 = x2, g1 = g2;
        x2 = x3 - (x3 - x0) * kGolden;
        g2 = gapAt(m, o, x2);
      }
    }
    float best = g1 < g2 ? x1 : x2, gbest = std::min(g1, g2);
    float ghi = gapAt(m, o, hi);
    if (ghi < gbest) best = hi, gbest = ghi;
    *closest = std::min(*closest, gbest);
    if (found || gbest > kSlop) continue;
    float apart = lo, touch = best;
    for (int it = 0; it < 24; ++it) {
      float mid = (apart + touch) * 0.5f;
      (gapAt(m, o, mid) <= kSlop ? touch : apart) = mid;
    }
    *toi = touch;
    found = true;
    if (*closest < kSlop - 2 * kGrazeMargin) return true;
  }
  return found;
}

// Whether segment ab comes within `clear` of the outline (meeting it counts). Only ever asked
// with a wide margin: it rules pieces out of a step, never decides a touch. The first close pair
// answers it.
bool segmentWithin(const Outline& o, Vec2 a, Vec2 b, float clear) {
  if (o.n < 2) return true;
  // An edge with the whole segment this far out on its side keeps it farther than that from the
  // outline: far beyond the rounding of the exact test, which would say the same.
  constexpr float kBoundMargin = 1e-3f;
  for (int i = 0; i < o.n && o.convex; ++i) {
    const Vec2 n = o.normal[i], v = o.v[i];
    if (std::min(eng::dot(n, a - v), eng::dot(n, b - v)) > clear + kBoundMargin) return false;
  }
  bool apart = false;
  for (int i = 0; i < o.n && !apart; ++i) {
    const Vec2 e = o.edge[i];
    apart = cross2(e, a - o.v[i]) < 0 && cross2(e, b - o.v[i]) < 0;
  }
  if (!apart && !(a == b)) {
    Vec2 ab = b - a;
    int below = 0, above = 0;
    for (int i = 0; i < o.n; ++i) (cross2(ab, o.v[i] - a) < 0 ? below : above)++;
    apart = below == 0 || above == 0;
  }
  if (!apart) return true;
  for (int i = 0; i < o.n; ++i) {
    const Vec2 c = o.v[i];
    if (edgePointDistance(o, i, a) <= clear || edgePointDistance(o, i, b) <= clear || segmentPointDistance(a, b, c) <= clear)
      return true;
  }
  return false;
}

// Ordering ties as the physics does: by where the pieces lie, lower left first.
bool lowerLeft(const Outline& a, const Outline& b) {
  if (a.lo.x != b.lo.x) return a.lo.x < b.lo.x;
  if (a.lo.y != b.lo.y) return a.lo.y < b.lo.y;
  if (a.hi.x != b.hi.x) return a.hi.x < b.hi.x;
  return a.hi.y < b.hi.y;
}

// The ball's scale at each step: the throw's growth, overridden by the latest swell, each
// picking up from the scale it finds at its first step.
struct BallScale {
  struct Swell {
    int born;    // the step whose contact started it
    float from;  // captured at its first step
  };
  std::vector<Swell> swells;
  float last = kStartScale;
  // Swells are born in step order and asked at later and later steps: the ones over before
  // `over` stay over.
  size_t over = 0;
  static bool overAt(const Swell& s, int step) {
    return (step - s.born) * static_cast<double>(kStep) > kSwellSeconds + kBackSeconds + kStep - kTweenEps;
  }
  float at(int step) {
    double t = step * static_cast<double>(kStep);
    float v = last;
    if (t <= kGrowSeconds + kTweenEps) v = kStartScale + (1.0f - kStartScale) * static_cast<float>(std::min(t / kGrowSeconds, 1.0));
    while (over < swells.size() && overAt(swells[over], step)) ++over;
    for (size_t i = over; i < swells.size(); ++i) {
      Swell& s = swells[i];
      int age = step - s.born;
      double e = age * static_cast<double>(kStep);
      if (age < 1 || overAt(s, step)) continue;
      if (age == 1) s.from = v;
      if (e < kSwellSeconds - kTweenEps) v = s.from + (kSwellScale - s.from) * static_cast<float>(e / kSwellSeconds);
      else if (e < kSwellSeconds + kBackSeconds - kTweenEps) v = kSwellScale + (1.0f - kSwellScale) * static_cast<float>((e - kSwellSeconds) / kBackSeconds);
      else v = 1.0f;
    }
    last = v;
    return v;
  }
  // From `step` on nothing grows or swells: every later step keeps the last scale.
  bool settledAt(int step) const {
    if (step * static_cast<double>(kStep) <= kGrowSeconds + kTweenEps) return false;
    for (size_t i = over; i < swells.size(); ++i) {
      const Swell& s = swells[i];
      if (step - s.born < 1 || !overAt(s, step)) return false;
    }
    return true;
  }
};

// A stable sort: the order it leaves is the only stable one, so the same as std::stable_sort's,
// without the buffer std::stable_sort asks the heap for on every call (short lists, every step).
template <class T, class Less>
[[gnu::always_inline]] inline void stableSortShort(std::vector<T>& v, Less less) {
  if (v.size() > 64) {
    std::stable_sort(v.begin(), v.end(), less);
    return;
  }
  for (size_t i = 1; i < v.size(); ++i) {
    T x = v[i];
    size_t j = i;
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

struct Begin {
  float toi;
  int piece;
};
struct Stretch {
  float from, to;
  int piece;
};
struct NearBox {
  float lo[2], hi[2];
  int piece;
};
// Each thread's working lists, kept from flight to flight.
struct FlightScratch {
  std::vector<float> along;
  std::vector<char> touching;
  std::vector<int> beamBorn, open, candidates, wasNear, seenAt, allPieces;
  std::vector<Begin> begins;
  std::vector<Stretch> stretches;
  std::vector<NearBox> near;
};
thread_local FlightScratch scratch;

}  // namespace

Flight BoardModel::fly(const BoardState& start, Vec2 dir, ColorType ball) const {
  Flight f;
  fly(start, dir, ball, f);
  return f;
}

void BoardModel::fly(const BoardState& start, Vec2 dir, ColorType ball, Flight& f) const {
  f.litAtEnd = 0;
  f.clean = true;
  f.why = "";
  trace(start, dir, f.path, f.reflections);
  BoardState s = start;
  f.after = s;
  if (f.path.size() < 2) {
    f.clean = false;
    return;
  }
  const size_t np = f.path.size();
  std::vector<float>& along = scratch.along;
  along.assign(np, 0.0f);
  for (size_t i = 1; i < np; ++i) along[i] = along[i - 1] + (f.path[i] - f.path[i - 1]).length();
  const float total = along.back();
  const float seconds = total / kSpeed;
  // The flight's last step: the first at which the tween has arrived.
  int last = std::max(1, static_cast<int>((seconds - kTweenEps) / kStep));
  while (last > 1 && (last - 1) * static_cast<double>(kStep) >= seconds - kTweenEps) --last;
  while (last * static_cast<double>(kStep) < seconds - kTweenEps) ++last;
  {
    double frac = seconds / kStep - std::floor(seconds / kStep + 0.5);
    if (std::fabs(frac) < 1e-4) f.clean = false, f.why = "end";  // the last step itself is a close call
  }
  // The tween's progress at t, and how far along the path that is.
  auto progressAt = [&](double t) {
    float e = seconds > 0 ? static_cast<float>(std::min(1.0, t / seconds)) : 1.0f;
    if (t >= seconds - kTweenEps) e = 1.0f;
    return e;
  };
  auto distanceAt = [&](double t) { return progressAt(t) * total; };
  // Asked at later and later times: the segment is looked for from the last one on. Takes the
  // progress the step has already worked out.
  size_t cursor = 1;
  auto pointAt = [&](float e, size_t* segment) {
    float d = e * total;
    if (cursor > 1 && !(along[cursor - 1] <= d)) cursor = 1;
    size_t i = cursor;
    while (i < np && along[i] <= d) ++i;
    cursor = i;
    if (i >= np || e >= 1.0f) {
      *segment = np - 1;
      return f.path.back();
    }
    *segment = i;
    float span = along[i] - along[i - 1];
    float u = span > 0 ? (d - along[i - 1]) / span : 1.0f;
    return f.path[i - 1] + (f.path[i] - f.path[i - 1]) * u;
  };

  BallScale scale;
  ColorType colour = ball;
  uint32_t keysUsed = 0;
  std::vector<char>& touching = scratch.touching;
  touching.assign(pieces.size(), 0);
  std::vector<int>& beamBorn = scratch.beamBorn;  // the step each beam was fired in
  beamBorn.assign(batteries.size(), -1);
  uint32_t fresh = 0;                                // bulbs switched on since the last step
  // A bulb freed inside a beam that stands from an earlier throw meets it at the next step.
  uint32_t standing = 0, freedInBeam = 0;
  for (size_t c = 0; c < batteries.size(); ++c)
    if (start.fired >> c & 1u) standing |= batteries[c].bulbs;
  uint32_t grazed = 0;                               // bulbs a close call decided
  std::vector<Begin>& begins = scratch.begins;

  auto enabled = [&](const Piece& p) {
    switch (p.role) {
      case Role::Bulb: return live(s, p.index);
      case Role::Paint: return true;
      case Role::Key: return !(keysUsed >> p.index & 1u) && (keys[p.index].prison < 0 || !(s.open >> keys[p.index].prison & 1u));
      case Role::Battery: return !(s.fired >> p.index & 1u);
      default: return false;
    }
  };
  // Whether the ball touching the piece now would change anything.
  auto matters = [&](const Piece& p) {
    switch (p.role) {
      case Role::Bulb: return colour == ColorType::rainBow || colour == bulbs[p.index].color;
      case Role::Paint: return !paints[p.index].colourless;
      case Role::Key: return keys[p.index].prison >= 0;
      default: return true;
    }
  };
  // The standing beams light the bulbs they reach, step by step as they grow.
  // Batteries fired in this flight; only their beams grow here.
  uint32_t bornMask = 0;
  auto beamsAt = [&](int step) {
    s.lit |= freedInBeam;
    freedInBeam = 0;
    for (uint32_t left = bornMask; left; left &= left - 1) {
      const int c = std::countr_zero(left);
      if (step <= beamBorn[c]) continue;
      float grown = std::min(1.0f, (step - beamBorn[c]) * kStep / kBeamSeconds);
      // A bulb the standing beam misses has an infinite reach: only its own bulbs can light.
      for (uint32_t mine = batteries[c].bulbs; mine; mine &= mine - 1) {
        const int bi = std::countr_zero(mine);
        if (!(batteries[c].reach[bi] <= grown) || !live(s, bi)) continue;
        if (std::fabs(batteries[c].reach[bi] - grown) < 1e-3f) f.clean = false, f.why = "beam";
        s.lit |= 1u << bi;
      }
    }
  };

  // Only pieces near the path can touch the ball: each keeps the stretches of the path (by
  // distance along it) that pass within the ball's largest reach of its box. Steps outside
  // every stretch look at no piece.
  constexpr float kFar = kRadius * kSwellScale * 1.01f + 0.01f;
  constexpr float kPad = 1e-3f;  // the rounding of a point placed by its distance
  std::vector<Stretch>& stretches = scratch.stretches;
  stretches.clear();
  // The pieces that can touch, with their boxes grown by the reach, for every segment.
  std::vector<NearBox>& near = scratch.near;
  near.clear();
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    if (p.role == Role::Wall || p.role == Role::Floor || p.role == Role::Prison) continue;
    near.push_back({{p.shape.lo.x - kFar, p.shape.lo.y - kFar}, {p.shape.hi.x + kFar, p.shape.hi.y + kFar}, static_cast<int>(k)});
  }
  for (size_t i = 1; i < np; ++i) {
    const Vec2 a = f.path[i - 1], ab = f.path[i] - a;
    const float len = along[i] - along[i - 1];
    for (const NearBox& box : near) {
      const float* lo = box.lo;
      const float* hi = box.hi;
      if (std::max(a.x, a.x + ab.x) < lo[0] || std::min(a.x, a.x + ab.x) > hi[0] ||
          std::max(a.y, a.y + ab.y) < lo[1] || std::min(a.y, a.y + ab.y) > hi[1])
        continue;
      const int k = box.piece;
      // The part of the segment inside the piece's box grown by the reach.
      float t0 = 0, t1 = 1;
      const float from[2] = {a.x, a.y}, by[2] = {ab.x, ab.y};
      for (int c = 0; c < 2 && t0 <= t1; ++c) {
        if (by[c] == 0) {
          if (from[c] < lo[c] || from[c] > hi[c]) t1 = -1;
          continue;
        }
        float u0 = (lo[c] - from[c]) / by[c], u1 = (hi[c] - from[c]) / by[c];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0), t1 = std::min(t1, u1);
      }
      if (t0 > t1) continue;
      stretches.push_back({along[i - 1] + t0 * len - kPad, along[i - 1] + t1 * len + kPad, static_cast<int>(k)});
    }
  }
  stableSortShort(stretches, [](const Stretch& x, const Stretch& y) { return x.from < y.from; });
  size_t nextStretch = 0;
  std::vector<int>& open = scratch.open;  // stretches reached and not yet passed
  std::vector<int>& candidates = scratch.candidates;
  std::vector<int>& wasNear = scratch.wasNear;
  std::vector<int>& seenAt = scratch.seenAt;
  std::vector<int>& allPieces = scratch.allPieces;
  bool lastEveryPiece = false;
  open.clear(), candidates.clear(), wasNear.clear();
  seenAt.assign(pieces.size(), 0);
  float prevDistance = 0;
  StepMove m;

  auto beamsGrown = [&](int step) {
    for (size_t c = 0; c < batteries.size(); ++c)
      if (beamBorn[c] >= 0 && (step <= beamBorn[c] || std::min(1.0f, (step - beamBorn[c]) * kStep / kBeamSeconds) != 1.0f))
        return false;
    return true;
  };

  Vec2 prev = f.path.front();
  float prevRadius = kRadius * kStartScale;
  size_t prevSegment = 1;
  int placed = 0;  // the step prev belongs to
  // Beyond the flight the beams go on growing; the judge of this throw has already looked.
  for (int step = 1; step <= last; ++step) {
    const float progress = progressAt(step * static_cast<double>(kStep));
    const float distance = progress * total;
    const float radius = kRadius * scale.at(step);
    // The open stretches' pieces change only when a stretch opens or passes.
    bool changed = false;
    while (nextStretch < stretches.size() && stretches[nextStretch].from <= distance) {
      open.push_back(static_cast<int>(nextStretch++));
      changed = true;
    }
    size_t kept = 0;
    for (int i : open)
      if (!(stretches[i].to < prevDistance)) open[kept++] = i;
    if (changed || kept != open.size()) {
      open.resize(kept);
      changed = true;
      candidates.clear();
      for (int i : open) candidates.push_back(stretches[i].piece);
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    size_t segment = prevSegment;
    Vec2 now = prev;
    bool everyPiece = false;
    if (!candidates.empty()) {
      if (placed != step - 1) prev = pointAt(progressAt((step - 1) * static_cast<double>(kStep)), &prevSegment);
      now = pointAt(progress, &segment);
      // A step over more corners than it can hold looks at every piece.
      everyPiece = segment - prevSegment >= 9;
    }
    if (everyPiece && allPieces.size() != pieces.size()) {
      allPieces.clear();
      for (size_t k = 0; k < pieces.size(); ++k) allPieces.push_back(static_cast<int>(k));
    }
    const std::vector<int>& nearNow = everyPiece ? allPieces : candidates;
    // A piece no longer near was not touched at the end of this step. The same pieces as the
    // last step's leave nothing to do.
    if (changed || everyPiece || lastEveryPiece) {
      for (int k : nearNow) seenAt[k] = step;
      for (int k : wasNear)
        if (seenAt[k] != step) touching[k] = 0;
      wasNear.assign(nearNow.begin(), nearNow.end());
    }
    lastEveryPiece = everyPiece;
    begins.clear();
    if (!nearNow.empty()) {
      m.pts[0] = prev;
      m.at[0] = 0;
      m.n = 1;
      for (size_t c = prevSegment; c < segment && m.n < 11; ++c) m.pts[m.n++] = f.path[c];
      m.pts[m.n++] = now;
      float length = 0;
      for (int i = 1; i < m.n; ++i) length += (m.pts[i] - m.pts[i - 1]).length();
      for (int i = 1; i < m.n; ++i)
        m.at[i] = length > 0 ? m.at[i - 1] + (m.pts[i] - m.pts[i - 1]).length() / length : 1.0f;
      m.at[m.n - 1] = 1.0f;
      m.r0 = prevRadius;
      m.r1 = radius;

      Vec2 lo = now, hi = now;
      for (int i = 0; i < m.n; ++i) lo = {std::min(lo.x, m.pts[i].x), std::min(lo.y, m.pts[i].y)}, hi = {std::max(hi.x, m.pts[i].x), std::max(hi.y, m.pts[i].y)};
      const float reach = std::max(m.r0, m.r1) + kGrazeMargin;
      // Farther than this, a piece can neither be touched nor grazed on the step.
      const float clear = reach + kSlop + 1e-3f;
      for (int k : nearNow) {
        const Piece& p = pieces[k];
        if (p.role == Role::Wall || p.role == Role::Floor || p.role == Role::Prison || !enabled(p)) {
          touching[k] = 0;
          continue;
        }
        if (hi.x + reach < p.shape.lo.x || lo.x - reach > p.shape.hi.x || hi.y + reach < p.shape.lo.y || lo.y - reach > p.shape.hi.y) {
          touching[k] = 0;
          continue;
        }
        bool far = true;
        for (int i = 1; i < m.n && far; ++i) far = !segmentWithin(p.shape, m.pts[i - 1], m.pts[i], clear);
        if (far) {
          touching[k] = 0;
          continue;
        }
        if (p.role == Role::Bulb && (fresh >> p.index & 1u)) touching[k] = 0;
        // Still in touch: no begin and no graze, whatever the step does; the search would find a
        // touch whenever the step ends in one.
        if (touching[k]) {
          touching[k] = gapAt(m, p.shape, 1.0f) <= kSlop;
          continue;
        }
        // In deeper than any graze where the step starts, ends or turns: the search would find a
        // touch there, and when it touched only matters beside another begin of the step.
        float deepest = std::numeric_limits<float>::infinity(), atEnd = 0;
        for (int i = 0; i < m.n; ++i) deepest = std::min(deepest, atEnd = gapAt(m, p.shape, m.at[i]));
        if (deepest < kSlop - 2 * kGrazeMargin) {
          begins.push_back({-1.0f, k});
          touching[k] = atEnd <= kSlop;  // m.at ends at 1
          continue;
        }
        float toi = 0, closest = 0;
        bool during = firstTouch(m, p.shape, &toi, &closest);
        // A begin that hangs on a float's width: a pair not yet touching whose closest approach
        // is a graze, on a piece whose touch would change something. (Leaving a piece it touched
        // decides nothing until the ball comes back.)
        if (!touching[k] && std::fabs(closest - kSlop) < kGrazeMargin && matters(p)) {
          // A bulb lit later in the flight anyway does not care when (the path is already set).
          if (p.role == Role::Bulb) grazed |= 1u << p.index;
          else f.clean = false, f.why = "graze";
        }
        bool endTouch = during && gapAt(m, p.shape, 1.0f) <= kSlop;
        if (during && !touching[k]) begins.push_back({toi, k});
        touching[k] = endTouch;
      }
    }
    fresh = 0;
    if (begins.size() > 1)
      for (Begin& e : begins)
        if (e.toi < 0) {
          float closest = 0;
          firstTouch(m, pieces[e.piece].shape, &e.toi, &closest);
        }
    stableSortShort(begins, [&](const Begin& x, const Begin& y) {
      if (x.toi != y.toi) return x.toi < y.toi;
      return lowerLeft(pieces[x.piece].shape, pieces[y.piece].shape);
    });
    for (size_t i = 0; i + 1 < begins.size(); ++i)
      if (begins[i + 1].toi - begins[i].toi < 1e-4f) {
        const Piece& x = pieces[begins[i].piece];
        const Piece& y = pieces[begins[i + 1].piece];
        if ((x.role != y.role || x.role == Role::Paint) && matters(x) && matters(y))
          f.clean = false, f.why = "order";  // too close to order by the float noise
      }
    // Contacts in the order of impact. The beams were tested before the ball's begins are
    // delivered only in the same step: their bulbs light whichever comes first.
    beamsAt(step);
    for (const Begin& e : begins) {
      const Piece& p = pieces[e.piece];
      if (!enabled(p)) continue;  // switched off by an earlier contact of this step
      switch (p.role) {
        case Role::Bulb:
          if (colour == ColorType::rainBow || colour == bulbs[p.index].color) s.lit |= 1u << p.index;
          break;
        case Role::Paint: {
          const PaintInfo& paint = paints[p.index];
          if (paint.colourless) break;
          colour = paint.color;
          scale.swells.push_back({step, 0});
          break;
        }
        case Role::Key: {
          keysUsed |= 1u << p.index;
          int cage = keys[p.index].prison;
          if (cage < 0) break;
          uint32_t freed = prisons[cage].bulbs & ~s.lit;
          s.open |= 1u << cage;
          fresh |= freed;
          freedInBeam |= freed & standing;
          break;
        }
        case Role::Battery:
          s.fired |= 1u << p.index;
          beamBorn[p.index] = step;
          bornMask |= 1u << p.index;
          break;
        default:
          break;
      }
    }
    if (!nearNow.empty()) prev = now, prevSegment = segment, placed = step;
    prevRadius = radius;
    prevDistance = distance;
    // Nothing near, the ball's size settled and every beam grown (this step has lit what they
    // reach): the steps until the next stretch opens would change nothing, so go straight there.
    if (nearNow.empty() && scale.settledAt(step + 1) && beamsGrown(step)) {
      int to = last + 1;  // the first step that reaches the next stretch
      if (nextStretch < stretches.size()) {
        const float from = stretches[nextStretch].from;
        const double guess = total > 0 ? static_cast<double>(from) / total * seconds / kStep : 0.0;
        to = static_cast<int>(std::clamp(std::floor(guess), static_cast<double>(step + 1), static_cast<double>(last + 1)));
        while (to > step + 1 && distanceAt((to - 1) * static_cast<double>(kStep)) >= from) --to;
        while (to <= last && distanceAt(to * static_cast<double>(kStep)) < from) ++to;
      }
      if (to - 1 > step) {
        step = to - 1;
        prevDistance = distanceAt(step * static_cast<double>(kStep));
      }
    }
  }
  if (grazed & ~s.lit) f.clean = false, f.why = "graze";
  f.litAtEnd = s.lit;
  // After the flight the beams still grow to their full length before the next throw.
  for (int step = last + 1; step <= last + static_cast<int>(kBeamSeconds / kStep) + 2; ++step) beamsAt(step);
  f.after = s;
}

}  // namespace stagetool
