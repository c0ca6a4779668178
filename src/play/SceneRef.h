// SceneRef: a reference to a scene object that goes empty when the object is destroyed, so a
// field pointing at a ball never dangles once the ball has been removed.
#pragma once
#include <memory>

#include "platform/engine/GameObject.h"

struct SceneRef {
  SceneRef() = default;
  SceneRef(eng::GameObject* object) { *this = object; }  // NOLINT: assigned like a plain reference
  SceneRef& operator=(eng::GameObject* object) {
    object_ = object;
    life_ = object ? object->lifetime() : std::weak_ptr<void>{};
    return *this;
  }

  // The object, or nullptr once it has been destroyed (or was never set).
  eng::GameObject* get() const { return life_.expired() ? nullptr : object_; }
  explicit operator bool() const { return get() != nullptr; }
  eng::GameObject* operator->() const { return get(); }

 private:
  eng::GameObject* object_ = nullptr;
  std::weak_ptr<void> life_;
};
