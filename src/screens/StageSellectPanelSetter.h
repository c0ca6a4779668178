// StageSellectPanelSetter: fills the stage select's buttons from the per-stage grades the
// catalogue hands over, places the cursor marker on the next stage to play, and sums stars per
// chapter and for the whole game (the home screen's total).
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "stage/StageStarReceiver.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng
class MainMenu;

class StageSellectPanelSetter : public eng::Component, public StageStarReceiver {
 public:
  static constexpr int kStagesPerChapter = 16;
  static constexpr float kCursorX = -2, kCursorY = 82;  // on the current stage's button

  // Set in the scene.
  eng::Template cursor;                   // the cursor marker; one copy is made at start
  eng::GameObject* content = nullptr;     // children: the chapter blocks, each of stage buttons
  // The home screen's component: found as the object "CanvasHome" when created, unless the
  // scene set it.
  MainMenu* mainMenu = nullptr;

  eng::RectTransform* cursorTrans = nullptr;
  std::vector<eng::GameObject*> chapterList;

  void Awake() override;
  void Start() override;

  void SetData() override;
  void SetStageStarInfo() override;
  // Stars of one chapter; an entry of 0 counts as 1, -1 as nothing.
  int GetChapterStar(int chapterIdx) const;
  // "earned/possible" over every stage, "57/240".
  std::string GetTotalStar() const;

 private:
  void MakeCursor();
  void PlaceCursor(eng::GameObject& button);
  static int StarsOf(int entry) { return entry == -1 ? 0 : (entry == 0 ? 1 : entry); }
};
