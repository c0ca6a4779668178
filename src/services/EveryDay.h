// EveryDay: the publisher's once-a-day access report, wired up by placing one of these in a
// scene loaded at start. It keeps its object across scene loads, adds the Identifier, Referrer
// and Accessor, and fires the report once both the identifiers and the install source are known.
#pragma once
#include <string>

#include "platform/engine/World.h"
#include "services/Host.h"
#include "services/Singleton.h"

namespace Vornel {

class Identifier;
class Referrer;
class Accessor;

class EveryDay : public Singleton<EveryDay> {
 public:
  // Set in the scene, before creation.
  Host* host = nullptr;

  Identifier* identifier = nullptr;
  Referrer* referrer = nullptr;
  Accessor* accessor = nullptr;

  // The custom user id of the scene's EveryDay.
  static std::string CustomUserID(eng::World& world);

  void Awake() override;

  void OnIdentifierReady();
  void OnReferrerReady();
  void TryToSetAccessReady();

 private:
  void OnAccessReady();
};

}  // namespace Vornel
