/*
 * Hands activity changes and new components to the World, which does the lifecycle work.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (destroyed_) return;
  // A root has no parent to hold it back, so its own flag alone decides.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : isLinkedRoot();
  world_->refreshActive(*this, parentActive);
}

bool GameObject::isLinkedRoot() const { return parent_ == nullptr; }

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Set before registration, because Awake may run inside it and call gameObject().
  ref.owner_ = this;
  components_.push_back(std::move(c));
  world_->registerComponent(ref);
}

}  // namespace eng
