// BallPulse: repaint and swell of a ball touched by a colour piece.
#include "pieces/BallPulse.h"

#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/BallThrower.h"

namespace pieces {

namespace {
constexpr eng::Vec3 kSwell{1.5f, 1.5f, 1.5f};
constexpr eng::Vec3 kOne{1, 1, 1};
constexpr float kSwellSeconds = 0.2f;
constexpr float kBackSeconds = 0.1f;
}  // namespace

void RepaintBall(const eng::Component& piece, eng::Collider2D& ball, ColorType color) {
  BallThrower* thrower = ball.GetComponent<BallThrower>();
  if (thrower == nullptr) return;
  thrower->SetColor(color);
  eng::Tweens& tw = TweensOf(piece);
  eng::Transform& t = thrower->transform();
  tw.sequence()
      .append(tw.scale(t, kSwell, kSwellSeconds).setEase(eng::Ease::Linear))
      .append(tw.scale(t, kOne, kBackSeconds).setEase(eng::Ease::Linear))
      .setTarget(thrower->gameObject())
      .setFixedUpdate();  // the ball's size is part of what it touches
}

}  // namespace pieces
