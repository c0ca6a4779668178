// Collider2D: the collision shapes an object carries (box, circle, convex polygon).
//
// A shape is a component: its enabled switch is the component's (setEnabled), an inactive
// object's shapes take part in nothing. Geometry is given in the object's local space and
// placed by the object's world matrix, as it is drawn (a half turn about x or y mirrors it; a
// circle's radius takes the larger stretch of the matrix). The shape registers with the world's
// eng::Physics2D system while it is enabled; without that system it is inert.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace eng {

class Physics2D;

enum class ShapeKind : uint8_t { Box, Circle, Polygon };

// Axis-aligned box in world units.
struct Aabb {
  Vec2 min{0, 0}, max{0, 0};
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  ShapeKind kind() const { return kind_; }

  // Trigger shapes report contacts like every other shape; ray queries see them only while
  // Physics2D::queriesHitTriggers() is on (the default).
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);

  // Local offset of the shape's centre (box, circle) or of all its points (polygon).
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);

  // World bounds as of the last placement sync (see Physics2D).
  Aabb bounds() const;

  // Conveniences for contact handlers: other.CompareTag("BALL"), other.GetComponent<Lights>().
  bool CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }
  template <class T>
  T* GetComponent() const { return gameObject().GetComponent<T>(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Local-space outline: up to kMaxLocalVertices points, counter-clockwise for polygons, one
  // point (the centre) for a circle. Returns the count; *radius gets the circle's radius or 0.
  static constexpr int kMaxLocalVertices = 16;
  virtual int localOutline(Vec2* out, float* radius) const = 0;

 protected:
  explicit Collider2D(ShapeKind kind, Vec2 offset) : kind_(kind), offset_(offset) {}
  // The geometry changed: re-place the shape at the next query or step.
  void geometryChanged();

 private:
  friend class Physics2D;
  ShapeKind kind_;
  Vec2 offset_;
  bool isTrigger_ = false;
  Physics2D* physics_ = nullptr;  // set while registered
  int slot_ = -1;                 // index in the physics world's shape table
};

class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {0, 0}) : Collider2D(ShapeKind::Box, offset), size_(size) {}
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  int localOutline(Vec2* out, float* radius) const override;

 private:
  Vec2 size_;
};

class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {0, 0}) : Collider2D(ShapeKind::Circle, offset), radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r);
  int localOutline(Vec2* out, float* radius) const override;

 private:
  float radius_;
};

// A convex polygon. Points in either winding; a non-convex outline is replaced by its convex
// hull (logged), and one that is degenerate or has more than kMaxLocalVertices hull points
// takes part in nothing (logged).
class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D() : Collider2D(ShapeKind::Polygon, {0, 0}) {}
  explicit PolygonCollider2D(std::vector<Vec2> points, Vec2 offset = {0, 0});
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  int localOutline(Vec2* out, float* radius) const override;

 private:
  void rebuildHull();
  std::vector<Vec2> points_;
  Vec2 hull_[kMaxLocalVertices];
  int hullCount_ = 0;
};

}  // namespace eng
