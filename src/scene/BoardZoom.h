// BoardZoom: carries the narrow-screen board factor of InGameScaler to the camera: on screens
// narrower than 1:2 the view widens by 1 / InGameScaler::scale, so everything on the board
// (walls, pieces, balls, the guide line) shows smaller by that factor, around the centre.
// Placed on the camera after ResolutionSetter, whose start runs first.
#pragma once
#include "platform/engine/Component.h"

namespace scene {

class BoardZoom : public eng::Component {
 public:
  void Start() override { Apply(); }
  // Once per fitting of the view, after ResolutionSetter's.
  void Apply();
};

}  // namespace scene
