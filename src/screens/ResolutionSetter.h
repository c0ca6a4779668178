// ResolutionSetter: on screens taller than 9:16 widens the camera's view so the visible world
// width stays what the reference 1242 x 2208 screen shows; sets the target frame rate. Once,
// at start; a resizable window asks again through Refit (from the scene's camera size).
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class Camera;
}

class ResolutionSetter : public eng::Component {
 public:
  static constexpr float targetX = 1242.0f;
  static constexpr float targetY = 2208.0f;

  void Awake() override;
  void Start() override;
  // The view widened again for the screen as it is now.
  void Refit();

 private:
  eng::Camera* mainCam = nullptr;
  float sceneSize_ = 0;  // the camera's size as the scene set it
};
