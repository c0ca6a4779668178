// BackGroundSetter: the board background, one picture per background chapter 0 to 4, chosen by
// the in-game flow when play is entered and on each move to the next stage.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Picture.h"

namespace eng {
class SpriteRenderer;
}

class BackGroundSetter : public eng::Component {
 public:
  // Set in the scene: the five pictures.
  std::vector<eng::PicturePtr> chpaterBGSpriteList;

  eng::SpriteRenderer* thisSprite = nullptr;

  void Awake() override;
  // Throws std::out_of_range for a chapter without a picture.
  void SetSprite(int chapter);
};
