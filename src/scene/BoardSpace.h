// BoardSpace: a canvas object whose children are placed in board (world) units, so board
// markers drawn by the UI (the tutorial finger and captions) sit exactly over the board on
// any screen. It follows the main camera's centre and orthographic size.
#pragma once
#include "platform/engine/Component.h"

namespace scene {

class BoardSpace : public eng::Component {
 public:
  static constexpr float kCanvasHeight = 2208.0f;  // the canvas matches the screen's height

  void OnEnable() override { follow(); }
  void Update() override { follow(); }

 private:
  void follow();
};

}  // namespace scene
