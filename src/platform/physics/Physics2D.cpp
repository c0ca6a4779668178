#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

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
  Vec2 pts[kMaxPoints];
  int m = 0;
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < n[i]; ++k) {
      if (m == kMaxPoints) return false;
      pts[m++] = outlines[i][k];
    }
  Vec2 hull[2 * kMaxPoints];
  int h = physics_detail::convexHull(pts, m, hull);
  if (h > room) return false;
  std::copy(hull, hull + h, out);
  *outN = h;
  return true;
}

// Slab test of the ray o + t d, t in [0, tMax], against a box. inv holds 1 / d, with a huge
// finite stand-in for an axis the ray runs parallel to, so no 0 * inf appears.
inline bool rayBox(const Aabb& b, Vec2 o, Vec2 inv, float tMax) {
  float x1 = (b.min.x - o.x) * inv.x, x2 = (b.max.x - o.x) * inv.x;
  float y1 = (b.min.y - o.y) * inv.y, y2 = (b.max.y - o.y) * inv.y;
  float lo = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), 0.0f);
  float hi = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), tMax);
  return lo <= hi;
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
  }
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.collider = &c;
  s.enabled = s.placed = s.moved = false;
  s.fresh = true;
  s.touching.clear();
  hot_[static_cast<size_t>(slot)] = {};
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
  s = {};
  hot_[static_cast<size_t>(slot)] = {};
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
  Hot& h = hot_[static_cast<size_t>(c.slot_)];
  h.live = s.placed && s.cur.n > 0;
}

void Physics2D::disable(Collider2D& c) {
  Slot& s = slots_[static_cast<size_t>(c.slot_)];
  if (!s.enabled) return;
  s.enabled = false;
  ++s.offCount;
  hot_[static_cast<size_t>(c.slot_)].live = false;
  if (!s.touching.empty()) endTouches(c.slot_);
}

void Physics2D::markPending(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.pending) return;
  s.pending = true;
  pending_.push_back(slot);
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

bool Physics2D::sameChain(const Slot& s, const Transform& t) {
  int i = 0;
  for (const Transform* link = &t; link; link = link->parent(), ++i) {
    if (i >= s.chainLength) return false;
    const LinkKey& k = s.chain[i];
    if (k.t != link || !(k.position == link->localPosition()) || !(k.scale == link->localScale()) ||
        !(k.rotation == link->localEulerAngles()))
      return false;
  }
  return i == s.chainLength;
}

void Physics2D::keepChain(Slot& s, const Transform& t) {
  int i = 0;
  for (const Transform* link = &t; link; link = link->parent(), ++i) {
    if (i == kMaxChain) {  // too deep to key: recompute every time
      s.chainLength = 0;
      return;
    }
    s.chain[i] = {link, link->localPosition(), link->localScale(), link->localEulerAngles()};
  }
  s.chainLength = i;
}

void Physics2D::place(int slot, bool force) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  Hot& h = hot_[static_cast<size_t>(slot)];
  s.pending = false;
  Collider2D& c = *s.collider;
  int layer = c.gameObject().layer();
  h.layerBit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
  h.trigger = c.isTrigger();
  const Transform& t = c.transform();
  if (!force && s.placed && sameChain(s, t)) {
      return;
  }
  if (s.placed && !s.changed) {  // keep the last step's placement to sweep from
    copyOutline(s.prev, s.cur);
    s.prevBox = h.box;
    s.prevAnchor = s.anchor;
    s.changed = true;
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
  s.placed = true;
  keepChain(s, t);
}

void Physics2D::placePending() {
  for (int slot : pending_)
    if (slots_[static_cast<size_t>(slot)].collider) place(slot, true);
  pending_.clear();
}

void Physics2D::syncTransforms() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].collider) place(static_cast<int>(i), slots_[i].pending);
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
bool Physics2D::rayShape(int slot, Vec2 o, Vec2 d, float maxT, float* tOut, Vec2* nOut) const {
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
  float lower = 0, upper = maxT;
  int index = -1;
  for (int i = 0; i < g.n; ++i) {
    float num = dot(s.normals[i], g.v[i] - o);
    float den = dot(s.normals[i], d);
    if (den == 0) {
      if (num < 0) return false;
    } else if (den < 0 && num < lower * den) {
      lower = num / den;
      index = i;
    } else if (den > 0 && num < upper * den) {
      upper = num / den;
    }
    if (upper < lower) return false;
  }
  if (index < 0) return false;
  *tOut = lower;
  *nOut = s.normals[index];
  return true;
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask, const Collider2D* ignore) {
  float len = direction.length();
  if (!finite(origin) || !finite(direction) || !(len > 0) || !(maxDistance >= 0)) return {};
  syncIfNewFrame();
  Vec2 d = direction / len;
  constexpr float kHuge = 1e30f;
  Vec2 inv{d.x != 0 ? 1 / d.x : kHuge, d.y != 0 ? 1 / d.y : kHuge};
  float best = maxDistance;
  int bestSlot = -1;
  Vec2 bestNormal;
  const size_t count = hot_.size();
  for (size_t i = 0; i < count; ++i) {
    const Hot& h = hot_[i];
    if (!h.live || !(h.layerBit & layerMask) || (h.trigger && !queriesHitTriggers_)) continue;
    if (!rayBox(h.box, origin, inv, best)) continue;
    const Slot& s = slots_[i];
    if (s.collider == ignore || s.collider->isDestroyed()) continue;
    float t;
    Vec2 n;
    if (!rayShape(static_cast<int>(i), origin, d, best, &t, &n)) continue;
    if (bestSlot >= 0 && (t > best || (t == best && !keyLess(static_cast<int>(i), bestSlot)))) continue;
    best = t;
    bestSlot = static_cast<int>(i);
    bestNormal = n;
  }
  if (bestSlot < 0) return {};
  RaycastHit2D hit;
  hit.point = origin + d * best;
  hit.normal = bestNormal;
  hit.distance = best;
  hit.fraction = best / len;
  hit.collider = slots_[static_cast<size_t>(bestSlot)].collider;
  return hit;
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
  Outline ga, gb;
  outlineAt(a, u, &ga);
  outlineAt(b, u, &gb);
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
  // change their touching state.
  active_.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.moved = false;
    s.isActive = false;
    if (!takesPart(s, hot_[i])) continue;
    if (!s.fresh) s.moved = s.changed && !sameOutline(s.prev, s.cur);
    if (!s.fresh && !s.moved) continue;
    if (s.moved && s.prev.n != s.cur.n) s.moved = false;  // re-shaped: tested where it is now
    s.isActive = true;
    s.sweptBox = hot_[i].box;
    if (s.moved) {
      int at = static_cast<int>(i);
      prepareMove(at, step);
      Outline corner[kMaxCorners];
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
    active_.push_back(static_cast<int>(i));
  }

  begins_.clear();
  for (int a : active_) {
    const Slot& sa = slots_[static_cast<size_t>(a)];
    for (size_t j = 0; j < slots_.size(); ++j) {
      int b = static_cast<int>(j);
      const Slot& sb = slots_[j];
      if (b == a || !takesPart(sb, hot_[j])) continue;
      if (sb.isActive && b < a) continue;  // that pair was tested from b's side
      if (&sb.collider->gameObject() == &sa.collider->gameObject()) continue;
      const Aabb& boxB = sb.isActive ? sb.sweptBox : hot_[j].box;
      bool had = hasTouch(a, b);
      if (!sa.sweptBox.overlaps(boxB)) {
        if (had) removeTouch(a, b);
        continue;
      }
      if (apartAllStep(sa, sb)) {
        if (had) removeTouch(a, b);
        continue;
      }
      float toi = 0;
      bool now = false;
      bool during = firstTouch(a, b, &toi, &now);
      now = now && during;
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

  // The next step sweeps from here. Shapes switched on by a handler below stay fresh.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.changed = false;
    if (takesPart(s, hot_[i])) s.fresh = false;
  }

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
