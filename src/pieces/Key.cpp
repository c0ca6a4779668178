// Key: the ball contact, the flight into the cage and the opening.
#include "pieces/Key.h"

#include "core/VaskUtil.h"
#include "feedback/SoundManager.h"
#include "pieces/PieceKit.h"
#include "pieces/Prison.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/UserData.h"
#include "scene/BoardGeometry.h"

namespace {
constexpr float kFlightSeconds = 0.2f;

// The key gives its pulse straight to the device the sound service was given, with no sound.
void SelectionPulse() {
  if (!UserData::isOnHaptic) return;
  if (SoundManager::instance == nullptr || SoundManager::instance->haptics == nullptr) return;
  SoundManager::instance->haptics->pulse(eng::HapticType::Selection);
}
}  // namespace

void Key::Awake() {
  thisTrans = &transform();
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
}

void Key::SetColor() {
  pieces::Need(thisSprite, "Key", "picture").setColor(VaskUtil::ReturnColor(thisColor));
  if (pairPrison) pairPrison->SetColor(thisColor);
}

// A key already on its way is no longer waiting for a ball: a second touch on the way would
// start a second flight and open the cage twice.
void Key::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBall) || flying_) return;
  SelectionPulse();
  if (pairPrison == nullptr) return;  // unpaired: nothing on the board changes
  pairPrison->ActiveStar();
  flying_ = true;
  eng::Tweens& tw = pieces::TweensOf(*this);
  tw.move(*thisTrans, pairPrison->transform().position(), kFlightSeconds)
      .setEase(eng::Ease::Linear)
      .setFixedUpdate()  // its shape flies with it
      .onComplete([this] { UnlockPrison(); });
}

void Key::UnlockPrison() {
  if (pairPrison) pairPrison->UnlockPrison();
  gameObject().SetActive(false);
}
