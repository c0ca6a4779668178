/*
 * Deactivates its object only after its particle system has been seen alive, so a burst not yet
 * begun isn't hidden.
 */
#include "scene/ParticleStopAction.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace scene {

void ParticleStopAction::Update() {
  auto* ps = gameObject().GetComponent<eng::ParticleSystem>();
  if (!ps) return;
  if (ps->isAlive()) {
    seenAlive_ = true;
    return;
  }
  if (seenAlive_) gameObject().SetActive(false);
}

}  // namespace scene
