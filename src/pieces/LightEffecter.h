// LightEffecter: the bulb's light effect group. Holds the unlit look (a faint fill, the glow of
// the bulb's colour, glow and mask slightly shrunk), plays the lighting burst and swell, then
// flickers the lit bulb without end: 3 s of rest, two quick dips, a 3.4 s cycle.
#pragma once
#include "core/ColorType.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/render/Picture.h"
#include "platform/tween/Tweens.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

class LightEffecter : public eng::Component {
 public:
  // Set in the template.
  eng::PicturePtr redGlow, yellowGlow, blueGlow;
  eng::Template lightParticle;

  // Found by child position: glow 0, mask 1, light 2.
  eng::SpriteRenderer* thisSprite = nullptr;  // the light
  eng::SpriteRenderer* glowSprite = nullptr;
  eng::Transform* glowTrans = nullptr;
  eng::Transform* maskTrans = nullptr;
  eng::Tween clearAnim;  // the endless flicker, once started

  void Awake() override;
  void OnDestroy() override;

  void SetDefault(ColorType thisColor);
  void LightOnEffect();
  void LoopTweenAnim();

 private:
  eng::PicturePtr GlowFor(ColorType c) const;
};
