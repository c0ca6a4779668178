#include "screens/FailUI.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "screens/TutorialTween.h"

void FailUI::FailStage() {
  if (inputManager) inputManager->SetActive(false);
  SlideRetry(kShownY, false);
}

void FailUI::OnClickRetry() { SlideRetry(kHiddenY, true); }

void FailUI::RetryActive() {
  gameObject().SetActive(false);
  if (inputManager) inputManager->SetActive(true);
}

// Tweens run on hidden objects, so the button is back at its hidden place before the screen
// can open again.
void FailUI::OnDisable() {
  if (gameObject().isDestroyed()) return;  // going away with its scene
  SlideRetry(kHiddenY, false);
}

void FailUI::SlideRetry(float y, bool thenRetryActive) {
  if (!btnRetry) {  // a screen without the button still opens and closes
    if (thenRetryActive) RetryActive();
    return;
  }
  eng::RectTransform* rt = btnRetry;
  eng::Tween t = screens::tweensOf(*this)
                     .to([rt] { return rt->anchoredY(); }, [rt](float v) { rt->setAnchoredY(v); }, y, kSlideTime)
                     .setTarget(rt->gameObject());
  if (thenRetryActive) t.onComplete([this, life = gameObject().lifetime()] {
    if (!life.expired()) world().call(*this, "RetryActive", [this] { RetryActive(); });
  });
}
