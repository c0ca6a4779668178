// EveryDay: start-up wiring and the readiness handshake.
#include "services/EveryDay.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/Accessor.h"
#include "services/Identifier.h"
#include "services/Referrer.h"

namespace Vornel {

std::string EveryDay::CustomUserID(eng::World& world) {
  EveryDay* every = Instance(world);
  if (!every->identifier) throw std::logic_error("EveryDay: not wired (no host set in the scene)");
  return every->identifier->CustomUser();
}

// Only the instance wires itself: a second EveryDay (a start-up scene loaded again next to the
// kept one) would otherwise send a second report the same day.
void EveryDay::Awake() {
  if (Instance(world()) != this) {
    eng::log::debug("EveryDay: another one is in use; this one stays idle");
    return;
  }
  if (!host) throw std::logic_error("EveryDay: host must be set in the scene");
  world().DontDestroyOnLoad(&gameObject());

  identifier = &gameObject().AddComponent<Identifier>();
  identifier->host = host;
  identifier->onIdentifierReady.push_back([this] { OnIdentifierReady(); });

  referrer = &gameObject().AddComponent<Referrer>();
  referrer->host = host;
  referrer->onReferrerReady.push_back([this] { OnReferrerReady(); });

  accessor = &gameObject().AddComponent<Accessor>();
  accessor->host = host;
  accessor->url = host->accessUrl;
  accessor->identifier = identifier;
  accessor->referrer = referrer;
}

void EveryDay::OnIdentifierReady() { TryToSetAccessReady(); }
void EveryDay::OnReferrerReady() { TryToSetAccessReady(); }

void EveryDay::TryToSetAccessReady() {
  if (!identifier || !referrer) return;
  if (identifier->isIdentifierReady && referrer->isReferrerReady) OnAccessReady();
}

void EveryDay::OnAccessReady() {
  if (!accessor->DidAccessToday()) accessor->CreateFormAndPost();
}

}  // namespace Vornel
