// Component: behaviour attached to a GameObject, called by the World in a fixed order.
// Override only the callbacks you need; the host skips none of them and catches what they throw.
// (A frame's Update and FixedUpdate are not called where a class keeps the empty ones here:
// most of a board's components have neither, and the host would walk them every frame.)
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider2D;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle, in the order the World calls them. See World.h for the frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  // The component's own switch (a behaviour's "enabled").
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an active object, awake and not being destroyed.
  bool isActiveAndEnabled() const { return effective_ && !destroyed_; }
  bool isDestroyed() const { return destroyed_; }

  // Stepwise routines owned by this component: stopped when it is destroyed or its object is
  // deactivated. The routine runs at once up to its first wait.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Demangled class name, for log lines.
  std::string typeName() const;

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool effective_ = false;   // OnEnable delivered and not yet matched by OnDisable
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;   // Destroy requested: no further calls
  uint64_t serial_ = 0;      // creation order, for stable iteration
  size_t regIndex_ = 0;      // slot in the World registry
  size_t updIndex_ = 0, fixIndex_ = 0;  // and in its lists of those with frame callbacks
  bool updates_ = true;      // overrides Update
  bool fixedUpdates_ = true; // overrides FixedUpdate
};

}  // namespace eng
