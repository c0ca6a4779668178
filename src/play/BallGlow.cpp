// BallGlow: fade-in, endless pulse and fade-out of the launcher glow.
#include "play/BallGlow.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"

namespace {
constexpr float kFadeSeconds = 0.2f;
constexpr float kPulseHalfSeconds = 1.0f;
}  // namespace

void BallGlow::Awake() {
  thisTrans = &transform();
  thisSprite = gameObject().GetComponent<eng::SpriteRenderer>();
}

// Reads and writes the colour through the captured sprite. Callers must check thisSprite and the
// tween service first, as neither is checked here.
eng::Tween BallGlow::ColorTo(eng::Color col, float seconds) {
  eng::SpriteRenderer* sprite = thisSprite;
  return world()
      .system<eng::Tweens>()
      ->to([sprite] { return sprite->color(); }, [sprite](eng::Color c) { sprite->setColor(c); }, col,
           seconds)
      .setTarget(gameObject());
}

void BallGlow::SpawnBallGlow(eng::Color col) {
  auto* tweens = world().system<eng::Tweens>();
  if (!tweens || !thisSprite) return;
  // Killed before the reset, or a running pulse would go on writing the scale.
  currentTween.kill();
  thisTrans->setLocalScale({0.2f, 0.2f, 0.2f});
  // Only alpha is zeroed; red, green and blue blend from the last colour to col during the fade.
  eng::Color start = thisSprite->color();
  start.a = 0;
  thisSprite->setColor(start);
  currentTween = tweens->sequence()
                     .append(tweens->scale(*thisTrans, {1, 1, 1}, kFadeSeconds).setEase(eng::Ease::Linear))
                     .join(ColorTo(col, kFadeSeconds))  // default easing
                     .onComplete([this] { IdleGlow(); });
}

// Expects scale 1 and no running animation, since it replaces currentTween without killing it.
void BallGlow::IdleGlow() {
  auto* tweens = world().system<eng::Tweens>();
  if (!tweens || world().unseen()) return;  // an endless pulse of a sprite no one draws
  // Each loop lasts two seconds, 1 to 1.2 and back, and ends at its starting scale, so repeats
  // don't jump.
  currentTween = tweens->sequence()
                     .append(tweens->scale(*thisTrans, {1.2f, 1.2f, 1}, kPulseHalfSeconds).setEase(eng::Ease::Linear))
                     .append(tweens->scale(*thisTrans, {1, 1, 1}, kPulseHalfSeconds).setEase(eng::Ease::Linear))
                     .setLoops(-1);
}

void BallGlow::DisAppearGlow() {
  auto* tweens = world().system<eng::Tweens>();
  if (!tweens || !thisSprite) return;
  currentTween.kill();
  thisTrans->setLocalScale({1, 1, 1});
  // White matches the fade's end colour, so only alpha changes, from 1 to 0.
  thisSprite->setColor(eng::Color::white());
  // With no end action, the glow stays at zero scale until SpawnBallGlow resets it.
  currentTween = tweens->sequence()
                     .append(tweens->scale(*thisTrans, {0, 0, 0}, kFadeSeconds).setEase(eng::Ease::Linear))
                     .join(ColorTo({1, 1, 1, 0}, kFadeSeconds).setEase(eng::Ease::Linear));
}
