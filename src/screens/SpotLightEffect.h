// SpotLightEffect: the three swinging spotlights of a top grade and the clear particles.
#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class SpotLightEffect : public eng::Component {
 public:
  static constexpr float tweenTime = 0.15f;
  static constexpr float tweenTime1 = 0.25f;
  static constexpr float tweenTime2 = 0.35f;

  // Set in the scene.
  eng::RectTransform* spotLight0 = nullptr;
  eng::RectTransform* spotLight1 = nullptr;
  eng::RectTransform* spotLight2 = nullptr;
  std::vector<eng::GameObject*> clearParticle;

  void OnOffSpotLight(bool isOn);
  // Shows the spotlights and swings them: the first one twice, the other two once.
  void SpotEffect();
  void PlayParticle();

 private:
  struct Swing {
    float angle[4];
    float baseTime;
    int runs;
  };
  void SwingLight(eng::RectTransform* light, const Swing& swing);
};
