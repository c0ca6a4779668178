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

Vec2 centroid(const Vec2* v, int n) {
  Vec2 c{0, 0};
  for (int i = 0; i < n; ++i) c += v[i];
  return c / static_cast<float>(n);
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
        k.rotation != link->localRotationZ())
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
    s.chain[i] = {link, link->localPosition(), link->localScale(), link->localRotationZ()};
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
    s.changed = true;
  }

  Vec2 local[Collider2D::kMaxLocalVertices];
  float radius = 0;
  int n = c.localOutline(local, &radius);
  // Position from the full matrix; rotation and lossy scale summed down the chain, so the
  // shape is never skewed.
  Affine2 m = t.localToWorld();
  Vec3 scale = t.lossyScale();
  Affine2 p = t.parent() ? Affine2::trs({m.tx, m.ty}, t.rotationZ(), {scale.x, scale.y}) : m;
  bool degenerate = n >= 3 && (scale.x == 0 || scale.y == 0);
  Outline& g = s.cur;
  g.n = degenerate ? 0 : n;
  g.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (int i = 0; i < g.n; ++i) g.v[i] = p.apply(local[i]);
  if (g.n >= 3 && scale.x * scale.y < 0) std::reverse(g.v, g.v + g.n);  // mirrored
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
    if (bestSlot >= 0 && t >= best) continue;  // ties keep the first registered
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

bool Physics2D::touchingNow(int a, int b) const {
  const Outline& ga = slots_[static_cast<size_t>(a)].cur;
  const Outline& gb = slots_[static_cast<size_t>(b)].cur;
  return pd::outlineDistance(ga.v, ga.n, gb.v, gb.n) <= ga.radius + gb.radius + kTouchSlop;
}

bool Physics2D::touchedDuringStep(int a, int b) const {
  const Slot* sa = &slots_[static_cast<size_t>(a)];
  const Slot* sb = &slots_[static_cast<size_t>(b)];
  if (!sa->moved && sb->moved) std::swap(sa, sb);  // sweep the mover
  Outline swept;
  const Outline* ga = &sa->cur;
  if (sa->moved) {
    // Both moving: sweep the first in the frame of the second (relative translation).
    Vec2 shift = sb->moved ? centroid(sb->cur.v, sb->cur.n) - centroid(sb->prev.v, sb->prev.n) : Vec2{0, 0};
    if (shift == Vec2{0, 0}) {
      ga = &sa->swept;
    } else {
      sweep(sa->prev, shift, sa->cur, &swept);
      ga = &swept;
    }
  }
  const Outline& gb = sb->cur;
  float dist = pd::outlineDistance(ga->v, ga->n, gb.v, gb.n);
  return dist <= ga->radius + gb.radius + kTouchSlop;
}

// The region a shape covered between two placements, from + shift to to: the convex hull of
// both outlines (exact for a straight move), grown by the larger radius.
void Physics2D::sweep(const Outline& from, Vec2 shift, const Outline& to, Outline* out) {
  Vec2 pts[2 * kMaxVerts];
  int n = 0;
  for (int i = 0; i < from.n; ++i) pts[n++] = from.v[i] + shift;
  for (int i = 0; i < to.n; ++i) pts[n++] = to.v[i];
  Vec2 hull[4 * kMaxVerts];
  int h = pd::convexHull(pts, n, hull);
  out->n = std::min(h, static_cast<int>(kMaxVerts));
  std::copy(hull, hull + out->n, out->v);
  out->radius = std::max(from.radius, to.radius);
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
    s.isActive = true;
    s.sweptBox = hot_[i].box;
    if (s.moved) {
      sweep(s.prev, {0, 0}, s.cur, &s.swept);
      s.sweptBox = merge(s.sweptBox, s.prevBox);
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
      bool during = sa.sweptBox.overlaps(boxB) && touchedDuringStep(a, b);
      bool now = during && (!(sa.moved || sb.moved) || touchingNow(a, b));
      bool had = hasTouch(a, b);
      if (during && !had) begins_.push_back({a, b, sa.offCount, sb.offCount});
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
