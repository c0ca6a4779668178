// Camera: world <-> screen through an orthographic view.
// screen = centre + ppu * R(-rotation) * (world - cameraPosition), ppu = H / (2 * size).
#include "platform/render/Camera.h"

#include "platform/engine/World.h"
#include "platform/render/Screen.h"

namespace eng {

Affine2 Camera::worldToScreenMatrix(Vec2 screen) const {
  const Transform& t = transform();
  Affine2 view = Affine2::trs(t.position().xy(), t.rotationZ(), {1, 1}).inverse();
  float ppu = pixelsPerUnit(screen);
  return Affine2::trs(screen * 0.5f, 0, {ppu, ppu}) * view;
}

Vec2 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
  return worldToScreenMatrix(screen).apply(world.xy());
}

Vec3 Camera::screenToWorldPoint(Vec2 screenPoint, Vec2 screen, float worldZ) const {
  return {worldToScreenMatrix(screen).inverse().apply(screenPoint), worldZ};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const { return worldToScreenPoint(world, screenSizeOf(this->world())); }

Vec3 Camera::screenToWorldPoint(Vec2 screenPoint, float worldZ) const {
  return screenToWorldPoint(screenPoint, screenSizeOf(world()), worldZ);
}

Camera* Camera::main(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace eng
