// StageLoader: the stage builder. Clears the board, labels the stage, shows its tutorial
// marker, moves the launcher, hands the balls to the judge, creates every piece from its
// template with its kind's data, pairs keys with prisons and adds the hidden hint arrows.
#pragma once
#include <cstdint>
#include <vector>

#include "core/objType.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"

class StageInfo;
class StageList;
class StageSetter;
class SharedStage;
class Prison;
class Key;
namespace eng {
class Text;
}

class StageLoader : public eng::Component {
 public:
  int32_t StageNum = 0;

  // Set in the scene.
  eng::GameObject* tutorialFinger = nullptr;
  eng::GameObject* tutorialText_Bounce = nullptr;
  eng::GameObject* tutorialText_ChangeColor = nullptr;
  eng::GameObject* tutorialText_Unlock = nullptr;
  eng::GameObject* tutorialText_Laser = nullptr;
  eng::GameObject* lighter = nullptr;
  StageList* stageList = nullptr;
  StageSetter* stageSetter = nullptr;
  SharedStage* shared = nullptr;  // while it plays, its stage is built instead of entry StageNum
  eng::GameObject* saveStage = nullptr;
  eng::Text* text1 = nullptr;
  eng::Text* upperUI_Text = nullptr;
  eng::Template starObj, boxObj, triangleObj, prisonObj, keyObj, bateryObj;
  eng::Template arrowObj;

  int32_t starIndex = 0, boxIndex = 0, triangleIndex = 0, prisonIndex = 0, keyIndex = 0;
  std::vector<eng::GameObject*> prisonList;
  std::vector<eng::GameObject*> keyList;

  void LoadStage();
  void ModifyStage();
  void LoadStageData();

 private:
  const eng::Template& ReturnTypeObj(objType type) const;
  void ShowTutorialOf(int stageNum);
  void CleanStage();
  void SetStage(const StageInfo& info);
  void SetObjData(eng::GameObject& copy, objType thisType, const StageInfo& info);
  void MatchPrisonKey();
  void SetHintArrow(const StageInfo& info);
  void InitIndex();
};
