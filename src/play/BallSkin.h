// BallSkin: the look a player has bought for their balls, worn over the ball's own colour. The
// colour is the game's rule (it says which bulbs the ball lights), so a skin never replaces it:
// it adds a face drawn over the tinted disc and may change the trail's dots, whose colour stays
// the ball's. The face is a child sprite, so any other overlay (a glyph) can sit above it.
#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

// One skin's look. Empty fields keep the ball template's own.
struct BallSkinLook {
  eng::PicturePtr face;      // at the ball's size, in its own colours; nullptr: the plain disc
  eng::PicturePtr trailDot;  // the trail particles' picture (tinted with the ball's colour)
  float trailLifetime = 0;   // seconds
  float trailSize = 0;       // world units at birth
  float trailRate = 0;       // particles per second
};

class BallSkin : public eng::Component {
 public:
  static constexpr const char* kFaceObjectName = "Skin";

  eng::SpriteRenderer* thisFace = nullptr;       // the child named kFaceObjectName
  eng::ParticleSystem* trailParticle = nullptr;  // on the first child

  void Awake() override;
  // Wears look; wearing the default look gives back the plain ball.
  void Wear(const BallSkinLook& look);

 private:
  bool keptTrail_ = false;
  eng::PicturePtr plainDot_;
  float plainLifetime_ = 0, plainSize_ = 0, plainRate_ = 0;
};
