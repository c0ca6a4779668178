// ScreenRefit: on a resizable surface (a window, a browser page) fits the game again whenever
// the screen's size changes: the camera's view, the narrow-screen board zoom, the in-game
// buttons and the stage list, each from what the scene set, in the order the start fits them.
// A phone's screen never changes size: there this does nothing and the fitting stays the
// once-at-start it is.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

class ResolutionSetter;
class InGameScaler;
class BtnScaleSetter;
class StageScrollView;

namespace scene {

class BoardZoom;

class ScreenRefit : public eng::Component {
 public:
  // Set in the scene.
  ResolutionSetter* resolution = nullptr;
  InGameScaler* scaler = nullptr;
  BoardZoom* zoom = nullptr;
  BtnScaleSetter* buttons = nullptr;
  StageScrollView* stageList = nullptr;

  void Start() override;
  void Update() override;

 private:
  uint32_t seen_ = 0;
};

}  // namespace scene
