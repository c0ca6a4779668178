// A small board for aiming and throwing: tween, physics, finger input and dotted-line systems,
// four walls (the floor with its own tag), the launcher from the scene template, one tracer, one
// aiming component and the judge with bare clear and fail screens, wired as the game scene wires
// them. The judge has no bulbs unless a test lists some.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ColorType.h"
#include "pieces/StageSetter.h"
#include "platform/engine/World.h"
#include "platform/input/FingerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/DottedLine.h"
#include "platform/tween/Tweens.h"
#include "play/BallGlow.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "scene/BallTemplates.h"
#include "scene/BoardGeometry.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"

namespace play_test {

class PlayBoard : public ::testing::Test {
 protected:
  // The launcher stands so that the slot ball waits at (0.26, -6.95).
  static constexpr eng::Vec3 kLauncherPos{0.0f, -7.5f, 0.0f};

  PlayBoard();

  eng::GameObject& addBox(const char* name, eng::Vec2 centre, eng::Vec2 size, const char* tag);
  void addWalls();
  void lineUp(std::vector<ColorType> colours);
  bool collides(const BallThrower& b) const;

  // The slot ball's world position.
  eng::Vec3 slot() const;

  // Finger feed in world units (the screen maps 1:1 onto the board here).
  void down(eng::Vec2 at, int id = 0) { input->pointerDown(id, at); }
  void move(eng::Vec2 at, int id = 0) { input->pointerMove(id, at); }
  void up(eng::Vec2 at, int id = 0) { input->pointerUp(id, at); }

  void step(int frames = 1) { driver.step(frames); }

  eng::World world;
  eng::Tweens* tweens = nullptr;
  eng::Physics2D* physics = nullptr;
  eng::FingerInput* input = nullptr;
  eng::DottedLine* dots = nullptr;
  eng::FrameDriver driver{world, 1.0f / 60.0f};

  GuideLineDrawer* guide = nullptr;
  InputManager* aim = nullptr;
  BallSpawner* spawner = nullptr;
  eng::GameObject* launcher = nullptr;
  StageSetter* judge = nullptr;
  ClearUI* clearUI = nullptr;  // bare screens: they only take the judge's call
  FailUI* failUI = nullptr;
};

// Points compare to a few ulps of board coordinates.
inline void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace play_test
