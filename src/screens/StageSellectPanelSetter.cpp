/*
 * Turns the grade list into what the stage select shows. SetData gathers the chapter blocks under
 * content and hands over to SetStageStarInfo, which numbers the buttons across chapters, gives
 * them their grades and moves the single marker onto the button of UserData::cursorStage. The star
 * sums are worked out from the same list on each call, so they need no refresh of their own.
 */
#include "screens/StageSellectPanelSetter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "screens/BtnStageSellect.h"
#include "screens/MainMenu.h"

void StageSellectPanelSetter::Awake() {
  if (mainMenu) return;
  if (eng::GameObject* home = world().Find("CanvasHome")) mainMenu = home->GetComponent<MainMenu>();
  if (!mainMenu) eng::log::debug("No refer: CanvasHome");
}

void StageSellectPanelSetter::Start() { MakeCursor(); }

// The catalogue may fill the panel before this panel's own start ran; the marker must exist by
// the first fill either way.
void StageSellectPanelSetter::MakeCursor() {
  if (cursorTrans || !cursor) return;
  eng::GameObject& marker = world().Instantiate(cursor, &gameObject());
  cursorTrans = marker.GetComponent<eng::RectTransform>();
}

void StageSellectPanelSetter::SetData() {
  // Emptied first so a repeated call does not list the blocks twice; with no content it stays
  // empty and no button is filled.
  chapterList.clear();
  if (content)
    for (const auto& block : content->children()) chapterList.push_back(block.get());
  SetStageStarInfo();
}

void StageSellectPanelSetter::SetStageStarInfo() {
  MakeCursor();
  for (size_t c = 0; c < chapterList.size(); ++c) {
    const auto& buttons = chapterList[c]->children();
    for (size_t b = 0; b < buttons.size(); ++b) {
      auto* btn = buttons[b]->GetComponent<BtnStageSellect>();
      if (!btn) continue;
      // b counts every child, so one without the component still uses up its index. Third block,
      // fourth button: 16 * 2 + 3 = 35, passed on as stage 36.
      const int i = static_cast<int>(kStagesPerChapter * c + b);
      btn->SetBtnInfo(i + 1, stageStarCountList.at(i));
      if (i != UserData::cursorStage) continue;
      btn->SetCursorStage();
      PlaceCursor(*buttons[b]);
    }
  }
  if (mainMenu) mainMenu->PrintStarCount();
}

void StageSellectPanelSetter::PlaceCursor(eng::GameObject& button) {
  if (!cursorTrans) return;
  cursorTrans->transform().SetParent(&button.transform(), false);
  cursorTrans->transform().setLocalScale({1, 1, 1});
  cursorTrans->setAnchoredPosition({kCursorX, kCursorY});
}

int StageSellectPanelSetter::GetChapterStar(int chapterIdx) const {
  int sum = 0;
  const int first = kStagesPerChapter * chapterIdx;
  // Chapter 4 covers entries 64 to 79; a shorter list just ends the sum early.
  for (int i = first; i < first + kStagesPerChapter && i < static_cast<int>(stageStarCountList.size()); ++i)
    if (i >= 0) sum += StarsOf(stageStarCountList[i]);
  return sum;
}

std::string StageSellectPanelSetter::GetTotalStar() const {
  int sum = 0;
  for (int32_t entry : stageStarCountList) sum += StarsOf(entry);
  return std::to_string(sum) + "/" + std::to_string(3 * stageStarCountList.size());
}
