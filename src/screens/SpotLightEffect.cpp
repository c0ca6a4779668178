/*
 * Switches on up to three lights and gives each its own tween sequence, which turns it through
 * four angles while it grows to 1.5 times and returns to 1. The lights stay on after the swing
 * until OnOffSpotLight(false) is called.
 */
#include "screens/SpotLightEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/TutorialTween.h"

void SpotLightEffect::OnOffSpotLight(bool isOn) {
  for (eng::RectTransform* light : {spotLight0, spotLight1, spotLight2})
    if (light) light->gameObject().SetActive(isOn);
}

void SpotLightEffect::SpotEffect() {
  OnOffSpotLight(true);
  // This light swings twice around 0; the other two swing once, 20 either side of 45 and -45.
  SwingLight(spotLight0, {{-20, 0, 20, 0}, tweenTime, 2});
  SwingLight(spotLight1, {{25, 45, 65, 45}, tweenTime1, 1});
  SwingLight(spotLight2, {{-65, -45, -25, -45}, tweenTime2, 1});
}

// Four steps of angle and scale together; the middle two take half as long again. A second run
// starts over from the state before the first step.
void SpotLightEffect::SwingLight(eng::RectTransform* light, const Swing& swing) {
  if (!light) return;
  static constexpr float kScale[4] = {1.25f, 1.5f, 1.25f, 1.0f};
  static constexpr float kLength[4] = {1.0f, 1.5f, 1.5f, 1.0f};
  eng::Transform& t = light->transform();
  eng::Tweens& tweens = screens::tweensOf(*this);
  eng::Sequence seq = tweens.sequence();
  for (int i = 0; i < 4; ++i) {
    // With a base time of 1 s the steps last 1, 1.5, 1.5 and 1 s, so one run takes five base
    // times.
    const float seconds = swing.baseTime * kLength[i];
    const float k = kScale[i];
    seq.append(tweens.rotateLocal(t, swing.angle[i], seconds).setEase(eng::Ease::Linear))
        .join(tweens.scale(t, {k, k, k}, seconds).setEase(eng::Ease::Linear));
  }
  seq.setLoops(swing.runs).setTarget(light->gameObject());
}

void SpotLightEffect::PlayParticle() {
  for (eng::GameObject* particle : clearParticle)
    if (particle) particle->SetActive(true);
}
