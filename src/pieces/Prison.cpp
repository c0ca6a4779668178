// Prison: locking the bulb, the shake, freeing and the opening effect.
#include "pieces/Prison.h"

#include "core/VaskUtil.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"

namespace {
constexpr float kShakeOffset = 0.2f;
constexpr float kSwingSeconds = 0.05f;
constexpr float kReturnSeconds = 0.025f;
constexpr eng::Vec3 kOpenScale{1.2f, 1.2f, 1.2f};
constexpr float kOpenSeconds = 0.3f;
}  // namespace

void Prison::Awake() {
  thisTrans = &transform();
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
  thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
}

void Prison::OnTriggerEnter2D(eng::Collider2D& other) {
  if (other.CompareTag(board::kTagBulb)) {
    Lock(other);
  } else if (other.CompareTag(board::kTagBall)) {
    Shake();
  }
}

// Several bulbs under one cage would all be switched off; only the last is remembered.
void Prison::Lock(eng::Collider2D& bulb) {
  auto* box = dynamic_cast<eng::BoxCollider2D*>(&bulb);
  if (box == nullptr) box = bulb.GetComponent<eng::BoxCollider2D>();
  if (box == nullptr) return;
  lockedStarCollider = box;
  box->setEnabled(false);
}

// Every shake swings about the cage's resting place: a ball that touches the cage again while
// it still swings would otherwise move its centre and leave it off its place.
void Prison::Shake() {
  eng::Tweens& tw = pieces::TweensOf(*this);
  if (shake_.isActive()) {
    shake_.kill();
  } else {
    restX_ = thisTrans->localPosition().x;
  }
  shake_ = tw.sequence()
               .append(tw.moveLocalX(*thisTrans, restX_ + kShakeOffset, kSwingSeconds).setEase(eng::Ease::Linear))
               .append(tw.moveLocalX(*thisTrans, restX_ - kShakeOffset, kSwingSeconds).setEase(eng::Ease::Linear))
               .append(tw.moveLocalX(*thisTrans, restX_, kReturnSeconds).setEase(eng::Ease::Linear))
               .setTarget(gameObject())
               .setFixedUpdate();  // the cage's shape swings with it
}

void Prison::SetColor(ColorType keyColor) {
  pieces::Need(thisSprite, "Prison", "picture").setColor(VaskUtil::ReturnColor(keyColor));
}

// Once freed the bulb is no longer held, so a second key (or a second touch) cannot switch a
// bulb that has been lit since back on.
void Prison::ActiveStar() {
  if (lockedStarCollider == nullptr) return;
  if (thisCollider) thisCollider->setEnabled(false);  // first, so the cage cannot take it again
  lockedStarCollider->setEnabled(true);
  lockedStarCollider = nullptr;
}

void Prison::UnlockPrison() {
  pieces::RequestFeedback("unlock");
  auto& sprite = pieces::Need(thisSprite, "Prison", "picture");
  eng::Tweens& tw = pieces::TweensOf(*this);
  tw.sequence()
      .append(tw.scale(*thisTrans, kOpenScale, kOpenSeconds).setEase(eng::Ease::Linear))
      .join(pieces::AlphaTo(tw, sprite, 0.0f, kOpenSeconds).setEase(eng::Ease::Linear))
      .setTarget(gameObject())
      .setFixedUpdate()
      .onComplete([this] { gameObject().SetActive(false); });
}
