/*
 * Rescales the camera's view by dividing its current size by the board factor: at 0.8, 11.04
 * becomes 13.8, and a second call without a fresh fitting divides again.
 */
#include "scene/BoardZoom.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "screens/InGameScaler.h"

namespace scene {

void BoardZoom::Apply() {
  auto* cam = gameObject().GetComponent<eng::Camera>();
  if (!cam || InGameScaler::scale <= 0.0f || InGameScaler::scale == 1.0f) return;
  cam->setOrthographicSize(cam->orthographicSize() / InGameScaler::scale);
}

}  // namespace scene
