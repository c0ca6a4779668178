// BackgroundCover: keeps the board's background picture over the whole view, whatever the
// screen's shape (a 3:4 tablet shows more width than the board) and after the view changes
// (a resized window). The picture keeps its proportions, is never drawn narrower than the
// board's width, and is centred on the camera.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace scene {

class BackgroundCover : public eng::Component {
 public:
  float minWidth = 15.0f;  // world units; set in the scene

  void Start() override { Cover(); }
  void Update() override { Cover(); }

  // The picture's size for a view of `view` world units: its proportions kept, at least
  // minWidth wide, covering the view with a little to spare.
  static eng::Vec2 SizeFor(eng::Vec2 picturePixels, eng::Vec2 view, float minWidth);

 private:
  void Cover();
  eng::Vec2 lastView_{0, 0};
};

}  // namespace scene
