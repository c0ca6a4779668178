/*
 * Derives world placement by recursing up the parent chain on each call, and works back through
 * that chain when a world value is set. Tree changes move the owning unique_ptr between or within
 * lists, so the object's address, and pointers to it, stay good.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace eng {

Affine2 Transform::localToWorld() const {
  Affine2 local = Affine2::trs(localPosition_.xy(), localEuler_, {localScale_.x, localScale_.y});
  const Transform* p = parent();
  return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  Vec2 xy = p->localToWorld().apply(localPosition_.xy());
  // z stays outside the 2D matrix: under a parent at z 1 with z scale 2, a local z of 3 gives 1 +
  // 3 * 2 = 7.
  float z = p->position().z + localPosition_.z * p->lossyScale().z;
  return {xy, z};
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    set(localPosition_, world);
    return;
  }
  Vec2 xy = p->localToWorld().inverse().apply(world.xy());
  float sz = p->lossyScale().z;
  // Undoes the z sum in position(): world z 7 under that parent gives (7 - 1) / 2 = 3. A zero
  // scale cannot be divided out, so local z becomes 0.
  float z = sz != 0 ? (world.z - p->position().z) / sz : 0;
  set(localPosition_, {xy, z});
}

float Transform::rotationZ() const {
  const Transform* p = parent();
  return p ? p->rotationZ() + localEuler_.z : localEuler_.z;
}

void Transform::setRotationZ(float deg) {
  const Transform* p = parent();
  set(localEuler_, {localEuler_.x, localEuler_.y, p ? deg - p->rotationZ() : deg});
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::setStepCorners(int64_t step, std::span<const Vec2> corners) {
  cornerStep_ = step;
  cornerCount_ = static_cast<int>(std::min(corners.size(), corners_.size()));
  std::copy_n(corners.begin(), cornerCount_, corners_.begin());
}

std::span<const Vec2> Transform::stepCorners(int64_t step) const {
  // Corners noted for another step are stale and yield an empty span.
  if (step != cornerStep_) return {};
  return {corners_.data(), static_cast<size_t>(cornerCount_)};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent_;
  return p ? &p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == owner_->parent_) return;
  // Finding this object above the target would mean a cycle, and the recursive world lookups would
  // never end. Checking before the detach leaves the tree unchanged on a throw.
  for (GameObject* up = target; up; up = up->parent_)
    if (up == owner_) throw std::logic_error("SetParent would make an object its own ancestor");
  // Read before the relink, since afterwards they would follow the new parent.
  Vec3 pos = position();
  float rot = rotationZ();
  Vec3 scale = lossyScale();
  World& world = owner_->world();
  std::unique_ptr<GameObject> self = world.detach(*owner_);
  world.link(*self.release(), target);
  if (!worldPositionStays) return;
  setPosition(pos);
  setRotationZ(rot);
  if (const Transform* p = parent()) {
    // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3, and a
    // parent axis of 0 gives 0.
    Vec3 ps = p->lossyScale();
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    set(localScale_, {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
  } else {
    set(localScale_, scale);
  }
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("GetChild index " + std::to_string(index) + " of " + owner_->name());
  return owner_->children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const auto& ch : owner_->children_) {
    if (ch->destroyed_ || ch->name() != head) continue;
    if (slash == std::string::npos) return &ch->transform_;
    // A miss goes on to the next child of the same name, so "A/B" is found under a second A when
    // the first has no B.
    if (Transform* t = ch->transform_.Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->world().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetAsLastSibling() {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->world().roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == owner_; });
  if (it == list.end()) return;
  // Moved out first, because erasing a list entry that still owns the object would destroy it.
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  list.push_back(std::move(self));
}

}  // namespace eng
