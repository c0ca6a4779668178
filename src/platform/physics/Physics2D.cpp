#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/ConvexHull.h"

namespace eng {

namespace pd = physics_detail;

namespace {

// Shapes closer than this count as touching, so shapes laid edge to edge report.
constexpr float kTouchSlop = 1e-4f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Aabb outlineBox(const Vec2* v, int n, float r) {
  Aabb b{v[0], v[0]};
  for (int i = 1; i < n; ++i) {
    b.min = {std::min(b.min.x, v[i].x), std::min(b.min.y, v[i].y)};
    b.max = {std::max(b.max.x, v[i].x), std::max(b.max.y, v[i].y)};
  }
  b.min -= Vec2{r, r};
  b.max += Vec2{r, r};
  return b;
}

Aabb merge(const Aabb& a, const Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)}, {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// The hull of the points of `count` outlines (a whole move: every placement at its corners and
// ends) into out; false when it has more corners than `room`.
bool hullOf(int count, const Vec2* const* outlines, const int* n, Vec2* out, int* outN, int room) {
  constexpr int kMaxPoints = 512;
  // Left unset: only what is written is read, and zeroing 12 KB at every moving shape's step
  // cost more than the hull.
  alignas(Vec2) unsigned char ptsRoom[kMaxPoints * sizeof(Vec2)];
  alignas(Vec2) unsigned char hullRoom[2 * kMaxPoints * sizeof(Vec2)];
  static_assert(std::is_trivially_copyable_v<Vec2> && std::is_trivially_destructible_v<Vec2>);
  Vec2* pts = reinterpret_cast<Vec2*>(ptsRoom);
  Vec2* hull = reinterpret_cast<Vec2*>(hullRoom);
  int m = 0;
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < n[i]; ++k) {
      if (m == kMaxPoints) return false;
      pts[m++] = outlines[i][k];
    }
  int h = physics_detail::convexHull(pts, m, hull);
  if (h > room) return false;
  std::copy(hull, hull + h, out);
  *outN = h;
  return true;
}


}  // namespace

Physics2D::Physics2D() = default;

Physics2D::~Physics2D() {
  for (Slot& s : slots_) {
    if (!s.collider) continue;
    s.collider->physics_ = nullptr;
    s.collider->slot_ = -1;
  }
}

// ---------------------------------------------------------------- registration

void Physics2D::attach(Collider2D& c) {
  if (!world_) world_ = &c.world();
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
    hot_.emplace_back();
    chains_.emplace_back();
  }
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.collider = &c;
  s.enabled = s.placed = s.moved = false;
  s.fresh = true;
  s.touching.clear();
  hot_[static_cast<size_t>(slot)] = {};
  chains_[static_cast<size_t>(slot)] = {};
  publishRayBox(slot);
  ++rayVersion_;
  markDirty(slot);
  c.physics_ = this;
  c.slot_ = slot;
  markPending(slot);
}

void Physics2D::detach(Collider2D& c) {
  int slot = c.slot_;
  if (slot < 0) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  endTouches(slot);
  if (s.pending) std::erase(pending_, slot);
  s = {};  // a stale entry in dirty_ is passed over (listed is false)
  hot_[static_cast<size_t>(slot)] = {};
  chains_[static_cast<size_t>(slot)] = {};
  publishRayBox(slot);
  ++rayVersion_;
  freeSlots_.push_back(slot);
  c.physics_ = nullptr;
  c.slot_ = -1;
}

// Cheap on purpose: the guide trace switches a shape off and on around single casts. The
// placement is kept, so switching back on costs a flag.
void Physics2D::enable(Collider2D& c) {
  Slot& s = slots_[static_cast<size_t>(c.slot_)];
  if (s.enabled) return;
  s.enabled = true;
  s.fresh = true;
  markDirty(c.slot_);
  Hot& h = hot_[static_cast<size_t>(c.slot_)];
  h.live = s.placed && s.cur.n > 0;
  publishRayBox(c.slot_);
  ++rayVersion_;
}

void Physics2D::disable(Collider2D& c) {
  Slot& s = slots_[static_cast<size_t>(c.slot_)];
  if (!s.enabled) return;
  s.enabled = false;
  ++s.offCount;
  hot_[static_cast<size_t>(c.slot_)].live = false;
  publishRayBox(c.slot_);
  ++rayVersion_;
  if (!s.touching.empty()) endTouches(c.slot_);
}

void Physics2D::markPending(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.pending) return;
  s.pending = true;
  pending_.push_back(slot);
}

void Physics2D::markDirty(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.listed) return;
  s.listed = true;
  dirty_.push_back(slot);
}

int Physics2D::shapeCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.collider && s.enabled; }));
}

// ---------------------------------------------------------------- placement

void Physics2D::copyOutline(Outline& to, const Outline& from) {
  to.n = from.n;
  to.radius = from.radius;
  std::copy(from.v, from.v + from.n, to.v);
}

bool Physics2D::chainStands(int slot) const {
  const Chain& c = chains_[static_cast<size_t>(slot)];
  for (int i = 0; i < c.length; ++i)
    if (c.link[i].t->version() != c.link[i].version) return false;
  return c.length > 0;
}

void Physics2D::keepChain(int slot, const Transform& t) {
  Chain& c = chains_[static_cast<size_t>(slot)];
  int i = 0;
  for (const Transform* link = &t; link; link = link->parent(), ++i) {
    if (i == kMaxChain) {  // too deep to key: placed again every time
      c.length = 0;
      return;
    }
    c.link[i] = {link, link->version()};
  }
  c.length = i;
}

void Physics2D::place(int slot, bool force) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  Hot& h = hot_[static_cast<size_t>(slot)];
  s.pending = false;
  Collider2D& c = *s.collider;
  if (h.trigger != c.isTrigger()) ++rayVersion_;
  h.trigger = c.isTrigger();
  const Transform& t = c.transform();
  if (!force && s.placed && chainStands(slot)) return;
  const bool wasPlaced = s.placed, wasLive = h.live;
  Outline& was = scratch_.was;
  copyOutline(was, s.cur);
  if (s.placed && !s.changed) {  // keep the last step's placement to sweep from
    copyOutline(s.prev, s.cur);
    s.prevBox = h.box;
    s.prevAnchor = s.anchor;
    s.changed = true;
    markDirty(slot);
  }

  Vec2 local[Collider2D::kMaxLocalVertices];
  float radius = 0;
  int n = c.localOutline(local, &radius);
  // The shape is placed as it is drawn: by the full world matrix, whose turns about x or y
  // mirror it. A circle takes the larger stretch as its radius.
  const Affine2 p = t.localToWorld();
  s.anchor = {p.tx, p.ty};
  const float det = p.determinant();
  bool degenerate = n >= 3 && det == 0;
  Outline& g = s.cur;
  g.n = degenerate ? 0 : n;
  g.radius = radius * std::max(std::hypot(p.a, p.b), std::hypot(p.c, p.d));
  for (int i = 0; i < g.n; ++i) g.v[i] = p.apply(local[i]);
  if (g.n >= 3 && det < 0) std::reverse(g.v, g.v + g.n);  // mirrored
  for (int i = 0; i < g.n && g.n >= 3; ++i) {
    Vec2 e = g.v[i + 1 == g.n ? 0 : i + 1] - g.v[i];
    s.normals[i] = Vec2{e.y, -e.x}.normalized();
  }
  if (g.n > 0) h.box = outlineBox(g.v, g.n, g.radius);
  h.live = s.enabled && g.n > 0;
  publishRayBox(slot);
  if (!wasPlaced || wasLive != h.live || !sameOutline(was, g)) ++rayVersion_;
  s.placed = true;
  keepChain(slot, t);
}

void Physics2D::placePending() {
  for (int slot : pending_)
    if (slots_[static_cast<size_t>(slot)].collider) place(slot, true);
  pending_.clear();
}

// Most shapes lie still: a glance at their links' versions, and nothing is placed again.
void Physics2D::syncTransforms() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.collider || (!s.pending && s.placed && chainStands(static_cast<int>(i)))) continue;
    place(static_cast<int>(i), s.pending);
  }
  pending_.clear();
  if (world_) syncedFrame_ = world_->time().frameCount;
}

void Physics2D::syncIfNewFrame() {
  if (world_ && world_->time().frameCount != syncedFrame_) {
    syncTransforms();
    return;
  }
  if (!pending_.empty()) placePending();
}

// ---------------------------------------------------------------- ray queries

// Box2D's formulation: clip the ray against each edge's half-plane, keeping the latest entry
// and the earliest exit. An origin inside or on the outline never records an entry, so it
// does not hit.
#if defined(__GNUC__)
#define LUMEN_RAY_INLINE inline __attribute__((always_inline))
#else
#define LUMEN_RAY_INLINE inline
#endif

// The exact tests are inlined into the sweeps: a call would pass the ray through the stack, a
// store and a reload on every cast's critical path.
LUMEN_RAY_INLINE bool Physics2D::rayShape(int slot, Vec2 o, Vec2 d, float maxT, float* tOut, Vec2* nOut) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  const Outline& g = s.cur;
  if (g.n == 1) {
    // |o + t d - c|^2 = r^2 with |d| = 1: t^2 + 2 b t + cc = 0.
    Vec2 m = o - g.v[0];
    float b = dot(m, d), cc = dot(m, m) - g.radius * g.radius;
    if (cc <= 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxT) return false;
    *tOut = t;
    *nOut = (m + d * t).normalized();
    return true;
  }
  if (g.n < 3) return false;
  // Every edge's numerator, denominator and quotient first, four edges per instruction where
  // SSE2 is there (the very operations of the one-edge form, so the very bits), with which way
  // each edge faces the ray as bits; then the clipping walked in edge order. The divisions no
  // longer wait on each other.
  alignas(16) float num[kMaxVerts], den[kMaxVerts], quo[kMaxVerts];
  uint32_t facing = 0, away = 0, beside = 0;  // den < 0, den > 0, den == 0 with the ray outside
#if defined(__SSE2__)
  const __m128 ox = _mm_set1_ps(o.x), oy = _mm_set1_ps(o.y), dx = _mm_set1_ps(d.x), dy = _mm_set1_ps(d.y);
  const __m128 zero = _mm_setzero_ps();
  for (int i = 0; i < g.n; i += 4) {  // outlines and normals have room for whole blocks
    const __m128 v01 = _mm_loadu_ps(&g.v[i].x), v23 = _mm_loadu_ps(&g.v[i + 2].x);
    const __m128 n01 = _mm_loadu_ps(&s.normals[i].x), n23 = _mm_loadu_ps(&s.normals[i + 2].x);
    const __m128 vx = _mm_shuffle_ps(v01, v23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 vy = _mm_shuffle_ps(v01, v23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 nx = _mm_shuffle_ps(n01, n23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 ny = _mm_shuffle_ps(n01, n23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 nu = _mm_add_ps(_mm_mul_ps(nx, _mm_sub_ps(vx, ox)), _mm_mul_ps(ny, _mm_sub_ps(vy, oy)));
    const __m128 de = _mm_add_ps(_mm_mul_ps(nx, dx), _mm_mul_ps(ny, dy));
    _mm_store_ps(num + i, nu);
    _mm_store_ps(den + i, de);
    _mm_store_ps(quo + i, _mm_div_ps(nu, de));
    facing |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(de, zero))) << i;
    away |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmpgt_ps(de, zero))) << i;
    beside |= static_cast<uint32_t>(_mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(de, zero), _mm_cmplt_ps(nu, zero)))) << i;
  }
  const uint32_t edges = g.n >= 32 ? ~0u : (1u << g.n) - 1;
  facing &= edges, away &= edges, beside &= edges;
#else
  for (int i = 0; i < g.n; ++i) {
    num[i] = dot(s.normals[i], g.v[i] - o);
    den[i] = dot(s.normals[i], d);
    quo[i] = num[i] / den[i];
    facing |= static_cast<uint32_t>(den[i] < 0) << i;
    away |= static_cast<uint32_t>(den[i] > 0) << i;
    beside |= static_cast<uint32_t>(den[i] == 0 && num[i] < 0) << i;
  }
#endif
  if (beside) return false;  // runs alongside an edge, outside it
  float lower = 0, upper = maxT;
  int index = -1;
  for (int i = 0; i < g.n; ++i) {
    if ((facing >> i) & 1u) {
      if (num[i] < lower * den[i]) lower = quo[i], index = i;
    } else if ((away >> i) & 1u) {
      if (num[i] < upper * den[i]) upper = quo[i];
    }
    if (upper < lower) return false;
  }
  if (index < 0) return false;
  *tOut = lower;
  *nOut = s.normals[index];
  return true;
}

void Physics2D::publishRayBox(int slot) {
  const size_t i = static_cast<size_t>(slot);
  if (rayMinX_.size() < hot_.size()) {
    const size_t padded = (hot_.size() + 3) & ~size_t{3};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    rayMinX_.resize(padded, kInf), rayMinY_.resize(padded, kInf);
    rayMaxX_.resize(padded, -kInf), rayMaxY_.resize(padded, -kInf);
    rayNegMinX_.resize(padded, -kInf), rayNegMinY_.resize(padded, -kInf);
    rayNegMaxX_.resize(padded, kInf), rayNegMaxY_.resize(padded, kInf);
    rayEntries_.resize(padded);
  }
  const Hot& h = hot_[i];
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (!h.live) {
    rayMinX_[i] = rayMinY_[i] = rayNegMaxX_[i] = rayNegMaxY_[i] = kInf;
    rayMaxX_[i] = rayMaxY_[i] = rayNegMinX_[i] = rayNegMinY_[i] = -kInf;
    return;
  }
  // Grown by far more than the sweep's rounding: a ray the exact test finds always enters.
  auto grow = [](float v) { return 1e-5f * (1 + std::fabs(v)); };
  const Aabb& b = h.box;
  rayMinX_[i] = b.min.x - grow(b.min.x), rayMinY_[i] = b.min.y - grow(b.min.y);
  rayMaxX_[i] = b.max.x + grow(b.max.x), rayMaxY_[i] = b.max.y + grow(b.max.y);
  rayNegMinX_[i] = -rayMinX_[i], rayNegMinY_[i] = -rayMinY_[i];
  rayNegMaxX_[i] = -rayMaxX_[i], rayNegMaxY_[i] = -rayMaxY_[i];
}

namespace {

// How far inside its box's entry a shape's exact hit may still come, relative to the distance,
// for the rounding of the two tests.
constexpr float kEntrySlack = 1e-4f;
// Up to this many candidates are all tested exactly, in no particular order.
constexpr size_t kTestAllCandidates = 4;
// Boards of up to this many shapes test every box the ray enters, as the sweep finds it.
constexpr size_t kTestInSweep = 32;

// 1 / d, with a huge finite stand-in for an axis the ray runs (all but) parallel to: no
// infinity in it, so no 0 * inf and no NaN in the slab tests.
constexpr float kHugeInverse = 1e30f;
float inverseOf(float v) { return std::fabs(v) > 1e-30f ? 1 / v : kHugeInverse; }
Vec2 inverseOf(Vec2 d) { return {inverseOf(d.x), inverseOf(d.y)}; }

}  // namespace

// One shape's exact test against the query's filters, kept when it is the nearest so far
// (ties: the shape lying lower left). The exact test runs to the query's full length, so the
// result does not depend on the order shapes are tried in.
LUMEN_RAY_INLINE void Physics2D::rayCandidate(int slot, Vec2 o, Vec2 d, float maxT, uint32_t layerMask, const Collider2D* ignore,
                             RayBest& best) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.collider == ignore) return;
  if (hot_[static_cast<size_t>(slot)].trigger && !queriesHitTriggers_) return;
  const int layer = s.collider->gameObject().layer();
  if (layer < 0 || layer >= 32 || !((1u << layer) & layerMask) || s.collider->isDestroyed()) return;
  float t;
  Vec2 n;
  if (!rayShape(slot, o, d, maxT, &t, &n)) return;
  if (best.slot >= 0 && (t > best.t || (t == best.t && !keyLess(slot, best.slot)))) return;
  best = {t, slot, n};
}

RaycastHit2D Physics2D::rayHit(const RayBest& best, Vec2 o, Vec2 d, float len) const {
  if (best.slot < 0) return {};
  RaycastHit2D hit;
  hit.point = o + d * best.t;
  hit.normal = best.normal;
  hit.distance = best.t;
  hit.fraction = best.t / len;
  hit.collider = slots_[static_cast<size_t>(best.slot)].collider;
  return hit;
}

// Sweep: slab tests four boxes at a time on the direction as given, so it need not wait for the
// square root and division that make the unit direction only the exact tests use. Each axis is
// flipped to run the ray's way (the near and far sides picked once per ray by the direction's
// signs), and the slabs are compared cross-multiplied, without a division: the ray enters a box
// when both far sides lie ahead and each near side comes before the other axis's far side. An
// empty box (min +inf, max -inf) has its far sides at -inf and is never entered. Every box
// entered is a candidate (the shape left out by `ignore` never is). A handful of candidates are
// all tested exactly: independent tests that overlap. More are sorted by where their boxes are
// entered and tested nearest first: a shape lies inside its box, so once a box is entered beyond
// the best hit (by more than the rounding of the two tests) no later one can come nearer.
RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask, const Collider2D* ignore) {
  if (!finite(origin) || !finite(direction) || !(maxDistance >= 0)) return {};
  // The squared length decides what the length would (positive, finite) without its square
  // root; a direction of length 1 to the last bit (the tracer's, mostly: x * x + y * y is 1 or
  // the float above it) is its own unit direction, x / 1 == x, so it needs no root at all.
  const float sq = direction.x * direction.x + direction.y * direction.y;
  if (!(sq > 0) || !std::isfinite(sq)) return {};
  const bool unit = sq == 1.0f || sq == 0x1.000002p0f;
  const float len = unit ? 1.0f : std::sqrt(sq);
  syncIfNewFrame();
  // Each axis as the ray runs it: a ray running towards -x sees the board mirrored, its boxes
  // from -max to -min (kept negated) and its origin at -x.
  const bool posX = direction.x >= 0, posY = direction.y >= 0;
  const float* nearX = posX ? rayMinX_.data() : rayNegMaxX_.data();
  const float* farX = posX ? rayMaxX_.data() : rayNegMinX_.data();
  const float* nearY = posY ? rayMinY_.data() : rayNegMaxY_.data();
  const float* farY = posY ? rayMaxY_.data() : rayNegMinY_.data();
  const float runOx = posX ? origin.x : -origin.x, runOy = posY ? origin.y : -origin.y;
  const float runX = std::fabs(direction.x), runY = std::fabs(direction.y);
  const size_t blocks = rayMinX_.size();
  const Vec2 d = unit ? direction : direction / len;
#if defined(__SSE2__)
  const __m128 ox = _mm_set1_ps(runOx), oy = _mm_set1_ps(runOy);
  const __m128 rx = _mm_set1_ps(runX), ry = _mm_set1_ps(runY);
  const __m128 zero = _mm_setzero_ps();
  auto entered = [&](size_t b) {  // one bit per box of the block at b
    const __m128 nx = _mm_sub_ps(_mm_loadu_ps(nearX + b), ox), fx = _mm_sub_ps(_mm_loadu_ps(farX + b), ox);
    const __m128 ny = _mm_sub_ps(_mm_loadu_ps(nearY + b), oy), fy = _mm_sub_ps(_mm_loadu_ps(farY + b), oy);
    const __m128 ahead = _mm_and_ps(_mm_cmpge_ps(fx, zero), _mm_cmpge_ps(fy, zero));
    const __m128 cross = _mm_and_ps(_mm_cmple_ps(_mm_mul_ps(nx, ry), _mm_mul_ps(fy, rx)),
                                    _mm_cmple_ps(_mm_mul_ps(ny, rx), _mm_mul_ps(fx, ry)));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(ahead, cross)));
  };
#else
  auto entered = [&](size_t b) {
    unsigned lanes = 0;
    for (size_t k = 0; k < 4; ++k) {
      const size_t i = b + k;
      const float nx = nearX[i] - runOx, fx = farX[i] - runOx, ny = nearY[i] - runOy, fy = farY[i] - runOy;
      if (fx >= 0 && fy >= 0 && nx * runY <= fy * runX && ny * runX <= fx * runY) lanes |= 1u << k;
    }
    return lanes;
  };
#endif
  RayBest best{maxDistance, -1, {}};
  if (blocks <= kTestInSweep) {
    // A small board: every box entered is tested on the spot (the ignored shape, always entered
    // where the ray starts on it, is turned away by its first check). Which lanes are set is a
    // branch, not data the tests wait on, so the exact tests start while the sweep still runs.
    for (size_t b = 0; b < blocks; b += 4) {
      const unsigned lanes = entered(b);
      if (!lanes) continue;
      const int at = static_cast<int>(b);
      if (lanes & 1u) rayCandidate(at, origin, d, maxDistance, layerMask, ignore, best);
      if (lanes & 2u) rayCandidate(at + 1, origin, d, maxDistance, layerMask, ignore, best);
      if (lanes & 4u) rayCandidate(at + 2, origin, d, maxDistance, layerMask, ignore, best);
      if (lanes & 8u) rayCandidate(at + 3, origin, d, maxDistance, layerMask, ignore, best);
    }
    return rayHit(best, origin, d, len);
  }
  RayEntry* found = rayEntries_.data();
  size_t n = 0;
  const size_t skip = ignore && ignore->physics_ == this && ignore->slot_ >= 0 ? static_cast<size_t>(ignore->slot_) : blocks;
  for (size_t b = 0; b < blocks; b += 4) {
    unsigned lanes = entered(b);
    if (skip - b < 4) lanes &= ~(1u << (skip - b));
    for (; lanes; lanes &= lanes - 1) found[n++].slot = static_cast<int>(b + static_cast<unsigned>(std::countr_zero(lanes)));
  }
  if (n <= kTestAllCandidates) {
    for (size_t i = 0; i < n; ++i) rayCandidate(found[i].slot, origin, d, maxDistance, layerMask, ignore, best);
    return rayHit(best, origin, d, len);
  }
  // Where each box is entered, along the unit direction (an axis the ray runs all but parallel
  // to gives a huge finite stand-in: no 0 * inf).
  const Vec2 inv = inverseOf(d);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(found[i].slot);
    const float tx = ((posX ? rayMinX_[k] : rayMaxX_[k]) - origin.x) * inv.x;
    const float ty = ((posY ? rayMinY_[k] : rayMaxY_[k]) - origin.y) * inv.y;
    found[i].t = std::max(std::max(tx, ty), 0.0f);
  }
  for (size_t i = 1; i < n; ++i)  // a handful: insertion sort
    for (size_t k = i; k > 0 && found[k].t < found[k - 1].t; --k) std::swap(found[k], found[k - 1]);
  for (size_t i = 0; i < n; ++i) {
    if (best.slot >= 0 && found[i].t > best.t + kEntrySlack * (1 + best.t)) break;
    rayCandidate(found[i].slot, origin, d, maxDistance, layerMask, ignore, best);
  }
  return rayHit(best, origin, d, len);
}

RaycastHit2D Physics2D::raycastPlain(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask,
                                     const Collider2D* ignore) {
  float len = direction.length();
  if (!finite(origin) || !finite(direction) || !(len > 0) || !(maxDistance >= 0)) return {};
  syncIfNewFrame();
  const Vec2 d = direction / len;
  RayBest best{maxDistance, -1, {}};
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].live) rayCandidate(static_cast<int>(i), origin, d, maxDistance, layerMask, ignore, best);
  return rayHit(best, origin, d, len);
}

// ---------------------------------------------------------------- contacts

bool Physics2D::hasTouch(int a, int b) const {
  const auto& t = slots_[static_cast<size_t>(a)].touching;
  return std::find(t.begin(), t.end(), b) != t.end();
}

void Physics2D::addTouch(int a, int b) {
  slots_[static_cast<size_t>(a)].touching.push_back(b);
  slots_[static_cast<size_t>(b)].touching.push_back(a);
}

void Physics2D::removeTouch(int a, int b) {
  std::erase(slots_[static_cast<size_t>(a)].touching, b);
  std::erase(slots_[static_cast<size_t>(b)].touching, a);
}

void Physics2D::endTouches(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  for (int other : s.touching) std::erase(slots_[static_cast<size_t>(other)].touching, slot);
  s.touching.clear();
}

bool Physics2D::isTouching(const Collider2D& a, const Collider2D& b) const {
  if (a.physics_ != this || b.physics_ != this || a.slot_ < 0 || b.slot_ < 0) return false;
  return hasTouch(a.slot_, b.slot_);
}

// Where shapes lie, for ordering ties: lower left first, by their bounds.
bool Physics2D::keyLess(int a, int b) const {
  const Aabb& x = hot_[static_cast<size_t>(a)].box;
  const Aabb& y = hot_[static_cast<size_t>(b)].box;
  if (x.min.x != y.min.x) return x.min.x < y.min.x;
  if (x.min.y != y.min.y) return x.min.y < y.min.y;
  if (x.max.x != y.max.x) return x.max.x < y.max.x;
  if (x.max.y != y.max.y) return x.max.y < y.max.y;
  return false;
}

// The move of one step as a function of u in [0, 1]: corners and radius go linearly from prev
// to cur, and the whole outline is shifted off that straight line by the path's corners (the
// transform's positions it noted), u running along the path's length.
void Physics2D::prepareMove(int slot, int64_t step) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.corners = 0;
  std::span<const Vec2> noted = s.collider->transform().stepCorners(step);
  if (noted.empty()) return;
  float lengths[kMaxCorners + 1];
  float total = 0;
  Vec2 at = s.prevAnchor;
  for (size_t i = 0; i <= noted.size(); ++i) {
    Vec2 next = i < noted.size() ? noted[i] : s.anchor;
    total += (next - at).length();
    lengths[i] = total;
    at = next;
  }
  if (!(total > 0)) return;
  for (size_t i = 0; i < noted.size() && s.corners < kMaxCorners; ++i) {
    float u = lengths[i] / total;
    s.cornerU[s.corners] = u;
    s.cornerShift[s.corners] = noted[i] - lerp(s.prevAnchor, s.anchor, u);
    ++s.corners;
  }
}

void Physics2D::outlineAt(int slot, float u, Outline* out) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  if (!s.moved) {
    copyOutline(*out, s.cur);
    return;
  }
  Vec2 shift{0, 0};
  for (int k = 0; k < s.corners; ++k) {  // piecewise linear between the corners
    float u0 = k == 0 ? 0.0f : s.cornerU[k - 1];
    Vec2 from = k == 0 ? Vec2{0, 0} : s.cornerShift[k - 1];
    if (u > s.cornerU[k]) {
      if (k + 1 == s.corners) {
        float span = 1 - s.cornerU[k];
        shift = span > 0 ? lerp(s.cornerShift[k], Vec2{0, 0}, (u - s.cornerU[k]) / span) : Vec2{0, 0};
      }
      continue;
    }
    float span = s.cornerU[k] - u0;
    shift = span > 0 ? lerp(from, s.cornerShift[k], (u - u0) / span) : s.cornerShift[k];
    break;
  }
  out->n = s.cur.n;
  out->radius = s.prev.radius + (s.cur.radius - s.prev.radius) * u;
  for (int i = 0; i < s.cur.n; ++i) out->v[i] = lerp(s.prev.v[i], s.cur.v[i], u) + shift;
}

float Physics2D::gapAt(int a, int b, float u) const {
  // A shape that stood still is where it is now: its outline is read in place.
  const Slot& sa = slots_[static_cast<size_t>(a)];
  const Slot& sb = slots_[static_cast<size_t>(b)];
  if (sa.moved) outlineAt(a, u, &scratch_.gapA);
  if (sb.moved) outlineAt(b, u, &scratch_.gapB);
  const Outline& ga = sa.moved ? scratch_.gapA : sa.cur;
  const Outline& gb = sb.moved ? scratch_.gapB : sb.cur;
  return pd::outlineDistance(ga.v, ga.n, gb.v, gb.n) - ga.radius - gb.radius;
}

// The first u at which the pair touches, if it does within the step. Between two corners each
// shape goes over linearly (a translation, a growth), so the gap is convex there: a golden
// section search finds its least value, and halving between the start and the first point
// found touching finds the moment of impact.
bool Physics2D::firstTouch(int a, int b, float* toi, bool* endsTouching) const {
  const Slot& sa = slots_[static_cast<size_t>(a)];
  const Slot& sb = slots_[static_cast<size_t>(b)];
  auto touches = [&](float u) { return gapAt(a, b, u) <= kTouchSlop; };
  if (!sa.moved && !sb.moved) {
    *toi = 0;
    return *endsTouching = touches(1);
  }
  float breaks[2 + 2 * kMaxCorners];
  int nb = 0;
  breaks[nb++] = 0;
  for (const Slot* s : {&sa, &sb})
    if (s->moved)
      for (int k = 0; k < s->corners; ++k) breaks[nb++] = s->cornerU[k];
  breaks[nb++] = 1;
  std::sort(breaks, breaks + nb);
  *endsTouching = touches(1);
  constexpr float kGolden = 0.381966f;
  for (int k = 0; k + 1 < nb; ++k) {
    float lo = breaks[k], hi = breaks[k + 1];
    if (touches(lo)) {
      *toi = lo;
      return true;
    }
    if (!(hi > lo)) continue;
    float found = -1;
    if (touches(hi)) found = hi;
    float x0 = lo, x3 = hi;
    float x1 = x0 + (x3 - x0) * kGolden, x2 = x3 - (x3 - x0) * kGolden;
    float g1 = gapAt(a, b, x1), g2 = gapAt(a, b, x2);
    for (int it = 0; it < 30 && found < 0; ++it) {
      if (g1 <= kTouchSlop) {
        found = x1;
      } else if (g2 <= kTouchSlop) {
        found = x2;
      } else if (g1 < g2) {
        x3 = x2, x2 = x1, g2 = g1;
        x1 = x0 + (x3 - x0) * kGolden;
        g1 = gapAt(a, b, x1);
      } else {
        x0 = x1, x1 = x2, g1 = g2;
        x2 = x3 - (x3 - x0) * kGolden;
        g2 = gapAt(a, b, x2);
      }
    }
    if (found < 0) continue;
    for (int it = 0; it < 24; ++it) {  // lo apart, found touching
      float mid = (lo + found) * 0.5f;
      (touches(mid) ? found : lo) = mid;
    }
    *toi = found;
    return true;
  }
  return false;
}

// Whether the hulls of the two moves (a shape's outline when it stood still) stay apart.
bool Physics2D::apartAllStep(const Slot& a, const Slot& b) {
  if ((a.moved && !a.sweptKnown) || (b.moved && !b.sweptKnown)) return false;
  const Outline& ga = a.moved ? a.swept : a.cur;
  const Outline& gb = b.moved ? b.swept : b.cur;
  return pd::outlineDistance(ga.v, ga.n, gb.v, gb.n) > ga.radius + gb.radius + kTouchSlop;
}

bool Physics2D::sameOutline(const Outline& a, const Outline& b) {
  if (a.n != b.n || a.radius != b.radius) return false;
  for (int i = 0; i < a.n; ++i)
    if (!(a.v[i] == b.v[i])) return false;
  return true;
}

bool Physics2D::takesPart(const Slot& s, const Hot& h) {
  return s.collider && s.enabled && h.live && !s.collider->isDestroyed();
}

void Physics2D::onPhysicsStep(World& world) {
  if (!world_) world_ = &world;
  syncTransforms();
  const int64_t step = world.time().fixedStepCount;

  // Which shapes moved (or just arrived) since the last step: only pairs with one of them can
  // change their touching state. They are all in dirty_; in storage order, as every other
  // order below is settled by sorting.
  for (int i : active_) {
    slots_[static_cast<size_t>(i)].moved = false;
    hot_[static_cast<size_t>(i)].active = false;
  }
  active_.clear();
  // A handful a step, mostly listed in order already: an insertion sort beats std::sort here.
  for (size_t i = 1; i < dirty_.size(); ++i)
    for (size_t k = i; k > 0 && dirty_[k] < dirty_[k - 1]; --k) std::swap(dirty_[k], dirty_[k - 1]);
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  for (int at : dirty_) {
    const size_t i = static_cast<size_t>(at);
    Slot& s = slots_[i];
    if (!s.listed || !takesPart(s, hot_[i])) continue;
    if (!s.fresh) s.moved = s.changed && !sameOutline(s.prev, s.cur);
    if (!s.fresh && !s.moved) continue;
    if (s.moved && s.prev.n != s.cur.n) s.moved = false;  // re-shaped: tested where it is now
    hot_[i].active = true;
    s.sweptBox = hot_[i].box;
    if (s.moved) {
      prepareMove(at, step);
      Outline* corner = scratch_.corner;
      const Vec2* lists[kMaxCorners + 2] = {s.prev.v, s.cur.v};
      int counts[kMaxCorners + 2] = {s.prev.n, s.cur.n};
      for (int k = 0; k < s.corners; ++k) {
        outlineAt(at, s.cornerU[k], &corner[k]);
        lists[2 + k] = corner[k].v;
        counts[2 + k] = corner[k].n;
      }
      // Grown by the larger radius, the hull holds the whole move: a quick test that keeps most
      // pairs out of the exact search.
      float radius = std::max(s.prev.radius, s.cur.radius);
      s.swept.radius = radius;
      s.sweptKnown = hullOf(2 + s.corners, lists, counts, s.swept.v, &s.swept.n, kMaxVerts);
      s.sweptBox = merge(s.sweptBox, s.prevBox);
      for (int k = 0; k < s.corners; ++k) s.sweptBox = merge(s.sweptBox, outlineBox(corner[k].v, corner[k].n, radius));
    }
    active_.push_back(at);
  }

  // Each mover against every shape: the compact boxes first, the slot only for a box that
  // overlaps (or a touch that may end).
  begins_.clear();
  for (int a : active_) {
    const Slot& sa = slots_[static_cast<size_t>(a)];
    for (size_t j = 0; j < hot_.size(); ++j) {
      const int b = static_cast<int>(j);
      const Hot& hb = hot_[j];
      if (b == a || !hb.live) continue;
      if (hb.active && b < a) continue;  // that pair was tested from b's side
      const Slot& sb = slots_[j];
      const bool overlaps = sa.sweptBox.overlaps(hb.active ? sb.sweptBox : hb.box);
      if (!overlaps && sa.touching.empty()) continue;
      if (!takesPart(sb, hb)) continue;
      if (&sb.collider->gameObject() == &sa.collider->gameObject()) continue;
      bool had = hasTouch(a, b);
      if (!overlaps) {
        if (had) removeTouch(a, b);
        continue;
      }
      if (apartAllStep(sa, sb)) {
        if (had) removeTouch(a, b);
        continue;
      }
      float toi = 0;
      bool now = false;
      bool during;
      if (had) {
        // A touch that goes on begins nothing: only whether it still holds at the end matters,
        // and a pair touching at the end touched during the step.
        now = during = gapAt(a, b, 1) <= kTouchSlop;
      } else {
        during = firstTouch(a, b, &toi, &now);
        now = now && during;
      }
      if (during && !had) {
        // The moving shape hears first; otherwise the one lying lower left.
        bool swap = (sb.moved && !sa.moved) || (sb.moved == sa.moved && keyLess(b, a));
        Begin e = swap ? Begin{b, a, sb.offCount, sa.offCount, toi} : Begin{a, b, sa.offCount, sb.offCount, toi};
        begins_.push_back(e);
      }
      if (now && !had) addTouch(a, b);
      if (!now && had) removeTouch(a, b);
    }
  }

  // The next step sweeps from here. Shapes switched on by a handler below stay fresh (and
  // listed); a fresh shape that takes no part yet stays listed for a later step.
  size_t kept = 0;
  for (int at : dirty_) {
    const size_t i = static_cast<size_t>(at);
    Slot& s = slots_[i];
    if (!s.listed) continue;
    s.changed = false;
    if (takesPart(s, hot_[i])) s.fresh = false;
    if (s.fresh) {
      dirty_[kept++] = at;
    } else {
      s.listed = false;
    }
  }
  dirty_.resize(kept);

  // In the order the shapes meet; ties by where they lie, so storage order never decides.
  // (An insertion sort: a step has a handful of begins, and it allocates nothing.)
  auto before = [this](const Begin& x, const Begin& y) {
    if (x.toi != y.toi) return x.toi < y.toi;
    int x0 = keyLess(x.b, x.a) ? x.b : x.a, x1 = x0 == x.a ? x.b : x.a;
    int y0 = keyLess(y.b, y.a) ? y.b : y.a, y1 = y0 == y.a ? y.b : y.a;
    if (keyLess(x0, y0)) return true;
    if (keyLess(y0, x0)) return false;
    return keyLess(x1, y1);
  };
  for (size_t i = 1; i < begins_.size(); ++i)
    for (size_t k = i; k > 0 && before(begins_[k], begins_[k - 1]); --k) std::swap(begins_[k], begins_[k - 1]);

  for (const Begin& e : begins_) {
    const Slot& sa = slots_[static_cast<size_t>(e.a)];
    const Slot& sb = slots_[static_cast<size_t>(e.b)];
    if (!takesPart(sa, hot_[static_cast<size_t>(e.a)]) || !takesPart(sb, hot_[static_cast<size_t>(e.b)])) continue;
    if (sa.offCount != e.offA || sb.offCount != e.offB) continue;  // switched off by an earlier handler
    Collider2D* ca = sa.collider;
    Collider2D* cb = sb.collider;
    world.sendTriggerEnter(ca->gameObject(), *cb);
    world.sendTriggerEnter(cb->gameObject(), *ca);
  }
}

}  // namespace eng
