#include "screens/MainMenu.h"

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "screens/StageSellectPanelSetter.h"
#include "screens/TutorialTween.h"

void MainMenu::PrintStarCount() {
  if (!totalStarText || !stageSetter) return;
  totalStarText->setText(stageSetter->GetTotalStar());
}

void MainMenu::OnEnable() { TitleAnim(); }

// Endless loops only stop where they are, even when finished.
void MainMenu::OnDisable() {
  dot0Tween.kill(true);
  dot1Tween.kill(true);
}

// Both loops last 4.6 s, so they stay in step: dot1 blinks twice at the start of each cycle,
// dot0 two seconds later.
void MainMenu::TitleAnim() {
  static constexpr float kDot0Delays[6] = {2, 0, 0, 0, 0, 2};
  static constexpr float kDot1Delays[6] = {0, 0, 0, 0, 0, 4};
  dot0Tween.kill(true);
  dot1Tween.kill(true);
  if (dot0) dot0Tween = Blink(*dot0, kDot0Delays);
  if (dot1) dot1Tween = Blink(*dot1, kDot1Delays);
}

eng::Sequence MainMenu::Blink(eng::Image& dot, const float (&delays)[6]) {
  static constexpr int kAlphas[6] = {kBright, kDim, kBright, kDim, kBright, kBright};
  eng::Tweens& tweens = screens::tweensOf(*this);
  eng::Sequence seq = tweens.sequence();
  for (int i = 0; i < 6; ++i) {
    eng::Color to = VaskUtil::ModifyAlphaValue(eng::Color::white(), kAlphas[i]);
    seq.append(eng::tweenColor(tweens, dot, to, kBlinkStepTime).setEase(eng::Ease::Linear).setDelay(delays[i]));
  }
  return seq.setLoops(-1).setTarget(dot.gameObject());
}
