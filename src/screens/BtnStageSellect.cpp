/*
 * Paints one stage tile from its number and star count, and answers the taps on it. SetBtnInfo
 * stores the zero-based stage number that the lock, the chapter colour and the click go by, so it
 * has to run before SetCursorStage, which repaints the tile as the one to play next. An accepted
 * click goes to the screen flow; a refused one shakes the tile and shows the caption.
 */
#include "screens/BtnStageSellect.h"

#include <string>

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "feedback/SoundManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progress/UserData.h"
#include "screens/UIFlowManager.h"
#include "platform/i18n/Translations.h"

void BtnStageSellect::Awake() {
  thisSprite = gameObject().GetComponent<eng::Image>();
  thisBtn = gameObject().GetComponent<eng::Button>();
  if (eng::GameObject* flow = world().Find("UIFlowManager")) uiFlowManager = flow->GetComponent<UIFlowManager>();
  if (!uiFlowManager) eng::log::debug("No refer: UIFlowManager");
  if (thisBtn) thisBtn->onClick().addListener([this] { OnClickThisBtn(); });
  if (thisBtn) thisBtn->onRefusedTap().addListener([this] { OnTapLocked(); });
}

void BtnStageSellect::SetBtnInfo(int idx, int starCount) {
  if (stageText) stageText->setText(std::to_string(idx));
  // Tiles are numbered from 1, while the cursor and the flow count from 0. With cursorStage 4,
  // tiles 1 to 5 take clicks and tile 6 shows the lock.
  thisStageNum = idx - 1;
  if (thisBtn) thisBtn->setInteractable(thisStageNum <= UserData::cursorStage);
  if (lockMark) lockMark->SetActive(thisStageNum > UserData::cursorStage);
  // A count of 0 is still a clear and fills the first star; -1, or anything above 3, leaves the
  // tile dim and without slots.
  const bool cleared = starCount >= 0 && starCount <= 3;
  SetImageAlpha(cleared ? 1.0f : kLockedAlpha / 255.0f);
  if (stageText) stageText->setColor(GetTextColor(Chapter(), cleared));
  ShowSlots(cleared);
  if (!cleared) return;
  // Stars only grow, so filled icons are never switched off.
  FillSlot(star0);
  if (starCount >= 2) FillSlot(star1);
  if (starCount >= 3) FillSlot(star2);
}

void BtnStageSellect::SetCursorStage() {
  SetImageAlpha(1.0f);
  if (lockMark) lockMark->SetActive(false);
  if (stageText) stageText->setColor(GetTextColor(Chapter(), true));
  ShowSlots(false);
}

eng::Color BtnStageSellect::GetTextColor(int chapter, bool isClear) {
  switch (chapter) {
    case 0: return isClear ? eng::Color::bytes(51, 37, 123) : eng::Color::bytes(101, 74, 212);
    case 1: return isClear ? eng::Color::bytes(96, 42, 163) : eng::Color::bytes(148, 99, 211);
    case 2: return isClear ? eng::Color::bytes(37, 87, 126) : eng::Color::bytes(107, 198, 226);
    case 3: return isClear ? eng::Color::bytes(20, 29, 42) : eng::Color::bytes(46, 67, 84);
    case 4: return isClear ? eng::Color::bytes(62, 12, 9) : eng::Color::bytes(126, 29, 23);
    default: return eng::Color::white();
  }
}

void BtnStageSellect::OnClickThisBtn() {
  if (uiFlowManager) uiFlowManager->NaviStageSellectToInGame(thisStageNum);
}

void BtnStageSellect::OnTapLocked() {
  if (SoundManager::instance) SoundManager::instance->PlayHapticAndSound(eng::HapticType::Selection, "bound");
  eng::Tweens* tweens = world().system<eng::Tweens>();
  auto* rect = gameObject().GetComponent<eng::RectTransform>();
  if (tweens && rect) {
    // A tap during a shake restarts it from the tile's resting place.
    shake_.kill(true);
    const float restX = rect->anchoredPosition().x;
    eng::Sequence seq = tweens->sequence();
    // Five legs of 0.072 s: to 18 left of restX, 18 right, 9 left, 9 right, then back onto it.
    for (float dx : {-kShakeDistance, kShakeDistance, -kShakeDistance * 0.5f, kShakeDistance * 0.5f, 0.0f})
      seq.append(eng::tweenAnchoredX(*tweens, *rect, restX + dx, kShakeTime / 5).setEase(eng::Ease::InOutQuad));
    shake_ = seq.setTarget(gameObject());
  }
  if (!lockCaption) return;
  const int open = UserData::cursorStage + 1;
  // TRANSLATORS: a tap on a locked stage; %d is the stage to clear first.
  lockCaption->setFormat(N_("CLEAR STAGE %d FIRST"), {std::to_string(open)});
  // Showing and hiding act on the caption's parent where it has one, so whatever frames the text
  // goes with it.
  eng::GameObject& band = lockCaption->gameObject().parent() ? *lockCaption->gameObject().parent() : lockCaption->gameObject();
  band.SetActive(true);
  if (tweens) {
    // All tiles share the caption, so a hide still pending from an earlier tap is dropped first.
    // Otherwise a second tap 1 s after the first would lose its caption after 0.6 s instead of 1.6
    // s.
    tweens->killAll(band.lifetime());
    eng::GameObject* shown = &band;
    tweens->sequence().appendInterval(kCaptionTime).appendCallback([shown] { shown->SetActive(false); }).setTarget(band.lifetime());
  }
}

void BtnStageSellect::ShowSlots(bool on) {
  for (eng::GameObject* slot : {star0, star1, star2})
    if (slot) slot->SetActive(on);
}

void BtnStageSellect::FillSlot(eng::GameObject* slot) {
  if (!slot || slot->children().empty()) return;
  slot->children().front()->SetActive(true);
}

void BtnStageSellect::SetImageAlpha(float alpha) {
  if (!thisSprite) return;
  eng::Color c = thisSprite->color();
  c.a = alpha;
  thisSprite->setColor(c);
}

// Sixteen stages to a chapter: 0 to 15 give 0, 16 gives 1, and from 80 on GetTextColor falls back
// to white.
int BtnStageSellect::Chapter() const { return thisStageNum / 16; }
