#include "stage/StageMaker.h"

#include "feedback/SoundManager.h"
#include "services/FacebookManager.h"
#include "stage/StageLoader.h"

void StageMaker::Awake() {
  if (!stageLoader) stageLoader = gameObject().GetComponent<StageLoader>();
}

void StageMaker::LoadStage() {
  stageLoader->StageNum = loadStageNum;
  if (FacebookManager::instance) FacebookManager::instance->TryStage(loadStageNum);
  if (SoundManager::instance) SoundManager::instance->ResetSoundIdx();
  stageLoader->LoadStage();
}
