// BallThrower: ball colour and the bulb contact.
#include "play/BallThrower.h"

#include "core/VaskUtil.h"
#include "pieces/Lights.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"

void BallThrower::Awake() {
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
  const auto& children = gameObject().children();
  if (!children.empty()) trailParticle = children.front()->GetComponent<eng::ParticleSystem>();
}

void BallThrower::SetColor(ColorType paintedColor) {
  ballColor = paintedColor;
  const eng::Color c = VaskUtil::ReturnColor(paintedColor);
  if (thisSprite) thisSprite->setColor(c);
  if (trailParticle) trailParticle->setStartColor(c);
}

// The colour read here is the one at the moment of contact, after any bar on the way.
void BallThrower::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBulb)) return;
  Lights* light = other.GetComponent<Lights>();
  if (!light) {
    eng::log::warn("BallThrower: \"", other.gameObject().name(), "\" is tagged as a bulb but has no Lights");
    return;
  }
  light->LightOn(ballColor);
}
