// PieceKit: shared feedback and tween steps of the stage pieces.
#include "pieces/PieceKit.h"

#include "feedback/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"

namespace pieces {

// Every caller gets the same Selection pulse; only the sound name varies.
void RequestFeedback(std::string_view soundName) {
  if (SoundManager::instance == nullptr) return;
  SoundManager::instance->PlayHapticAndSound(eng::HapticType::Selection, soundName);
}

eng::Tweens& TweensOf(const eng::Component& owner) {
  eng::Tweens* tweens = owner.world().system<eng::Tweens>();
  if (tweens == nullptr) throw std::logic_error(owner.typeName() + ": the world has no tween service");
  return *tweens;
}

eng::Tween ColorTo(eng::Tweens& tweens, eng::SpriteRenderer& sprite, eng::Color to, float seconds) {
  // The closures run after this call has returned and hold a bare pointer, so the tween must not
  // outlive the sprite; setTarget ties it to the sprite's object.
  eng::SpriteRenderer* s = &sprite;
  return tweens.to([s] { return s->color(); }, [s](eng::Color c) { s->setColor(c); }, to, seconds)
      .setTarget(sprite.gameObject());
}

// Here alpha runs from 0 to 1: the bulb's fill goes to 1, the opening cage fades to 0.
eng::Tween AlphaTo(eng::Tweens& tweens, eng::SpriteRenderer& sprite, float alpha, float seconds) {
  eng::SpriteRenderer* s = &sprite;
  return tweens.toAlpha([s] { return s->color(); }, [s](eng::Color c) { s->setColor(c); }, alpha, seconds)
      .setTarget(sprite.gameObject());
}

}  // namespace pieces
