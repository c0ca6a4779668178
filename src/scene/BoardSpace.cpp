#include "scene/BoardSpace.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace scene {

// Canvas units per world unit: the canvas is kCanvasHeight tall, the view 2 * size.
void BoardSpace::follow() {
  const eng::Camera* cam = eng::Camera::main(world());
  if (!cam) return;
  float k = kCanvasHeight / (2.0f * cam->orthographicSize());
  eng::Vec3 c = cam->transform().position();
  transform().setLocalScale({k, k, 1});
  transform().setLocalPosition({-c.x * k, -c.y * k, 0});
}

}  // namespace scene
