// BtnStageSellect: one stage button of the stage select: its number, its three star slots and
// its look (cleared, current or locked). Only stages up to the cursor take clicks; a click
// starts that stage through the screen flow.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng
class UIFlowManager;

class BtnStageSellect : public eng::Component {
 public:
  static constexpr int kLockedAlpha = 76;  // on the 0..255 scale

  // Set in the scene. Each star slot's first child is its filled icon.
  eng::Text* stageText = nullptr;
  eng::GameObject* star0 = nullptr;
  eng::GameObject* star1 = nullptr;
  eng::GameObject* star2 = nullptr;
  eng::GameObject* lockMark = nullptr;    // shown on a stage not open yet
  eng::Text* lockCaption = nullptr;       // says why a tap on one does nothing; shared by all
  static constexpr float kShakeTime = 0.36f;
  static constexpr float kShakeDistance = 18;  // canvas units either side
  static constexpr float kCaptionTime = 1.6f;

  // Looked up when created.
  eng::Image* thisSprite = nullptr;
  eng::Button* thisBtn = nullptr;
  UIFlowManager* uiFlowManager = nullptr;  // the object named "UIFlowManager"
  int thisStageNum = 0;                    // zero-based

  void Awake() override;

  // Shows stage idx (one-based) with its stored star count (-1: not cleared).
  void SetBtnInfo(int idx, int starCount);
  // The next stage to play: opaque, starless.
  void SetCursorStage();
  static eng::Color GetTextColor(int chapter, bool isClear);

  void OnClickThisBtn();
  // A tap on a stage not open yet: the tile shakes and the caption says which to clear first.
  void OnTapLocked();

 private:
  void ShowSlots(bool on);
  static void FillSlot(eng::GameObject* slot);
  void SetImageAlpha(float alpha);
  int Chapter() const;
  eng::Tween shake_;
};
