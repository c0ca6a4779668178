/*
 * Turns box, circle and polygon settings into local-space outlines and keeps each shape registered
 * with the world's Physics2D. Enabling attaches an unregistered shape, which gives it a slot;
 * disabling keeps that slot, and destruction returns it. Setters store the new value and mark the
 * slot pending, and Physics2D calls localOutline later, when it places the shape. Polygons work
 * out their hull when the points are set, so localOutline only shifts and copies it.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/ConvexHull.h"
#include "platform/physics/Physics2D.h"

namespace eng {

Collider2D::~Collider2D() {
  if (physics_) physics_->detach(*this);
}

void Collider2D::OnEnable() {
  if (!physics_) {
    Physics2D* p = world().system<Physics2D>();
    if (!p) return;
    // Sets physics_ and slot_, which the enable call below relies on.
    p->attach(*this);
  }
  physics_->enable(*this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->disable(*this);
}

void Collider2D::OnDestroy() {
  // Clears physics_, so the destructor does not detach a second time.
  if (physics_) physics_->detach(*this);
}

void Collider2D::setTrigger(bool on) {
  isTrigger_ = on;
  // Ray queries read Physics2D's own copy of the flag, refreshed when the shape is placed.
  geometryChanged();
}

void Collider2D::setOffset(Vec2 o) {
  offset_ = o;
  geometryChanged();
}

Aabb Collider2D::bounds() const {
  if (!physics_ || slot_ < 0) return {};
  return physics_->hot_[static_cast<size_t>(slot_)].box;
}

void Collider2D::geometryChanged() {
  if (physics_ && slot_ >= 0) physics_->markPending(slot_);
}

// ---------------------------------------------------------------- box

void BoxCollider2D::setSize(Vec2 s) {
  size_ = s;
  geometryChanged();
}

int BoxCollider2D::localOutline(Vec2* out, float* radius) const {
  // Absolute halves keep the corners counter-clockwise for negative sizes: (-2, 4) gives h = (1,
  // 2).
  Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
  Vec2 c = offset();
  out[0] = {c.x - h.x, c.y - h.y};
  out[1] = {c.x + h.x, c.y - h.y};
  out[2] = {c.x + h.x, c.y + h.y};
  out[3] = {c.x - h.x, c.y + h.y};
  *radius = 0;
  return 4;
}

// ---------------------------------------------------------------- circle

void CircleCollider2D::setRadius(float r) {
  radius_ = r;
  geometryChanged();
}

int CircleCollider2D::localOutline(Vec2* out, float* radius) const {
  out[0] = offset();
  *radius = std::fabs(radius_);
  return 1;
}

// ---------------------------------------------------------------- polygon

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset)
    : Collider2D(ShapeKind::Polygon, offset), points_(std::move(points)) {
  rebuildHull();
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  rebuildHull();
  geometryChanged();
}

void PolygonCollider2D::rebuildHull() {
  // Each early return below leaves zero corners, which Physics2D treats as not live.
  hullCount_ = 0;
  if (points_.size() < 3) {
    if (!points_.empty()) log::error("PolygonCollider2D: ", points_.size(), " points do not make a polygon");
    return;
  }
  // convexHull sorts its input in place; the copy keeps points_ in the order given.
  std::vector<Vec2> work = points_;
  std::vector<Vec2> hull(2 * work.size());
  int n = physics_detail::convexHull(work.data(), static_cast<int>(work.size()), hull.data());
  if (n < 3) {
    log::error("PolygonCollider2D: degenerate outline (no area)");
    return;
  }
  if (n > kMaxLocalVertices) {
    log::error("PolygonCollider2D: outline has ", n, " corners, at most ", kMaxLocalVertices, " are supported");
    return;
  }
  // Also true for a square with an extra point midway along a side: 5 points, 4 corners.
  if (static_cast<size_t>(n) != points_.size())
    log::warn("PolygonCollider2D: outline is not convex (or repeats points); its convex hull is used");
  std::copy(hull.begin(), hull.begin() + n, hull_);
  hullCount_ = n;
}

int PolygonCollider2D::localOutline(Vec2* out, float* radius) const {
  Vec2 o = offset();
  // Adding the offset here spares setOffset a hull rebuild.
  for (int i = 0; i < hullCount_; ++i) out[i] = hull_[i] + o;
  *radius = 0;
  return hullCount_;
}

}  // namespace eng
