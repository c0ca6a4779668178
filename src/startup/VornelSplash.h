// VornelSplash: the publisher's logo. Fades in over 1 s, stays 1 s, fades out over 1 s, then
// lets the held-back game scene replace the start-up scene.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class Image;
}
class AsyncSceneTransfer;

class VornelSplash : public eng::Component {
 public:
  eng::Image* image = nullptr;                   // on this object
  AsyncSceneTransfer* sceneTransfer = nullptr;  // on the object named "SceneTransfer"

  void Awake() override;
  void Start() override;
  void OnAnimComplete();
};
