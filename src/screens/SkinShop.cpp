// SkinShop: card states, the confirm card and the refusal.
#include "screens/SkinShop.h"

#include "feedback/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/UserData.h"
#include "screens/TutorialTween.h"

namespace {

void show(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// Redraws every card from the progress store, then the home ball. A skin without a picture hides
// the face image, which leaves the plain ball.
void SkinShop::ShowSkins() {
  for (int skin = 0; skin < static_cast<int>(cards.size()); ++skin) ShowCard(skin);
  if (homeBallFace && userData) {
    const auto inUse = static_cast<size_t>(userData->skinInUse);
    eng::PicturePtr face = inUse < faces.size() ? faces[inUse] : nullptr;
    homeBallFace->setSprite(face);
    homeBallFace->gameObject().SetActive(face != nullptr);
  }
}

void SkinShop::ShowCard(int skin) {
  Card& card = cards[static_cast<size_t>(skin)];
  const bool owned = userData && userData->OwnsSkin(skin);
  const bool inUse = owned && userData->skinInUse == skin;
  // Ownership is tested first, then reach: a locked skin at 500 with 300 coins has a shortfall of
  // 200 and takes shortLook, with 500 coins lockedLook.
  const CardLook& look = owned ? ownedLook : Shortfall(skin) > 0 ? shortLook : lockedLook;
  if (card.plate) card.plate->setColor(look.plate);
  if (card.name) card.name->setColor(look.name);
  if (card.caption) {
    card.caption->setColor(look.caption);
    // TRANSLATORS: on the card of the ball skin worn now.
    card.caption->setText(inUse ? N_("IN USE") : N_("USE"));
    card.caption->gameObject().SetActive(owned);
  }
  if (card.price) {
    card.price->setColor(look.caption);
    const auto i = static_cast<size_t>(skin);
    if (i < prices.size()) card.price->setText(std::to_string(prices[i]));
  }
  // White tint keeps the coin's own colours; only the alpha follows the price text.
  if (card.coin) card.coin->setColor({1, 1, 1, look.caption.a});
  show(card.lock, !owned);
  show(card.frame, inUse);
}

// Price 500 with 300 coins gives 200. It also gives 0 without a progress store or for a skin with
// no price, so 0 alone does not prove that a purchase will succeed.
int32_t SkinShop::Shortfall(int skin) const {
  const auto i = static_cast<size_t>(skin);
  if (!userData || i >= prices.size() || userData->OwnsSkin(skin)) return 0;
  return prices[i] > userData->userCoin ? prices[i] - userData->userCoin : 0;
}

// Bounds are checked here because Offer and Refuse use the index and the progress store without
// checking either again.
void SkinShop::OnClickSkin(int skin) {
  if (!userData || skin < 0 || static_cast<size_t>(skin) >= cards.size()) return;
  if (userData->OwnsSkin(skin)) {
    userData->UseSkin(skin);
    Feedback(true, "button");
  } else if (Shortfall(skin) > 0) {
    Refuse(skin);
  } else {
    Offer(skin);
    Feedback(true, "button");
  }
}

// Fills the confirm card before showing it and takes no coins; offeredSkin carries the choice to
// OnClickBuy.
void SkinShop::Offer(int skin) {
  const auto i = static_cast<size_t>(skin);
  offeredSkin = skin;
  if (confirmName && i < names.size()) confirmName->setText(eng::i18n::Message{kSkinNameContext, names[i].c_str()});
  if (confirmFace) {
    eng::PicturePtr face = i < faces.size() ? faces[i] : nullptr;
    confirmFace->setSprite(face);
    confirmFace->gameObject().SetActive(face != nullptr);
  }
  if (confirmPrice && i < prices.size()) confirmPrice->setText(std::to_string(prices[i]));
  if (confirmWallet) confirmWallet->setFormat(N_("YOU HAVE %d"), {std::to_string(userData->userCoin)});
  show(confirmCard, true);
  Pop(confirmBox);
}

void SkinShop::OnClickBuy() {
  // Copied first, since CloseOffer resets offeredSkin to -1. A BUY with no offer open therefore
  // ends at the range check below.
  const int skin = offeredSkin;
  CloseOffer();
  const auto i = static_cast<size_t>(skin);
  if (!userData || skin < 0 || i >= prices.size()) return;
  // BuySkin has the final say, whatever the offer showed; unlock sound and pop follow only when it
  // succeeds.
  if (!userData->BuySkin(skin, prices[i])) {
    // Coins can only have gone down since the offer (nothing pays while the card is up), so
    // this is a skin bought already or one out of reach: say so and take nothing.
    eng::log::warn("SkinShop: skin ", skin, " could not be bought");
    if (Shortfall(skin) > 0) Refuse(skin);
    return;
  }
  Feedback(true, "unlock");
  if (i < cards.size()) Pop(cards[i].trans);
}

void SkinShop::OnClickCancel() {
  CloseOffer();
  Feedback(true, "button");
}

void SkinShop::CloseOffer() {
  offeredSkin = -1;
  show(confirmCard, false);
}

// Shakes the card and swaps the hint for the missing amount; neither part touches the coins.
void SkinShop::Refuse(int skin) {
  const auto i = static_cast<size_t>(skin);
  Feedback(false, "bound");
  eng::Tweens& tweens = screens::tweensOf(*this);
  // One shake slot per card, made on the first refusal, so shaking one card leaves another's shake
  // running.
  if (shakes_.size() < cards.size()) shakes_.resize(cards.size());
  Card& card = cards[i];
  if (card.trans) {
    // A tap during a shake restarts it from the card's resting place.
    shakes_[i].kill(true);
    // Read after the kill has finished the old shake. Read earlier, a mid-shake offset would
    // become the new resting place and the card would drift with repeated taps.
    const float restX = card.trans->anchoredPosition().x;
    eng::Sequence seq = tweens.sequence();
    const float step = kShakeTime / 5;
    // Five equal steps of 0.36 / 5 = 0.072 s visit -22, 22, -11, 11 and 0 from rest, so the card
    // ends where it began.
    for (float dx : {-kShakeDistance, kShakeDistance, -kShakeDistance * 0.5f, kShakeDistance * 0.5f, 0.0f})
      seq.append(eng::tweenAnchoredX(tweens, *card.trans, restX + dx, step).setEase(eng::Ease::InOutQuad));
    shakes_[i] = seq.setTarget(card.trans->gameObject());
  }
  if (hintText) {
    // Dropped without finishing, so an earlier refusal's timer cannot wipe the new message before
    // its own 2 s are up.
    hintReset_.kill();
    hintText->setFormat(N_("NEED %d MORE COINS"), {std::to_string(Shortfall(skin))});
    hintText->setColor(hintShortColor);
    eng::Text* hint = hintText;
    hintReset_ = tweens.sequence()
                     .appendInterval(kShortfallTime)
                     .appendCallback([this, hint] {
                       hint->setText(hintIdle);
                       hint->setColor(hintIdleColor);
                     })
                     .setTarget(hint->gameObject());
  }
}

void SkinShop::Pop(eng::RectTransform* rect) {
  if (!rect) return;
  eng::Tweens& tweens = screens::tweensOf(*this);
  eng::Transform& t = rect->transform();
  // Tweens still running on this object are finished before the scale is set, otherwise an older
  // pop would fight the new one from 0.86 back to 1.
  tweens.killAll(t.gameObject().lifetime(), true);
  t.setLocalScale({0.86f, 0.86f, 1});
  tweens.scale(t, {1, 1, 1}, kPopTime).setEase(eng::Ease::OutCubic).setTarget(t.gameObject().lifetime());
}

// A refusal gets the Selection pulse instead of Success; without a sound manager there is neither
// pulse nor sound.
void SkinShop::Feedback(bool success, const char* sound) const {
  if (!SoundManager::instance) return;
  SoundManager::instance->PlayHapticAndSound(success ? eng::HapticType::Success : eng::HapticType::Selection, sound);
}

// Leaving the panel closes an open offer and puts the hint back.
void SkinShop::OnDisable() {
  CloseOffer();
  // Finished rather than dropped, unlike in Refuse: completing the sequence runs its callback,
  // which restores the idle text and colour.
  hintReset_.kill(true);
}
