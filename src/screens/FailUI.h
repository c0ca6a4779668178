// FailUI: the fail screen over the board. Its retry button slides up into view when the screen
// opens and back down when the player retries or the screen is hidden; touch aiming is off
// while the screen shows.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class FailUI : public eng::Component {
 public:
  static constexpr float kShownY = 0.0f;
  static constexpr float kHiddenY = -550.0f;  // below the visible area
  static constexpr float kSlideTime = 0.3f;

  // Set in the scene.
  eng::GameObject* inputManager = nullptr;
  eng::RectTransform* btnRetry = nullptr;

  // The judge activates this screen's object just before.
  void FailStage();
  void OnClickRetry();

  void OnDisable() override;

 private:
  void RetryActive();
  void SlideRetry(float y, bool thenRetryActive);
};
