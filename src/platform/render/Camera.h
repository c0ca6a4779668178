// Camera: the orthographic 2D camera. Its object's position and z rotation place the view; the
// orthographic size is half the visible height in world units; the background colour fills the
// screen before anything is drawn.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class World;

class Camera : public Component {
 public:
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size) { orthographicSize_ = size > 1e-6f ? size : 1e-6f; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color c) { backgroundColor_ = c; }

  // World units to screen points (pixels, bottom-left origin, y up) and back, for a screen of
  // the given pixel size. The orthographic projection keeps x and y of any depth.
  Affine2 worldToScreenMatrix(Vec2 screen) const;
  Vec2 worldToScreenPoint(Vec3 world, Vec2 screen) const;
  Vec3 screenToWorldPoint(Vec2 screenPoint, Vec2 screen, float worldZ = 0) const;
  // The same through the World's Screen.
  Vec2 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec2 screenPoint, float worldZ = 0) const;
  // Pixels per world unit on a screen of this height.
  float pixelsPerUnit(Vec2 screen) const { return screen.y / (2.0f * orthographicSize_); }

  // The first active, enabled camera tagged "MainCamera", else the first active one; nullptr
  // when there is none.
  static Camera* main(const World& world);

 private:
  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::bytes(49, 77, 121);
};

}  // namespace eng
