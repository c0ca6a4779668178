/*
 * Queues the stage's ball colours in the spawner, then judges the stage whenever it is told how
 * many balls remain. Stage id, ball list and bulb list must be filled before StartStage. A clear
 * takes one of three paths, shared, daily or ordinary, which decides where the result is recorded
 * and what gain the clear screen shows.
 */
#include "pieces/StageSetter.h"

#include "pieces/Lights.h"
#include "play/BallSpawner.h"
#include "progress/UserData.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "stage/SharedStage.h"
#include "stage/StageList.h"

namespace {
constexpr int kExtraBalls = 3;

void hideIfShown(eng::GameObject* o) {
  if (o && o->activeSelf()) o->SetActive(false);
}
}  // namespace

// The spawner is reset before the colours are queued, and the first ball is spawned last. Five
// listed balls make eight on stage 8 but stay five on stage 7.
void StageSetter::StartStage() {
  ballSpawner->ResetSpawner();
  const size_t n = ballTypeList.size();
  const bool plus = isPlusBallStage(stageID);
  for (size_t p = 0; p < n + kExtraBalls; ++p) {
    if (p < n)
      ballSpawner->spawnBallColorTypeList.push_back(ballTypeList[p]);
    else if (plus)
      ballSpawner->spawnBallColorTypeList.push_back(ColorType::nonColor);
  }
  ballSpawner->SpawnBall();
}

bool StageSetter::isPlusBallStage(int i) {
  if (i >= 0 && i <= 7) return false;
  if (i >= 16 && i <= 19) return false;
  return i != 23;
}

// The clear is tested before the fail, so lighting the last bulb with the final ball wins with 0
// left. An empty bulb list counts as clear.
void StageSetter::CheckStageClear(int remainBallCount) {
  size_t lit = 0;
  for (const Lights* light : lightList)
    if (light && light->isClear) ++lit;
  if (lit >= lightList.size()) {
    ClearThisStage(remainBallCount);
    return;
  }
  if (remainBallCount != 0) return;
  if (failUI) {
    failUI->gameObject().SetActive(true);
    failUI->FailStage();
  }
}

void StageSetter::ClearThisStage(int remainBallCount) {
  int gain = 0;
  const bool isShared = shared && shared->playing();
  if (isShared) {
    shared->Record(remainBallCount);  // a shared stage pays nothing: codes would be a coin farm
  } else if (daily) {
    gain = onDailyClear ? onDailyClear(remainBallCount) : 0;
  } else {
    if (userData) userData->SaveStarCountList(stageID, remainBallCount);
    if (stageList) stageList->MatchStageIdToStarCount();
    gain = userData ? userData->getCoinCount : 0;
  }
  if (clearUI) {
    clearUI->gameObject().SetActive(true);
    clearUI->ClearStage(remainBallCount, gain);
  }
  hideIfShown(tutorialText_Bounce);
  hideIfShown(tutorialText_ChangeColor);
  hideIfShown(tutorialText_Unlock);
  hideIfShown(tutorialText_Laser);
}
