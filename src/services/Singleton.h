// Singleton: the scene-singleton base of the publisher's service. Instance finds the one live
// T (the first in creation order, with an error line when there are more), or makes one on an
// object named after T's full type name ("Vornel.EveryDay"), and remembers it.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Vornel {

namespace detail {
// "Vornel::EveryDay" as written in C++.
std::string qualifiedName(const std::type_info& type);
// "EveryDay".
std::string className(const std::type_info& type);
// "Vornel.EveryDay".
std::string dottedName(const std::type_info& type);
}  // namespace detail

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance(eng::World& world) {
    if (alive()) return instance;
    T* found = findInScene(world);
    if (!found) found = &makeIn(world);
    remember(found);
    return found;
  }

  // A destroyed component must not stay reachable through the static.
  void OnDestroy() override {
    if (instance == this) forget();
  }

  // Drops the remembered instance (tests start new worlds).
  static void forget() {
    instance = nullptr;
    instanceLife.reset();
  }

 protected:
  static inline T* instance = nullptr;

 private:
  static bool alive() { return instance && !instanceLife.expired() && !instance->isDestroyed(); }

  static T* findInScene(eng::World& world) {
    const auto all = world.FindObjectsOfType<T>();
    if (all.empty()) return nullptr;
    if (all.size() > 1) {
      eng::log::error("There is more than one ", detail::className(typeid(T)), " in the scene.");
    }
    return all.front();
  }

  static T& makeIn(eng::World& world) {
    const std::string name = detail::dottedName(typeid(T));
    eng::GameObject* holder = world.Find(name);
    if (!holder) holder = &world.CreateObject(name);
    return holder->AddComponent<T>();
  }

  static void remember(T* found) {
    instance = found;
    instanceLife = found->gameObject().lifetime();
  }

  static inline std::weak_ptr<void> instanceLife;
};

}  // namespace Vornel
