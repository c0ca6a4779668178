#include "screens/UIFlowManager.h"

#include <stdexcept>

#include "core/VaskUtil.h"
#include "feedback/SoundManager.h"
#include "pieces/StageSetter.h"
#include "platform/device/PrefStore.h"
#include "platform/device/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/BallSpawner.h"
#include "play/InputManager.h"
#include "progress/UserData.h"
#include "screens/BackGroundSetter.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "screens/TutorialTween.h"
#include "stage/StageList.h"
#include "stage/SharedStage.h"
#include "stage/StageMaker.h"

UIFlowManager* UIFlowManager::instance = nullptr;

namespace {

constexpr float kMenuHeight = 2208.0f;  // the reference canvas height: one slide leaves the screen
constexpr float kWipeTime = 0.3f;
constexpr float kInGameWipeTime = 0.4f;
constexpr int kLastStage = 79;
constexpr eng::Color kMenuBackground = eng::Color::bytes(55, 48, 137, 255);

void setActive(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void setActive(eng::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

template <class T>
T& required(T* p, const char* what) {
  if (!p) throw std::logic_error(std::string("UIFlowManager: ") + what + " must be set in the scene");
  return *p;
}

}  // namespace

void UIFlowManager::Awake() {
  mainCam = eng::Camera::main(world());
  if (instance == nullptr) instance = this;
}

// A camera created in the same scene build awakes after this component when it was created
// later; by the first Start every camera is up.
void UIFlowManager::Start() {
  if (!mainCam) mainCam = eng::Camera::main(world());
}

// A destroyed manager must not stay reachable; the next scene's one registers itself.
void UIFlowManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- shared steps

void UIFlowManager::Feedback() const {
  if (SoundManager::instance) SoundManager::instance->PlayHapticAndSound(eng::HapticType::Success, "button");
}

int UIFlowManager::DrawChapter() { return required(random, "random").range(0, 5); }

void UIFlowManager::PaintMask(eng::Image* mask, int chapter) const {
  required(mask, "mask").setColor(VaskUtil::GetChpaterColor(chapter));
}

void UIFlowManager::SetCameraColor(int chapter) const {
  if (mainCam) mainCam->setBackgroundColor(VaskUtil::GetChpaterColor(chapter));
}

void UIFlowManager::Wipe(eng::Image* mask, float scale, float seconds, std::function<void()> followUp) {
  eng::Image& m = required(mask, "mask");
  m.gameObject().SetActive(true);
  eng::Transform& t = m.transform();
  t.setLocalScale({1, 1, 1});
  screens::tweensOf(*this).scale(t, {scale, scale, 1}, seconds).onComplete(
      [this, life = gameObject().lifetime(), fn = std::move(followUp)] {
        if (!life.expired()) world().call(*this, "wipe follow-up", fn);
      });
}

void UIFlowManager::Slide(eng::RectTransform* panel, float y, bool hideAfter) {
  eng::RectTransform* rt = &required(panel, "menu panel");
  eng::Tween t = screens::tweensOf(*this)
                     .to([rt] { return rt->anchoredY(); }, [rt](float v) { rt->setAnchoredY(v); }, y, tweenAnimTime)
                     .setEase(eng::Ease::Linear)
                     .setTarget(rt->gameObject());
  if (hideAfter) t.onComplete([rt] { rt->gameObject().SetActive(false); });
}

// ---------------------------------------------------------------- menu slides

void UIFlowManager::NaviHomeToSetting() {
  Feedback();
  setActive(settingTrans, true);
  Slide(settingTrans, 0, false);
}

void UIFlowManager::NaviSettingToHome() {
  Feedback();
  Slide(settingTrans, kMenuHeight, true);
}

void UIFlowManager::NaviHomeToStageSelect() {
  Feedback();
  setActive(stageSelectTrans, true);
  Slide(homeTrans, kMenuHeight, true);
  Slide(stageSelectTrans, 0, false);
}

void UIFlowManager::NaviStageSelectToHome() {
  Feedback();
  setActive(homeTrans, true);
  Slide(stageSelectTrans, -kMenuHeight, true);
  Slide(homeTrans, 0, false);
}

void UIFlowManager::NaviHomeToSkin() {
  Feedback();
  setActive(skinTrans, true);
  Slide(homeTrans, kMenuHeight, true);
  Slide(skinTrans, 0, false);
}

void UIFlowManager::NaviSkinToHome() {
  Feedback();
  setActive(homeTrans, true);
  Slide(skinTrans, -kMenuHeight, true);
  Slide(homeTrans, 0, false);
}

// The clear screen's wipe hides the menu while these slides already run.
void UIFlowManager::NaviClearToStageSelect() {
  NaviClearToHome();
  NaviHomeToStageSelect();
}

// Home gets two slides at once (to 0, then to 2208); the later one wins and hides it at its end.
void UIFlowManager::NaviClearToSkin() {
  NaviClearToHome();
  NaviStageSelectToHome();
  NaviHomeToSkin();
}

// ---------------------------------------------------------------- into play

void UIFlowManager::NaviHomeToInGame() {
  if (UserData::cursorStage >= kLastStage + 1) UserData::cursorStage = kLastStage;  // memory only
  Feedback();
  setActive(maskImgHome, true);
  int chapter = DrawChapter();
  PaintMask(maskImgHome, chapter);
  required(backGroundSetter, "backGroundSetter").SetSprite(chapter);
  Wipe(maskImgHome, kWipeScale, kWipeTime, [this, chapter] { StartStage(chapter); });
}

void UIFlowManager::NaviStageSellectToInGame(int stageNum) {
  Feedback();
  setActive(maskImgStageSellect, true);
  int chapter = DrawChapter();
  PaintMask(maskImgStageSellect, chapter);
  required(backGroundSetter, "backGroundSetter").SetSprite(chapter);
  Wipe(maskImgStageSellect, kWipeScale, kWipeTime,
       [this, stageNum, chapter] { StartStageAtStageSellect(stageNum, chapter); });
}

// The daily and a shared stage leave home as PLAY does, into the stage `enter` opens.
void UIFlowManager::WipeFromHome(std::function<void(int chapter)> enter) {
  Feedback();
  setActive(maskImgHome, true);
  int chapter = DrawChapter();
  PaintMask(maskImgHome, chapter);
  required(backGroundSetter, "backGroundSetter").SetSprite(chapter);
  Wipe(maskImgHome, kWipeScale, kWipeTime, [enter = std::move(enter), chapter] { enter(chapter); });
}

void UIFlowManager::NaviHomeToDaily() {
  WipeFromHome([this](int chapter) { EnterPlay(maskImgHome, StageList::kDailyStage, chapter); });
}

// The stage itself is the shared one; the builder asks it while it plays.
void UIFlowManager::NaviHomeToSharedStage() {
  WipeFromHome([this](int chapter) {
    StageMaker& maker = required(stageMaker, "stageMaker");
    if (maker.loadStageNum < 0) maker.loadStageNum = 0;  // after a daily: any stage number stands in
    EnterPlay(maskImgHome, maker.loadStageNum, chapter);
  });
}

bool UIFlowManager::sharedPlaying() const { return shared && shared->playing(); }

void UIFlowManager::StartStage(int randBgIdx) { EnterPlay(maskImgHome, UserData::cursorStage, randBgIdx); }

void UIFlowManager::StartStageAtStageSellect(int stageNum, int randBgIdx) {
  EnterPlay(maskImgStageSellect, stageNum, randBgIdx);
}

void UIFlowManager::EnterPlay(eng::Image* mask, int stageNum, int randBgIdx) {
  setActive(lighter, true);
  SetCameraColor(randBgIdx);
  StageMaker& maker = required(stageMaker, "stageMaker");
  maker.loadStageNum = stageNum;
  LoadStage();
  setActive(mask, false);
  setActive(playCanvas, true);
  setActive(mainCanvas, false);
  setActive(inputManager, true);
  ShowTutorialPannelOnce();
}

// Every build the flow asks for starts without the fail screen of an earlier stage.
void UIFlowManager::LoadStage() {
  setActive(failUI, false);
  required(stageMaker, "stageMaker").LoadStage();
}

// The first start of the first stage opens the how-to panel; aiming waits for its button.
void UIFlowManager::ShowTutorialPannelOnce() {
  if (!tutorialPannel || !stageMaker || stageMaker->loadStageNum != 0 || sharedPlaying()) return;
  if (prefs && prefs->getBool(kTutorialSeenKey)) return;
  setActive(tutorialFinger, false);
  setActive(inputManager, false);
  setActive(tutorialPannel, true);
}

void UIFlowManager::OnClickCloseTutorial() {
  setActive(tutorialPannel, false);
  setActive(tutorialFinger, true);
  setActive(inputManager, true);
  if (prefs) prefs->setBool(kTutorialSeenKey, true);
}

// ---------------------------------------------------------------- in play

void UIFlowManager::NaviInGameToHome() {
  for (eng::GameObject* o : tutorialObjList) setActive(o, false);
  Feedback();
  if (lighter)
    if (auto* spawner = lighter->GetComponent<BallSpawner>()) spawner->DestroyFireBall();
  // Aiming stays on during this wipe; BackHome turns it off.
  Wipe(maskImgInGame, kInGameWipeScale, kInGameWipeTime, [this] { BackHome(); });
}

void UIFlowManager::OnClickHint() {
  if (!stage || stage->children().empty()) return;
  // The builder adds the hint arrows last, so the last child is the last hint direction.
  stage->children().back()->SetActive(true);
}

void UIFlowManager::OnClickSkip() {
  // A shared stage has no next one to skip to, and a skip is no result to keep.
  if (sharedPlaying()) {
    NaviInGameToHome();
    return;
  }
  // A skipped daily would be a free clear and a free day of the streak.
  if (auto* judge = stage ? stage->GetComponent<StageSetter>() : nullptr; judge && judge->daily) return;
  if (inputManager)
    if (auto* aim = inputManager->GetComponent<InputManager>()) aim->DespawnJoystick();
  // A ball still flying would land on the cleared stage and be judged again: a fail screen
  // under the clear screen, or over the next stage.
  if (BallSpawner* spawner = lighter ? lighter->GetComponent<BallSpawner>() : nullptr) spawner->CancelFireBall();
  auto* judge = stage ? stage->GetComponent<StageSetter>() : nullptr;
  required(judge, "stage (with its StageSetter)").ClearThisStage(1);
}

// ---------------------------------------------------------------- back to the menu

void UIFlowManager::BackHome() {
  if (shared) shared->Leave();
  setActive(stage, false);
  setActive(lighter, false);
  if (mainCam) mainCam->setBackgroundColor(kMenuBackground);
  setActive(maskImgInGame, false);
  setActive(maskImgClear, false);
  setActive(maskImgFail, false);
  setActive(playCanvas, false);
  setActive(mainCanvas, true);
  setActive(inputManager, false);
  setActive(failUI, false);
  setActive(clearUI, false);
  // Markers a fail or a skip left shown must not turn up on the next stage played.
  for (eng::GameObject* o : tutorialObjList) setActive(o, false);
}

// ---------------------------------------------------------------- fail screen

void UIFlowManager::OnClickRetryAtFail() {
  Feedback();
  required(failUI, "failUI").OnClickRetry();
  required(stageMaker, "stageMaker").LoadStage();  // rebuilt behind the closing fail screen
}

void UIFlowManager::NaviFailToHome() {
  Feedback();
  Wipe(maskImgFail, kWipeScale, kWipeTime, [this] { BackHome(); });
}

// ---------------------------------------------------------------- clear screen

void UIFlowManager::NaviClearToHome() {
  Feedback();
  Wipe(maskImgClear, kWipeScale, kWipeTime, [this] { BackHome(); });
}

void UIFlowManager::OnClickRetryAtClear() {
  Feedback();
  Wipe(maskImgClear, kWipeScale, kWipeTime, [this] { RetryActive(); });
}

void UIFlowManager::RetryActive() {
  LoadStage();
  setActive(maskImgClear, false);
  setActive(clearUI, false);
  setActive(inputManager, true);
  ShowTutorialPannelOnce();
}

void UIFlowManager::OnClickNextAtClear() {
  if (sharedPlaying()) {
    NaviClearToHome();
    return;
  }
  Feedback();
  StageMaker& maker = required(stageMaker, "stageMaker");
  if (maker.loadStageNum == StageList::kDailyStage) {
    if (onShareDaily) onShareDaily();
    return;
  }
  maker.loadStageNum += 1;
  setActive(maskImgClear, true);
  int chapter = DrawChapter();
  PaintMask(maskImgClear, chapter);
  Wipe(maskImgClear, kWipeScale, kWipeTime, [this, chapter] { NextActive(chapter); });
}

void UIFlowManager::NextActive(int randBgIdx) {
  LoadStage();
  SetCameraColor(randBgIdx);
  required(backGroundSetter, "backGroundSetter").SetSprite(randBgIdx);
  setActive(maskImgClear, false);
  setActive(clearUI, false);
  setActive(inputManager, true);
  ShowTutorialPannelOnce();
}
