// Host: the platform services the publisher's components reach, and the endpoint, set once in
// the scene on the EveryDay object and handed on to the components it adds. The services
// outlive the World.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace eng {
class PrefStore;
class Clock;
class DeviceFacts;
class AppEvents;
class HttpClient;
}  // namespace eng

namespace Vornel {

struct Host {
  eng::PrefStore* prefs = nullptr;
  eng::Clock* clock = nullptr;
  eng::DeviceFacts* device = nullptr;
  eng::AppEvents* appEvents = nullptr;
  eng::HttpClient* http = nullptr;
  // The access endpoint (Accessor::AccessUrl of the host setting); empty: no report is made.
  std::string accessUrl;
};

// Wraps a platform answer so it runs inside the host's failure boundary, and not at all once
// the component is gone (`alive` is a token the component owns).
template <class F>
auto guardedAnswer(eng::Component& component, const std::shared_ptr<char>& alive, const char* name, F fn) {
  std::weak_ptr<char> life = alive;
  eng::Component* target = &component;
  return [target, life, name, fn = std::move(fn)](auto&&... args) {
    if (life.expired() || target->isDestroyed()) return;
    target->world().call(*target, name, [&] { fn(args...); });
  };
}

}  // namespace Vornel
