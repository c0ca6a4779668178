// End-to-end play on the board: stage documents built on the real scene headless and played
// through the finger path (press at the ball, drag to the aim point, hold, lift).
#include <gtest/gtest.h>

#include <cmath>

#include "app/headless/BoardGame.h"
#include "board/StageDoc.h"
#include "feedback/SoundManager.h"
#include "pieces/StageSetter.h"
#include "platform/audio/AudioSource.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"

using boardtest::kSlotX;
using boardtest::kSlotY;
using boardtest::StageDoc;
using headless::BoardGame;

namespace {

// Straight up from the slot: the path reflects off whatever it meets first.
constexpr eng::Vec2 kUp{kSlotX, 5.0f};

struct LightCase {
  const char* name;
  ColorType ball;
  ColorType bulb;
  bool lights;
};
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LightingRule : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightingRule, BulbLightsOnlyForItsColourOrRainbow) {
  const LightCase& c = GetParam();
  BoardGame game({StageDoc(0).balls({c.ball}).bulb(kSlotX, 2.0f, c.bulb).text()});
  game.startStage(0);
  ASSERT_EQ(game.throwAt(kUp).size(), 3u);  // slot, bulb, floor
  EXPECT_EQ(game.bulbsLit(), c.lights ? 1 : 0);
  EXPECT_EQ(game.outcome().cleared, c.lights);
  EXPECT_EQ(game.outcome().failed, !c.lights);  // the only ball is gone
}

INSTANTIATE_TEST_SUITE_P(
    Board, LightingRule,
    ::testing::Values(LightCase{"red_on_red", ColorType::red, ColorType::red, true},
                      LightCase{"blue_on_red", ColorType::blue, ColorType::red, false},
                      LightCase{"white_on_white", ColorType::nonColor, ColorType::nonColor, true},
                      LightCase{"white_on_yellow", ColorType::nonColor, ColorType::yellow, false},
                      LightCase{"rainbow_on_yellow", ColorType::rainBow, ColorType::yellow, true},
                      LightCase{"red_on_rainbow", ColorType::red, ColorType::rainBow, false},
                      LightCase{"rainbow_on_rainbow", ColorType::rainBow, ColorType::rainBow, true}),
    [](const ::testing::TestParamInfo<LightCase>& p) { return std::string(p.param.name); });

// A path leaving the slot along (1, 0.5) meets faces placed at x = +-3.6 at these heights.
// Each bulb's inner face stands on the path, so the path zigzags through all three.
TEST(PlayStage, RainbowBallLightsThreeColoursInOneFlight) {
  StageDoc doc(0);
  doc.balls({ColorType::rainBow}).bulb(4.0f, -5.28f, ColorType::red).bulb(-4.0f, -1.68f, ColorType::yellow).bulb(4.0f, 1.92f, ColorType::blue);
  BoardGame game({doc.text()});
  game.startStage(0);
  auto path = game.throwAt({kSlotX + 2.0f, kSlotY + 1.0f});
  ASSERT_GE(path.size(), 5u);
  EXPECT_EQ(game.bulbsLit(), 3);
  EXPECT_TRUE(game.outcome().cleared);
  EXPECT_EQ(game.outcome().grade, 0);
}

// An upright bar at x = 4 turns the ball; the bulb waits on the way back.
StageDoc barThenBulb(ColorType ball, ColorType bar, bool colourless, ColorType bulb) {
  StageDoc doc(0);
  doc.balls({ball}).bar(4.0f, -5.13f, bar, 2.0f, colourless, 90.0f).bulb(-4.0f, -1.38f, bulb);
  return doc;
}

TEST(PlayStage, BarRepaintsTheBallBeforeTheBulb) {
  BoardGame game({barThenBulb(ColorType::blue, ColorType::red, false, ColorType::red).text()});
  game.startStage(0);
  game.throwAt({kSlotX + 2.0f, kSlotY + 1.0f});
  EXPECT_EQ(game.bulbsLit(), 1);
  EXPECT_TRUE(game.outcome().cleared);
}

TEST(PlayStage, ColourlessBarSoundsBoundWithoutRepainting) {
  BoardGame game({barThenBulb(ColorType::blue, ColorType::red, true, ColorType::blue).text()});
  game.startStage(0);
  SoundManager& sound = *game.services().sound;
  game.fingerDown({kSlotX, kSlotY});
  game.step(1);
  game.fingerMove({kSlotX + 2.0f, kSlotY + 1.0f});
  game.step(1);
  game.fingerUp({kSlotX + 2.0f, kSlotY + 1.0f});
  // Until the ball reaches the bulb, the bar's sound is the last one asked for.
  bool heardBound = false;
  for (int i = 0; i < 120 && game.bulbsLit() == 0; ++i) {
    game.step(1);
    heardBound = heardBound || sound.audioSource->clip() == sound.bound;
  }
  EXPECT_TRUE(heardBound);
  EXPECT_EQ(game.bulbsLit(), 1);  // still blue: lights the blue bulb
}

TEST(PlayStage, KeyFreesCagedBulbThatTheSameFlightLights) {
  StageDoc doc(0);
  doc.balls({ColorType::yellow, ColorType::yellow})
      .key(kSlotX, -3.0f, ColorType::blue, 1)
      .bulb(kSlotX, 3.0f, ColorType::yellow)
      .prison(kSlotX, 3.0f, 1);
  BoardGame game({doc.text()});
  game.startStage(0);
  // The caged bulb is out of the game: the traced path passes it and reflects off the top wall.
  auto path = game.throwAt(kUp);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[1].y, 9.0f, 1e-3f);
  EXPECT_EQ(game.bulbsLit(), 1);
  EXPECT_TRUE(game.outcome().cleared);
  EXPECT_EQ(game.outcome().grade, 1);
}

TEST(PlayStage, BatteryBeamLightsBulbsOfOtherColoursAndFiresOnce) {
  StageDoc doc(0);
  // The beam grows along the battery's up axis: turned 90 degrees it points left, along y = -3.
  doc.balls({ColorType::red, ColorType::red})
      .battery(kSlotX, -3.0f, 90.0f)
      .bulb(-2.5f, -3.0f, ColorType::blue)
      .bulb(-4.5f, -3.0f, ColorType::yellow)
      .bulb(4.5f, 6.0f, ColorType::red);
  BoardGame game({doc.text()});
  game.startStage(0);
  game.throwAt(kUp);
  EXPECT_EQ(game.bulbsLit(), 2);
  EXPECT_FALSE(game.outcome().cleared);

  // The second ball passes the fired battery: no pulse for it, the beam stands as it was.
  size_t pulsesBefore = game.haptics().pulses.size();
  game.throwAt(kUp);
  EXPECT_EQ(game.haptics().pulses.size(), pulsesBefore);
  EXPECT_EQ(game.bulbsLit(), 2);
}

struct ExtraCase {
  int id;
  int expectedBalls;
};
class ExtraBalls : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(ExtraBalls, ThreeColourlessBallsFollowTheStagesOwnOnMostIds) {
  BoardGame game({StageDoc(GetParam().id).balls({ColorType::red, ColorType::blue}).bulb(0, 5, ColorType::red).text()});
  game.startStage(0);
  const auto& colours = game.board().ballSpawner->spawnBallColorTypeList;
  ASSERT_EQ(game.ballsLeft(), GetParam().expectedBalls);
  EXPECT_EQ(colours[0], ColorType::red);
  EXPECT_EQ(colours[1], ColorType::blue);
  for (size_t i = 2; i < colours.size(); ++i) EXPECT_EQ(colours[i], ColorType::nonColor);
}

INSTANTIATE_TEST_SUITE_P(Board, ExtraBalls,
                         ::testing::Values(ExtraCase{7, 2}, ExtraCase{8, 5}, ExtraCase{23, 2}, ExtraCase{24, 5}),
                         [](const ::testing::TestParamInfo<ExtraCase>& p) { return "id" + std::to_string(p.param.id); });

TEST(PlayStage, LastBallThatLightsTheLastBulbClearsRatherThanFails) {
  BoardGame game({StageDoc(0).balls({ColorType::red}).bulb(kSlotX, 2.0f, ColorType::red).text()});
  game.startStage(0);
  game.throwAt(kUp);
  EXPECT_TRUE(game.outcome().cleared);
  EXPECT_FALSE(game.outcome().failed);
  EXPECT_EQ(game.outcome().grade, 0);
}

TEST(PlayStage, AimsOffTheBoardOrTooCloseThrowNothing) {
  BoardGame game({StageDoc(0).balls({ColorType::red}).bulb(-4, 6, ColorType::red).text()});
  game.startStage(0);
  struct Aim {
    eng::Vec2 at;
    bool throws;
  };
  const Aim aims[] = {
      {{kSlotX, 8.6f}, false},                    // above the band
      {{kSlotX + 1.5f, kSlotY + 0.4f}, false},    // city-block 1.9
      {{kSlotX, 8.5f}, true},                     // the band's edge is accepted
  };
  for (const Aim& a : aims) {
    int before = game.ballsLeft();
    auto path = game.throwAt(a.at);
    EXPECT_EQ(!path.empty(), a.throws) << a.at.x << "," << a.at.y;
    EXPECT_EQ(game.ballsLeft(), a.throws ? before - 1 : before);
  }
}

TEST(PlayStage, ThirtyReflectionsBetweenFacingWallsEndAtTheThirtyFirstHit) {
  BoardGame game({StageDoc(0).balls({ColorType::red, ColorType::red}).bulb(0, 6, ColorType::blue).text()});
  game.startStage(0);
  auto path = game.throwAt({5.0f, kSlotY});
  ASSERT_EQ(path.size(), 32u);
  for (size_t i = 1; i < path.size(); ++i) EXPECT_NEAR(std::fabs(path[i].x), 6.0f, 1e-3f) << i;
  EXPECT_EQ(game.ballsLeft(), 1);  // the long flight ended and the judge was asked
}

TEST(PlayStage, FingerHeldThroughAFlightDoesNotAimUntilLifted) {
  BoardGame game({StageDoc(0).balls({ColorType::red, ColorType::red, ColorType::red}).bulb(-4, 6, ColorType::blue).text()});
  game.startStage(0);
  game.fingerDown({kSlotX, kSlotY});
  game.step(1);
  game.fingerMove({kSlotX, 5.0f});
  game.step(1);
  game.fingerUp({kSlotX, 5.0f});
  game.step(1);
  ASSERT_TRUE(game.flightInProgress());
  // A new touch during the flight is held until well after the flight.
  game.fingerDown({3.0f, 0.0f});
  for (int i = 0; i < 240 && game.flightInProgress(); ++i) game.step(1);
  game.stepSeconds(1.0);
  ASSERT_FALSE(game.flightInProgress());
  EXPECT_EQ(game.ballsLeft(), 2);
  game.fingerMove({-3.0f, 2.0f});
  game.step(2);
  game.fingerUp({-3.0f, 2.0f});
  game.step(2);
  EXPECT_FALSE(game.flightInProgress());
  EXPECT_EQ(game.ballsLeft(), 2);
  // Lift and touch again: aiming is back.
  EXPECT_FALSE(game.throwAt({kSlotX, 5.0f}).empty());
  EXPECT_EQ(game.ballsLeft(), 1);
}

}  // namespace
