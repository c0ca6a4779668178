#include "screens/StageScrollView.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "screens/StageSellectPanelSetter.h"

namespace {

// Vertical screen position of a UI object's pivot, from the layout itself so a value read
// mid-frame, after a scroll step, is already right.
float screenY(const eng::GameObject& o) { return eng::uiToScreen(o).apply({0, 0}).y; }

}  // namespace

void StageScrollView::Awake() {
  thisTrans = gameObject().GetComponent<eng::RectTransform>();
  if (eng::GameObject* parent = gameObject().parent()) stageSetter = parent->GetComponent<StageSellectPanelSetter>();
  eng::Vec2 screen = eng::screenSizeOf(world());
  sizeWidth = screen.x;
  sizeHeight = screen.y;
}

void StageScrollView::Start() {
  if (contentRect) sceneScale_ = contentRect->transform().localScale();
  started_ = true;
  SetResolution();
  SetScrollViewSize();
}

void StageScrollView::Refit() {
  if (!started_ || !contentRect) return;  // its start fits to the screen as it is then
  eng::Vec2 screen = eng::screenSizeOf(world());
  sizeWidth = screen.x;
  sizeHeight = screen.y;
  contentRect->transform().setLocalScale(sceneScale_);
  SetResolution();
}

// Taller screens shrink the content, wider ones enlarge it, so four buttons always fit a row.
void StageScrollView::SetResolution() {
  if (!contentRect) return;
  const float factor = (defaultSizeY / sizeHeight) / (defaultSizeX / sizeWidth);
  eng::Vec3 s = contentRect->transform().localScale();
  contentRect->transform().setLocalScale({s.x * factor, s.y * factor, s.z * factor});
}

void StageScrollView::SetScrollViewSize() {
  if (thisTrans) thisTrans->setSizeDelta({0, kViewHeight});
  chapterPosYList.assign(contentRect ? contentRect->gameObject().children().size() : 0, 0.0f);
}

// The stars of the chapter in view may have grown while the player was in play; the header
// shows them anew whenever the screen comes back.
void StageScrollView::OnEnable() {
  if (stageSetter && !stageSetter->chapterList.empty()) ShowHeader(currentChapter);
}

void StageScrollView::Update() {
  if (!contentRect || !anchorBox) return;
  ReadPositions();
  const int chapter = CheckAnchor();
  if (chapter == currentChapter) return;
  currentChapter = chapter;
  ShowHeader(chapter);
}

void StageScrollView::ReadPositions() {
  anchorBoxY = screenY(anchorBox->gameObject());
  const auto& blocks = contentRect->gameObject().children();
  chapterPosYList.resize(blocks.size());
  for (size_t k = 0; k < blocks.size(); ++k) chapterPosYList[k] = screenY(*blocks[k]);
}

// A block exactly at the anchor counts neither as above nor below.
int StageScrollView::CheckAnchor() const {
  const int count = static_cast<int>(chapterPosYList.size());
  for (int k = 0; k + 1 < count; ++k)
    if (chapterPosYList[k] > anchorBoxY && chapterPosYList[k + 1] < anchorBoxY) return k;
  if (count > 0 && chapterPosYList[count - 1] > anchorBoxY) return count - 1;
  return 0;
}

void StageScrollView::ShowHeader(int chapter) {
  if (stageText) stageText->setText(std::to_string(16 * chapter + 1) + " - " + std::to_string(16 * chapter + 16));
  if (starText && stageSetter) starText->setText(std::to_string(stageSetter->GetChapterStar(chapter)) + "/48");
}
