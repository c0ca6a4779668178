#include "screens/HintArrow.h"

#include "platform/engine/GameObject.h"
#include "screens/TutorialTween.h"

void HintArrow::Awake() { thisTrans = &transform(); }

void HintArrow::OnEnable() { HintAnim(); }

void HintArrow::OnDisable() { thisAnim.kill(true); }

// Each loop restarts from the scale the arrow had when it was shown.
void HintArrow::HintAnim() {
  thisAnim = screens::tweensOf(*this).scale(*thisTrans, {1.3f, 1.3f, 1.3f}, 1.5f).setEase(eng::Ease::Linear).setLoops(-1);
}
