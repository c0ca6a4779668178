// LightEffecter: unlit look, lighting effect and the endless flicker of a lit bulb.
#include "pieces/LightEffecter.h"

#include "core/VaskUtil.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Alphas passed to ModifyAlphaValue run from 0 to 255, so 25 is about a tenth of full and 180
// about 0.7, while AlphaTo below takes 0 to 1.
constexpr int kUnlitAlpha = 25;
constexpr int kDipAlpha = 180;
constexpr eng::Vec3 kUnlitScale{0.95f, 0.95f, 1.0f};
constexpr eng::Vec3 kDipScale{0.97f, 0.97f, 0.97f};
constexpr eng::Vec3 kOne{1, 1, 1};
constexpr eng::Vec3 kSwell{1.2f, 1.2f, 1.2f};

constexpr float kFillSeconds = 0.15f;
constexpr float kSwellSeconds = 0.1f;
constexpr float kRestSeconds = 3.0f;
constexpr float kBlinkSeconds = 0.1f;

// An index past the last child gives null instead of reading out of range; the null is kept and
// reported by name when Need meets it.
eng::GameObject* childAt(const eng::GameObject& o, size_t i) {
  return i < o.children().size() ? o.children()[i].get() : nullptr;
}
eng::SpriteRenderer* spriteAt(const eng::GameObject& o, size_t i) {
  eng::GameObject* c = childAt(o, i);
  return c ? c->GetComponent<eng::SpriteRenderer>() : nullptr;
}
}  // namespace

// Children are found by position, so reordering them in the template breaks the lookup. A missing
// child does not fail here but in the first method that needs the part.
void LightEffecter::Awake() {
  glowSprite = spriteAt(gameObject(), 0);
  if (eng::GameObject* glow = childAt(gameObject(), 0)) glowTrans = &glow->transform();
  if (eng::GameObject* mask = childAt(gameObject(), 1)) maskTrans = &mask->transform();
  thisSprite = spriteAt(gameObject(), 2);
}

// The flicker targets this object too, but stop it here as well so a rebuilt board never
// keeps a loop of a bulb that is gone.
void LightEffecter::OnDestroy() { clearAnim.kill(); }

eng::PicturePtr LightEffecter::GlowFor(ColorType c) const {
  if (c == ColorType::yellow) return yellowGlow;
  if (c == ColorType::blue) return blueGlow;
  return redGlow;  // red, and every colour without a glow of its own
}

// Sets the values the lighting tweens start from: fill alpha 25, glow and mask at 0.95. The
// light's own scale is left alone.
void LightEffecter::SetDefault(ColorType thisColor) {
  auto& light = pieces::Need(thisSprite, "LightEffecter", "light");
  light.setColor(VaskUtil::ModifyAlphaValue(VaskUtil::ReturnColor(thisColor), kUnlitAlpha));
  pieces::Need(glowSprite, "LightEffecter", "glow").setSprite(GlowFor(thisColor));
  pieces::Need(glowTrans, "LightEffecter", "glow").setLocalScale(kUnlitScale);
  pieces::Need(maskTrans, "LightEffecter", "mask").setLocalScale(kUnlitScale);
}

// The fill takes 0.15 s, with the light's swell to 1.2 and the growth of glow and mask to full
// size running beside it for 0.1 s. The light then shrinks back to 1 in another 0.1 s, so the
// flicker starts after about 0.25 s.
void LightEffecter::LightOnEffect() {
  auto& light = pieces::Need(thisSprite, "LightEffecter", "light");
  auto& glow = pieces::Need(glowTrans, "LightEffecter", "glow");
  auto& mask = pieces::Need(maskTrans, "LightEffecter", "mask");
  eng::Tweens& tw = pieces::TweensOf(*this);

  if (lightParticle) {
    eng::GameObject& burst = world().Instantiate(lightParticle);
    burst.transform().setPosition(transform().position());
  }

  eng::Transform& lightTrans = light.transform();
  tw.sequence()
      .append(pieces::AlphaTo(tw, light, 1.0f, kFillSeconds).setEase(eng::Ease::Linear))
      .join(tw.scale(lightTrans, kSwell, kSwellSeconds))  // default easing
      .join(tw.scale(glow, kOne, kSwellSeconds).setEase(eng::Ease::InQuad))
      .join(tw.scale(mask, kOne, kSwellSeconds).setEase(eng::Ease::InQuad))
      .append(tw.scale(lightTrans, kOne, kSwellSeconds))
      .setTarget(gameObject())
      .onComplete([this] { LoopTweenAnim(); });
}

// Runs when the lighting sequence completes, so it starts from a full fill and parts at scale 1.
// On an unseen world clearAnim is left without a flicker.
void LightEffecter::LoopTweenAnim() {
  if (world().unseen()) return;  // an endless blink only moves sprites no one draws
  auto& light = pieces::Need(thisSprite, "LightEffecter", "light");
  auto& glow = pieces::Need(glowTrans, "LightEffecter", "glow");
  auto& mask = pieces::Need(maskTrans, "LightEffecter", "mask");
  eng::Tweens& tw = pieces::TweensOf(*this);

  // Both colours keep the light's present red, green and blue and differ only in alpha, 255
  // against 180.
  const eng::Color full = VaskUtil::ModifyAlphaValue(light.color(), 255);
  const eng::Color dim = VaskUtil::ModifyAlphaValue(light.color(), kDipAlpha);
  // Adds one 0.1 s step in which fill, glow and mask move together; the light itself is not
  // scaled.
  auto blink = [&](eng::Sequence s, eng::Color to, eng::Vec3 scale) {
    return s.append(pieces::ColorTo(tw, light, to, kBlinkSeconds).setEase(eng::Ease::Linear))
        .join(tw.scale(glow, scale, kBlinkSeconds).setEase(eng::Ease::Linear))
        .join(tw.scale(mask, scale, kBlinkSeconds).setEase(eng::Ease::Linear));
  };
  // The fill is already full here, so this tween changes nothing visible and serves as the 3 s
  // pause before the dips.
  eng::Sequence s = tw.sequence().append(pieces::ColorTo(tw, light, full, kRestSeconds).setEase(eng::Ease::Linear));
  s = blink(s, dim, kDipScale);
  s = blink(s, full, kOne);
  s = blink(s, dim, kDipScale);
  s = blink(s, full, kOne);
  // The last step ends at full alpha and scale 1, just where the first begins, so the repeat shows
  // no jump. The handle is kept for OnDestroy to stop the loop.
  clearAnim = s.setLoops(-1).setTarget(gameObject());
}
