#include "screens/InGameTutorialTextBobber.h"

#include "platform/engine/GameObject.h"
#include "screens/TutorialTween.h"

void InGameTutorialTextBobber::Awake() { thisTrans = &transform(); }

void InGameTutorialTextBobber::OnEnable() { TweenAnim(); }

// Completing an endless loop only stops it, so the caption stays where it is until shown again.
void InGameTutorialTextBobber::OnDisable() {
  if (thisTrans) thisTween.kill(true);
}

void InGameTutorialTextBobber::TweenAnim() {
  thisTrans->setLocalPosition(start_);
  eng::Tweens& tweens = screens::tweensOf(*this);
  thisTween = tweens.sequence()
                  .append(tweens.moveLocalY(*thisTrans, lowY_, 1.0f).setEase(eng::Ease::Linear))
                  .append(tweens.moveLocalY(*thisTrans, start_.y, 1.0f).setEase(eng::Ease::Linear))
                  .setLoops(-1)
                  .setTarget(gameObject());
}
