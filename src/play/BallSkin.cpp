// BallSkin: the face sprite and the trail's look.
#include "play/BallSkin.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

// Dresses a ball in a skin and can undo it. Awake finds the face and trail among the children and
// records the trail's template settings, which Wear falls back on for fields a look leaves empty.
// Awake must therefore run before Wear.
void BallSkin::Awake() {
  const auto& children = gameObject().children();
  if (!children.empty()) trailParticle = children.front()->GetComponent<eng::ParticleSystem>();
  for (const auto& child : children)
    if (child->name() == kFaceObjectName) thisFace = child->GetComponent<eng::SpriteRenderer>();
  if (trailParticle) {
    const eng::ParticleSettings& s = trailParticle->settings();
    plainDot_ = s.picture;
    plainLifetime_ = s.startLifetime;
    plainSize_ = s.startSize;
    plainRate_ = s.rateOverTime;
    keptTrail_ = true;
  }
}

void BallSkin::Wear(const BallSkinLook& look) {
  if (thisFace) {
    thisFace->setSprite(look.face);
    thisFace->setEnabled(look.face != nullptr);
  }
  if (!trailParticle || !keptTrail_) return;
  eng::ParticleSettings& s = trailParticle->settings();
  s.picture = look.trailDot ? look.trailDot : plainDot_;
  // Zero or less means unset: a trailLifetime of 0 restores plainLifetime_, so no value carries
  // over from the previous skin.
  s.startLifetime = look.trailLifetime > 0 ? look.trailLifetime : plainLifetime_;
  s.startSize = look.trailSize > 0 ? look.trailSize : plainSize_;
  s.rateOverTime = look.trailRate > 0 ? look.trailRate : plainRate_;
}
