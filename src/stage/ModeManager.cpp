// ModeManager: the two mode buttons and which judge hears of finished flights.
#include "stage/ModeManager.h"

#include "pieces/StageSetter.h"
#include "platform/engine/GameObject.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"
#include "stage/StageMaker.h"

namespace {

// Each button swaps the canvases, shows its stage root and turns input on, then starts its stage.
// FollowShownRoot, also run every frame, points the spawner at the judge of the root on show.
// Unset scene objects are skipped.
void setShown(eng::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void reportTo(BallSpawner* spawner, eng::GameObject* root) {
  if (!spawner || !root) return;
  // A root without a StageSetter leaves the spawner's previous judge in place.
  if (auto* judge = root->GetComponent<StageSetter>()) spawner->stageSetter = judge;
}

}  // namespace

void ModeManager::FollowShownRoot() {
  // The editor's root wins when both roots are active.
  const bool editing = saveStageObj && saveStageObj->activeSelf();
  reportTo(ballSpawner, editing ? saveStageObj : loadStageObj);
}

void ModeManager::OnClickEdit() {
  if (lineDrawer) lineDrawer->DrawPointCount = kEditDrawPointCount;
  setShown(lighter, true);
  setShown(selectCanvas, false);
  setShown(editCanvas, true);
  setShown(saveStageObj, true);
  // Run here as well as in Update, so the judge is already switched when the stage starts below.
  FollowShownRoot();
  setShown(inputObj, true);
  if (saveStageObj)
    if (auto* judge = saveStageObj->GetComponent<StageSetter>()) judge->StartStage();
}

void ModeManager::OnClickPlay() {
  if (lineDrawer) lineDrawer->DrawPointCount = kPlayDrawPointCount;
  setShown(selectCanvas, false);
  setShown(playCanvas, true);
  setShown(loadStageObj, true);
  FollowShownRoot();
  setShown(inputObj, true);
  if (!stageMaker) return;
  stageMaker->loadStageNum = 0;
  stageMaker->LoadStage();
}
