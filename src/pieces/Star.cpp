// Star: spin, painting and reset of a scene star.
#include "pieces/Star.h"

#include "core/VaskUtil.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallThrower.h"
#include "scene/BoardGeometry.h"

namespace {
constexpr eng::Vec3 kBurstScale{1.5f, 1.5f, 1.5f};
constexpr eng::Vec3 kPaintedScale{1.2f, 1.2f, 1.2f};
constexpr float kBurstSeconds = 0.1f;
constexpr float kSettleSeconds = 0.05f;
}  // namespace

void Star::Awake() { FindParts(); }

void Star::FindParts() {
  thisTrans = &transform();
  starSprite = gameObject().GetComponent<eng::SpriteRenderer>();
  thisCollider = gameObject().GetComponent<eng::PolygonCollider2D>();
}

void Star::Start() {
  rotateValue = {0, 0, 1};
  rotateSpeed = 30.0f;
}

void Star::Update() {
  const float step = rotateSpeed * world().time().deltaTime;
  thisTrans->setLocalEulerAngles(thisTrans->localEulerAngles() + rotateValue * step);
}

void Star::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBall)) return;
  if (const BallThrower* ball = other.GetComponent<BallThrower>()) GetStar(ball->ballColor);
}

void Star::GetStar(ColorType ballColor) {
  if (ballColor != ColorType::rainBow && ballColor != thisColor) return;
  pieces::Need(starSprite, "Star", "picture").setColor(VaskUtil::ReturnColor(thisColor));
  PaintEffect(ballColor);
  if (thisCollider) thisCollider->setEnabled(false);
  isClear = true;
}

// The particles take the star's colour, not the ball's (they differ for a rainbow ball).
void Star::PaintEffect(ColorType /*ballColor*/) {
  if (starParticle) {
    eng::GameObject& burst = world().Instantiate(starParticle);
    burst.transform().setPosition(thisTrans->position());
    if (auto* ps = burst.GetComponentInChildren<eng::ParticleSystem>(true))
      ps->setStartColor(VaskUtil::ReturnColor(thisColor));
  }
  eng::Tweens& tw = pieces::TweensOf(*this);
  swell_ = tw.sequence()
               .append(tw.scale(*thisTrans, kBurstScale, kBurstSeconds).setEase(eng::Ease::Linear))
               .append(tw.scale(*thisTrans, kPaintedScale, kSettleSeconds).setEase(eng::Ease::Linear))
               .setTarget(gameObject());
}

// A swell still running would carry the star back to 1.2 after the reset, so it is dropped;
// and an unpainted star is not clear.
// The scene stage may reset a star that has never been shown (so never awoken).
void Star::ResetStar() {
  if (thisTrans == nullptr) FindParts();
  swell_.kill();
  thisTrans->setLocalScale({1, 1, 1});
  if (thisCollider) thisCollider->setEnabled(true);
  pieces::Need(starSprite, "Star", "picture").setColor(eng::Color::white());
  isClear = false;
}
