// StageScrollView: the stage select's vertical scroll of chapter blocks. Fits the content to
// the screen's shape when it starts, and keeps the header (stage range and chapter stars) on
// the chapter whose block spans the fixed anchor marker.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
class StageSellectPanelSetter;

class StageScrollView : public eng::Component {
 public:
  static constexpr float defaultSizeX = 1242;
  static constexpr float defaultSizeY = 2208;
  static constexpr float kViewHeight = 1930;

  // Set in the scene.
  eng::RectTransform* contentRect = nullptr;
  eng::RectTransform* anchorBox = nullptr;
  eng::Text* stageText = nullptr;
  eng::Text* starText = nullptr;

  // Looked up when created.
  eng::RectTransform* thisTrans = nullptr;
  StageSellectPanelSetter* stageSetter = nullptr;  // on the parent
  float sizeWidth = defaultSizeX, sizeHeight = defaultSizeY;  // screen pixels

  std::vector<float> chapterPosYList;
  float anchorBoxY = 0;
  int currentChapter = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // The content's factor again, for the screen as it is now (a resized window).
  void Refit();
  void Update() override;

  void SetScrollViewSize();
  // The chapter whose block lies above the anchor while the next lies below it.
  int CheckAnchor() const;

 private:
  void SetResolution();
  eng::Vec3 sceneScale_{1, 1, 1};
  bool started_ = false;
  void ReadPositions();
  void ShowHeader(int chapter);
};
