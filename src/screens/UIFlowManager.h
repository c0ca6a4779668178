// UIFlowManager: the one controller of the game's screens. Slides the menu panels, wipes
// between the menu and play behind growing masks, starts, retries and advances stages, and
// closes the clear and fail screens (the judge opens them). Every public operation is a button
// handler; the stage buttons reach it through the object named "UIFlowManager".
//
// A wipe: show the mask at unit scale, grow it until it covers the screen, then switch the
// screen behind it and hide it. A stage always shows on one of five chapter tints, drawn at
// random when play is entered and on every move to the next stage; retries keep it.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace eng {
class Camera;
class GameObject;
class Image;
class PrefStore;
class Random;
class RectTransform;
}  // namespace eng
class StageMaker;
class SharedStage;
class BackGroundSetter;
class ClearUI;
class FailUI;

class UIFlowManager : public eng::Component {
 public:
  static UIFlowManager* instance;
  static constexpr float tweenAnimTime = 0.2f;  // menu slides
  // The scales the wipe masks grow to: the in-game home wipe's, and every other one's.
  static constexpr float kInGameWipeScale = 45.0f;
  static constexpr float kWipeScale = 32.0f;

  // Set in the scene, in the game's declaration order.
  eng::GameObject* stage = nullptr;    // stage root, carries the StageSetter
  eng::GameObject* lighter = nullptr;  // launcher, carries the BallSpawner
  StageMaker* stageMaker = nullptr;
  BackGroundSetter* backGroundSetter = nullptr;
  eng::GameObject* inputManager = nullptr;
  eng::GameObject* mainCanvas = nullptr;
  eng::GameObject* playCanvas = nullptr;
  eng::GameObject* tutorialPannel = nullptr;
  eng::GameObject* tutorialFinger = nullptr;
  eng::RectTransform* homeTrans = nullptr;
  eng::RectTransform* settingTrans = nullptr;
  eng::RectTransform* stageSelectTrans = nullptr;
  eng::RectTransform* skinTrans = nullptr;
  ClearUI* clearUI = nullptr;
  FailUI* failUI = nullptr;
  eng::Image* maskImgHome = nullptr;
  eng::Image* maskImgInGame = nullptr;
  eng::Image* maskImgStageSellect = nullptr;
  eng::Image* maskImgClear = nullptr;
  eng::Image* maskImgFail = nullptr;
  std::vector<eng::GameObject*> tutorialObjList;
  // The engine's random generator, for the chapter draws.
  eng::Random* random = nullptr;
  // Remembers that the tutorial panel was closed, so it opens on the first start only.
  eng::PrefStore* prefs = nullptr;
  // A stage from a code; while it plays, every way on from it leads home.
  SharedStage* shared = nullptr;
  static constexpr const char* kTutorialSeenKey = "TUTORIALSEEN";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Menu slides.
  void NaviHomeToSetting();
  void NaviSettingToHome();
  void NaviHomeToStageSelect();
  void NaviStageSelectToHome();
  void NaviHomeToSkin();
  void NaviSkinToHome();
  void NaviClearToStageSelect();
  void NaviClearToSkin();

  // Play.
  void NaviHomeToInGame();
  void OnClickCloseTutorial();
  void NaviStageSellectToInGame(int stageNum);
  void NaviHomeToSharedStage();
  void NaviInGameToHome();
  void OnClickHint();
  void OnClickSkip();
  void OnClickRetryAtFail();
  void NaviFailToHome();
  void NaviClearToHome();
  void OnClickRetryAtClear();
  void OnClickNextAtClear();
  // The daily stage (its document already with the catalogue), entered as the play button
  // enters a stage; the clear screen's next button then shares the result.
  void NaviHomeToDaily();
  std::function<void()> onShareDaily;  // set in the scene

 private:
  void StartStage(int randBgIdx);
  void StartStageAtStageSellect(int stageNum, int randBgIdx);
  void BackHome();
  void RetryActive();
  void NextActive(int randBgIdx);
  void LoadStage();
  void ShowTutorialPannelOnce();

  void Feedback() const;
  int DrawChapter();
  void PaintMask(eng::Image* mask, int chapter) const;
  // Shows the mask at unit scale and grows it to (scale, scale, 1); then runs followUp.
  void Wipe(eng::Image* mask, float scale, float seconds, std::function<void()> followUp);
  void WipeFromHome(std::function<void(int chapter)> enter);
  // Slides a panel's anchored height over tweenAnimTime, linear; hides it after if asked.
  void Slide(eng::RectTransform* panel, float y, bool hideAfter);
  void EnterPlay(eng::Image* mask, int stageNum, int randBgIdx);
  bool sharedPlaying() const;
  void SetCameraColor(int chapter) const;

  eng::Camera* mainCam = nullptr;
};
