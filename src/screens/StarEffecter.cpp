/*
 * Shows the stars a grade has earned, one after another. PlayStarEffect turns the grade into a
 * count and starts a tween sequence per star, all in the same call; only the leading wait differs
 * between them. Each sequence ends in a haptic pulse, and ResetStar hides the stars again.
 */
#include "screens/StarEffecter.h"

#include <algorithm>

#include "platform/device/Haptics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "screens/TutorialTween.h"

void StarEffecter::ResetStar() {
  for (eng::RectTransform* star : starTransList)
    if (star) star->gameObject().SetActive(false);
}

void StarEffecter::PlayStarEffect(int grade) {
  const int wanted = grade == 0 ? 1 : grade;  // a clear is worth at least one star
  // A negative grade stays negative here, so the loop does not run and no star shows.
  const int shown = std::min<int>(wanted, static_cast<int>(starTransList.size()));
  for (int i = 0; i < shown; ++i)
    if (starTransList[i]) StarEffect(*starTransList[i], i * kStagger);
}

// Waits invisible, grows past its size while turning, then settles back.
void StarEffecter::StarEffect(eng::RectTransform& playStar, float delay) {
  eng::Transform& t = playStar.transform();
  playStar.gameObject().SetActive(true);
  t.setLocalScale({0, 0, 0});
  eng::Tweens& tweens = screens::tweensOf(*this);
  auto lin = [](eng::Tween tw) { return tw.setEase(eng::Ease::Linear); };
  const eng::Vec3 over{kOverScale, kOverScale, kOverScale};
  eng::Sequence seq = tweens.sequence();
  // Scaling from zero to zero serves as the wait. The third star waits 2 * 0.2 = 0.4 s and lands
  // at 0.4 + 0.4 + 0.2 = 1.0 s.
  seq.append(lin(tweens.scale(t, {0, 0, 0}, delay)))
      .append(lin(tweens.scale(t, over, kGrowTime)))
      .join(lin(tweens.rotateLocal(t, kSpinAngle, kGrowTime)))
      .append(lin(tweens.scale(t, {1, 1, 1}, kSettleTime)))
      .join(lin(tweens.rotateLocal(t, 0, kSettleTime)));
  // Lets the callback notice that this component's object is gone before it touches this.
  auto life = gameObject().lifetime();
  seq.setTarget(playStar.gameObject()).onComplete([this, life] {
    if (!life.expired()) world().call(*this, "PlayHaptic", [this] { PlayHaptic(); });
  });
}

void StarEffecter::PlayHaptic() {
  if (UserData::isOnHaptic && haptics) haptics->pulse(eng::HapticType::Success);
}
