/*
 * Fills the clear screen and starts its animations, which then run side by side. ClearStage first
 * puts buttons, stars and spotlights back to a known state, since the same screen serves one clear
 * after another, then starts the caption's throb and the backdrop's fade. The end of the fade
 * leads to playEffect, which brings on stars, spotlights and particles; the button group rises on
 * a delay of its own. Scene references that are not set are skipped.
 */
#include "screens/ClearUI.h"

#include <string>

#include "core/VaskUtil.h"
#include "feedback/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/UserData.h"
#include "screens/SpotLightEffect.h"
#include "screens/StarEffecter.h"
#include "screens/TutorialTween.h"
#include "stage/StageList.h"
#include "stage/SharedStage.h"
#include "stage/StageLoader.h"
#include "platform/i18n/Translations.h"

namespace {

// Null when there is no button, it has no child, or its first child carries no text, so callers
// test the result.
eng::Text* captionOf(eng::Button* btn) {
  if (!btn || btn->gameObject().children().empty()) return nullptr;
  return btn->gameObject().children().front()->GetComponent<eng::Text>();
}

}  // namespace

// More balls left than three is a better clear than three, shown with three stars: it earns
// the top caption too, not "NEAR MISS !".
const char* ClearUI::GradeCaption(int grade) {
  if (grade >= 3) return N_("EXCELLENT !");
  if (grade == 2) return N_("GREAT !");
  // TRANSLATORS: the clear screen's title for a one-star clear.
  return N_("NEAR MISS !");
}

void ClearUI::ClearStage(int remainBallCount, int getCoinCount) {
  // The grade is the raw number of balls left and is not capped: 5 left stays 5, which is why the
  // top grade is tested with >= 3 and not == 3.
  const int grade = remainBallCount;
  if (SoundManager* sound = SoundManager::instance) {
    sound->ResetSoundIdx();
    if (UserData::isOnSound) sound->PlaySound("clear");
  }
  SetNextButton();
  if (inputManager) inputManager->SetActive(false);
  if (btnRetry) btnRetry->SetActive(grade < 3);
  SetButtonGroup(getCoinCount);
  if (starEffecter) starEffecter->ResetStar();
  if (spotLightEffect) spotLightEffect->OnOffSpotLight(false);
  if (gradeText) gradeText->setText(GradeCaption(grade));
  TextEffect();
  FadeInBackdrop(grade);
}

// The last stage has nowhere to go on to.
void ClearUI::SetNextButton() {
  if (!nextBtn) return;
  eng::Text* caption = captionOf(nextBtn);
  // Undoes what the last stage's clear leaves behind, a dead button and the smaller font, before
  // the cases below are told apart.
  nextBtn->setInteractable(true);
  if (caption) {
    caption->setFontSize(155);
    caption->setText(N_("CONTINUE"));
  }
  if (!loader || (loader->shared && loader->shared->playing())) return;
  // Tested before the last-stage limit, so the daily's id is never compared with it and its button
  // stays live as SHARE.
  if (loader->StageNum == StageList::kDailyStage) {
    if (caption) caption->setText(N_("SHARE"));
    return;
  }
  // Stage 78 still offers CONTINUE; 79 is the first that does not.
  if (loader->StageNum <= kLastNextStage) return;
  nextBtn->setInteractable(false);
  if (caption) {
    caption->setFontSize(120);
    // TRANSLATORS: on the clear screen after the last stage: more stages are on the way.
    caption->setText(N_("COMMING SOON !"));
  }
}

void ClearUI::SetButtonGroup(int getCoin) {
  if (!btnGroup) return;
  // Back below the screen at once, so that the rise is seen on each clear and not just the first.
  btnGroup->setAnchoredPosition({0, kGroupHiddenY});
  eng::GameObject* coin = btnGroup->gameObject().children().empty()
                              ? nullptr
                              : btnGroup->gameObject().children().front().get();
  float targetY = 0;
  if (coin) {
    coin->SetActive(true);
    if (getCoin >= 1) {
      // The gain comes in stars and is shown as ten coins each: a gain of 2 reads "20". With coins
      // to show the group stops at -100, without them at 0.
      if (auto* text = coin->GetComponentInChildren<eng::Text>(true)) text->setText(std::to_string(getCoin * 10));
      targetY = -100;
    } else {
      coin->SetActive(false);
    }
  }
  eng::tweenAnchoredY(screens::tweensOf(*this), *btnGroup, targetY, kGroupRaiseTime).setDelay(kGroupRaiseDelay);
}

// Throbs at the centre for 0.3 s, then shrinks to size while rising to its place.
void ClearUI::TextEffect() {
  if (!gradeText) return;
  auto* rect = gradeText->gameObject().GetComponent<eng::RectTransform>();
  eng::Transform& t = gradeText->transform();
  if (rect) rect->setAnchoredPosition({0, 0});
  else t.setLocalPosition({0, 0, 0});
  t.setLocalScale({1.8f, 1.8f, 1});
  eng::Tweens& tweens = screens::tweensOf(*this);
  eng::Sequence seq = tweens.sequence();
  seq.append(tweens.scale(t, {2, 2, 1}, 0.1f))
      .append(tweens.scale(t, {1.8f, 1.8f, 1}, 0.1f))
      .append(tweens.scale(t, {2, 2, 1}, 0.1f))
      .append(tweens.scale(t, {1, 1, 1}, 0.2f));
  // Joins the step appended last, the 0.2 s shrink, so it has to come right after it; the whole
  // effect lasts 0.5 s.
  if (rect) seq.join(eng::tweenAnchoredY(tweens, *rect, 300, 0.2f));
  seq.setEase(eng::Ease::Linear).setTarget(gradeText->gameObject());
}

void ClearUI::FadeInBackdrop(int grade) {
  // The fade can outlast this object, so the callback checks the lifetime before it touches any
  // member.
  auto life = gameObject().lifetime();
  auto then = [this, life, grade] {
    if (!life.expired()) world().call(*this, "playEffect", [this, grade] { playEffect(grade); });
  };
  // Without a backdrop an empty wait of the same 0.3 s keeps the effects at their usual moment.
  if (!backGround) {
    screens::tweensOf(*this).sequence().appendInterval(kBackdropFadeTime).onComplete(then).setTarget(life);
    return;
  }
  eng::Color c = backGround->color();
  backGround->setColor(VaskUtil::ModifyAlphaValue(c, 0));
  eng::tweenColor(screens::tweensOf(*this), *backGround, VaskUtil::ModifyAlphaValue(c, kBackdropAlpha),
                  kBackdropFadeTime)
      .onComplete(then);
}

void ClearUI::playEffect(int grade) {
  if (spotLightEffect) {
    // Spotlights are for the top grade; the particles play for each clear.
    if (grade >= 3) spotLightEffect->SpotEffect();
    spotLightEffect->PlayParticle();
  }
  if (starEffecter) starEffecter->PlayStarEffect(grade);
}
