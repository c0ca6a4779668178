// Transform: placement of a GameObject relative to its parent.
// World values are derived on demand by composing T*R*S up the parent chain. The placement
// matrix honours the whole rotation (a half turn about x or y mirrors the object); rotationZ()
// and lossyScale() are the chain's sums and products about z alone.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { set(localPosition_, p); }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { set(localEuler_, e); }
  float localRotationZ() const { return localEuler_.z; }
  void setLocalRotationZ(float deg) { set(localEuler_, Vec3{localEuler_.x, localEuler_.y, deg}); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { set(localScale_, s); }
  // Changes whenever this transform's local values or its parent do (an ancestor's change shows
  // in the ancestor's own version): physics keeps a placement while every link's stands.
  uint32_t version() const { return version_; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  // World rotation about z in degrees (sum down the chain; exact without skew).
  float rotationZ() const;
  void setRotationZ(float deg);
  Vec3 eulerAngles() const { return {0, 0, rotationZ()}; }
  Vec3 lossyScale() const;

  Affine2 localToWorld() const;
  Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
  Vec2 inverseTransformPoint(Vec2 world) const { return localToWorld().inverse().apply(world); }
  Vec2 right() const { return rotateDeg({1, 0}, rotationZ()); }
  Vec2 up() const { return rotateDeg({0, 1}, rotationZ()); }

  // Corners of a move during fixed step `step` (world positions the object went through on
  // its way to where it is now). A path tween on the step clock notes them, so contacts follow
  // the path and not the chord across a bounce. Beyond kMaxStepCorners the rest is cut short.
  static constexpr int kMaxStepCorners = 8;
  void setStepCorners(int64_t step, std::span<const Vec2> corners);
  std::span<const Vec2> stepCorners(int64_t step) const;

  Transform* parent() const;
  // Keeps the world placement when worldPositionStays, otherwise keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  // Direct child by name, or a slash path of names ("Effect/Glow"); nullptr when absent.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

 private:
  friend class World;  // links and unlinks parents
  void set(Vec3& field, Vec3 v) {
    if (field == v) return;
    field = v;
    ++version_;
  }
  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localEuler_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
  int64_t cornerStep_ = -1;
  int cornerCount_ = 0;
  std::array<Vec2, kMaxStepCorners> corners_{};
};

}  // namespace eng
