// StageMaker: the in-game start of a stage and the edit screen's commands.
#include "stage/StageMaker.h"

#include <memory>

#include "core/StageInfo.h"
#include "feedback/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/FacebookManager.h"
#include "stage/HintDir.h"
#include "stage/SharedStage.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageSaver.h"

namespace {

void setShown(eng::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void StageMaker::Awake() {
  // A reference set beforehand wins; the lookup on the same object only fills a gap.
  if (!stageLoader) stageLoader = gameObject().GetComponent<StageLoader>();
  if (!stageSaver) stageSaver = gameObject().GetComponent<StageSaver>();
}

// A play-only scene has no writer; the editor's commands then only say so.
bool StageMaker::hasSaver() const {
  if (!stageSaver) eng::log::error("editor: this scene has no StageSaver");
  return stageSaver != nullptr;
}

void StageMaker::LoadStage() {
  stageLoader->StageNum = loadStageNum;
  const bool shared = stageLoader->shared && stageLoader->shared->playing();
  // Only catalogue stages are reported as attempts: a shared stage is ruled out by its flag, and
  // the daily stage by its negative number, -1000.
  if (FacebookManager::instance && !shared && loadStageNum >= 0) FacebookManager::instance->TryStage(loadStageNum);
  if (SoundManager::instance) SoundManager::instance->ResetSoundIdx();
  stageLoader->LoadStage();
}

void StageMaker::SaveStage() {
  if (!hasSaver()) return;
  stageSaver->StageNum = saveStageNum;
  stageSaver->SaveStageData();
}

void StageMaker::TestStage() {
  if (!hasSaver()) return;
  stageSaver->StageNum = saveStageNum;
  stageSaver->Test();
}

void StageMaker::TestingEdit() {
  setShown(load, true);
  setShown(save, false);
}

void StageMaker::Complete() {
  // The number advances before it is handed on, so after stage 7 the saver already stands at 8
  // when the edit root is emptied for the next stage.
  ++saveStageNum;
  if (!hasSaver()) return;
  stageSaver->StageNum = saveStageNum;
  stageSaver->Remove();
  setShown(load, false);
  setShown(save, true);
}

void StageMaker::Del() {
  if (hasSaver()) stageSaver->Remove();
}

void StageMaker::MoidfiyStage() {
  stageLoader->StageNum = loadStageNum;
  stageLoader->ModifyStage();
  // The built arrows hold only an angle, so the record is read again for the directions as the
  // document has them. This has to follow ModifyStage, which creates the arrows. A null record,
  // for index -1, is skipped.
  if (!stageLoader->saveStage || !stageLoader->stageList) return;
  if (auto info = stageLoader->stageList->GetStageInfo(loadStageNum))
    KeepExactHints(*stageLoader->saveStage, *info);
}

// Stepping stays inside the catalogue: below index 0 or past its end there is no stage to build.
void StageMaker::NextStage() {
  // Steps from the stage the builder last held, not from loadStageNum, which stays as it is. With
  // 20 entries, index 19 is the last and a next of 20 is refused.
  const int32_t next = stageLoader->StageNum + 1;
  if (!stageLoader->stageList || next >= stageLoader->stageList->GetStageCount()) {
    eng::log::info("editor: already at the last stage");
    return;
  }
  stageLoader->StageNum = next;
  stageLoader->LoadStage();
}

void StageMaker::PreStage() {
  if (stageLoader->StageNum <= 0) {
    eng::log::info("editor: already at the first stage");
    return;
  }
  stageLoader->StageNum -= 1;
  // Goes straight to the builder, so stepping through stages reports no attempt and does not reset
  // the sounds.
  stageLoader->LoadStage();
}
