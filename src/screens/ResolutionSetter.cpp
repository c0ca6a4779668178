/*
 * Start stores the scene's camera size and Refit scales from that, not from the current size, so
 * repeated calls do not compound.
 */
#include "screens/ResolutionSetter.h"

#include <stdexcept>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

void ResolutionSetter::Awake() { mainCam = eng::Camera::main(world()); }

void ResolutionSetter::Start() {
  if (!mainCam) mainCam = eng::Camera::main(world());  // a camera that awoke after this component
  if (!mainCam) throw std::logic_error("ResolutionSetter: the scene has no main camera");
  sceneSize_ = mainCam->orthographicSize();
  Refit();
  world().time().targetFrameRate = 60;
}

void ResolutionSetter::Refit() {
  if (!mainCam || sceneSize_ <= 0) return;
  eng::Vec2 screen = eng::screenSizeOf(world());
  // Tallness: 1 on a 9:16 screen, above 1 on taller ones.
  float x = (screen.y / targetY) / (screen.x / targetX);
  // A 1242 x 2688 screen gives x = 2688 / 2208, about 1.22, so a scene size of 10 becomes 12.2.
  mainCam->setOrthographicSize(x > 1.0f ? sceneSize_ * x : sceneSize_);
}
