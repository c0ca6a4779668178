/*
 * Passes a component's requests on to its owner and the World, so they work only once
 * GameObject::attach has set owner_; in a constructor it is still null.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  world().refreshEffective(*this);
}

RoutineId Component::StartCoroutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { world().stopRoutine(id); }
void Component::StopAllCoroutines() { world().stopRoutinesOf(*this); }

std::string Component::typeName() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if demangling fails,
  // the raw name is returned instead.
  std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && nice ? std::string(nice.get()) : std::string(raw);
}

}  // namespace eng
