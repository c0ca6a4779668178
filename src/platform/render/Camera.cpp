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

namespace {

// Depth first over active objects; allocates nothing (the draw list asks every frame).
void findCamera(const GameObject& o, Camera*& tagged, Camera*& first) {
  if (tagged || !o.activeInHierarchy()) return;
  if (Camera* c = o.GetComponent<Camera>(); c && c->isActiveAndEnabled()) {
    if (o.CompareTag("MainCamera")) {
      tagged = c;
      return;
    }
    if (!first) first = c;
  }
  for (const auto& ch : o.children()) findCamera(*ch, tagged, first);
}

}  // namespace

Camera* Camera::main(const World& world) {
  Camera *tagged = nullptr, *first = nullptr;
  for (const auto& root : world.roots()) findCamera(*root, tagged, first);
  return tagged ? tagged : first;
}

}  // namespace eng
