// A small board for the stage pieces: tween and physics services, a sound service whose clips
// never finish (so every request stays listed, oldest first), recorded haptics, and pieces made
// from the game's own templates under a stage root. Balls come from the ball template and are
// flown along straight segments at the game's speed, so every contact is a real one.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/ColorType.h"
#include "feedback/SoundManager.h"
#include "platform/device/Haptics.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/Tweens.h"
#include "scene/PieceTemplates.h"

class Lights;
class ColorBar;
class ColorBox;
class Prison;
class Key;
class Batery;
class Star;
class BallThrower;

namespace pieces_test {

class PieceBoard : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  PieceBoard();
  ~PieceBoard() override;

  // Pieces as the builder leaves them: placed under the stage root, data set after Awake.
  eng::GameObject& place(const eng::Template& t, eng::Vec2 at, float rotation = 0);
  Lights& bulb(ColorType color, eng::Vec2 at);
  ColorBar& bar(ColorType color, float sizeX, eng::Vec2 at, bool nonColor = false);
  ColorBox& box(ColorType color, eng::Vec2 at, bool nonColor = false);
  Prison& prison(int pairKeyIndex, eng::Vec2 at);
  // Paired with `cage` (when given) and started, as the builder's pairing does.
  Key& key(ColorType color, Prison* cage, eng::Vec2 at);
  Batery& battery(eng::Vec2 at, float rotation = 0);
  Star& star(ColorType color, eng::Vec2 at);

  // A thrown ball of the given colour at `at`: full size, shape on.
  BallThrower& ball(ColorType color, eng::Vec2 at);
  // Flies the ball through the points (from where it is) at the game's 17 units per second and
  // steps until it has arrived, plus a few frames for the last contacts.
  void fly(BallThrower& b, std::vector<eng::Vec2> points);

  void step(int frames = 1) { driver.step(frames); }
  void stepSeconds(double seconds) { driver.stepSeconds(seconds); }

  // Names of the clips requested so far, oldest first ("lightOn0", "bound", "laser", ...).
  std::vector<std::string> sounds() const;
  // How many requested clips start with prefix ("lightOn" counts "light" requests).
  int count(std::string_view prefix) const;
  size_t pulses() const { return haptics.pulses.size(); }

  static const scene::PieceArt& art();

  eng::World world;
  eng::FrameDriver driver{world, kDt};
  eng::Tweens* tweens = nullptr;
  eng::Physics2D* physics = nullptr;
  eng::RecordingHaptics haptics;
  SoundManager* sound = nullptr;
  eng::GameObject* stageRoot = nullptr;

 private:
  bool savedSound_ = false;
  bool savedHaptic_ = false;
};

// Colours compare to a few ulps.
void ExpectColor(eng::Color actual, eng::Color expected, float tol = 1e-4f);
void ExpectVec(eng::Vec3 actual, eng::Vec3 expected, float tol = 1e-4f);

}  // namespace pieces_test
