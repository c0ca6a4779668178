// Batteries: the first ball fires the beam along the battery's own axis, the beam lights every
// bulb it reaches whatever its colour, later balls pass, and a bulb freed inside a standing
// beam lights at that moment.
#include <gtest/gtest.h>

#include "PieceBoard.h"
#include "pieces/Batery.h"
#include "pieces/BateryLight.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/Prison.h"
#include "platform/physics/Collider2D.h"
#include "play/BallThrower.h"

namespace pieces_test {
namespace {

using C = ColorType;

class BateryTest : public PieceBoard {
 protected:
  eng::GameObject& beam(Batery& b) { return b.thisLight->gameObject(); }
  // A ball from the left across the battery at the origin.
  void acrossOrigin(C colour) {
    BallThrower& b = ball(colour, {-3, 0});
    step();
    fly(b, {{3, 0}});
  }
};

TEST_F(BateryTest, TemplateKeepsTheBeamHiddenAsFirstChild) {
  Batery& b = battery({0, 0});
  ASSERT_NE(b.thisLight, nullptr);
  EXPECT_EQ(b.gameObject().children().front().get(), &beam(b));
  EXPECT_FALSE(beam(b).activeSelf());
  ExpectVec(beam(b).transform().localScale(), scene::kBeamRestScale);
}

TEST_F(BateryTest, RedBallFiresABeamThatLightsABlueAndAYellowBulb) {
  Batery& bat = battery({0, 0});
  Lights& blue = bulb(C::blue, {0, 4});
  Lights& yellow = bulb(C::yellow, {0, 9});
  Lights& aside = bulb(C::red, {2.5f, 4});
  acrossOrigin(C::red);
  stepSeconds(0.3);
  EXPECT_TRUE(blue.isClear);
  EXPECT_TRUE(yellow.isClear);
  EXPECT_FALSE(aside.isClear);
  EXPECT_EQ(count("laser"), 1);
  EXPECT_EQ(count("lightOn"), 2);
  EXPECT_EQ(sounds().front(), "laser");
  EXPECT_EQ(pulses(), 3u);
  EXPECT_TRUE(beam(bat).activeSelf());
  EXPECT_FALSE(bat.thisCollider->enabled());
  ExpectVec(beam(bat).transform().localScale(), {0.8f, 20, 1}, 1e-4f);
}

TEST_F(BateryTest, BeamGrowsLinearlyInAQuarterSecondAndStays) {
  Batery& bat = battery({0, 0});
  step();
  bat.OnTriggerEnter2D(*ball(C::red, {5, 5}).gameObject().GetComponent<eng::Collider2D>());
  // On the step clock: five steps are 0.1 s of 0.25, and between steps it is drawn ahead by the
  // time since the last one.
  eng::FrameDriver steps(world, world.time().fixedDeltaTime);
  steps.step(5);
  const float y0 = scene::kBeamRestScale.y;
  const float since = world.time().sinceFixedStep;
  EXPECT_NEAR(beam(bat).transform().localScale().y, y0 + (20 - y0) * (0.1f + since) / 0.25f, 1e-3f);
  stepSeconds(2);
  ExpectVec(beam(bat).transform().localScale(), {0.8f, 20, 1}, 1e-4f);
}

TEST_F(BateryTest, SecondBallPassesAFiredBattery) {
  battery({0, 0});
  acrossOrigin(C::blue);
  stepSeconds(0.3);
  acrossOrigin(C::yellow);
  EXPECT_EQ(count("laser"), 1);
  EXPECT_EQ(pulses(), 1u);
}

TEST_F(BateryTest, BeamFollowsTheBatterysRotation) {
  battery({0, 0}, 90);  // local up turned to the left
  Lights& left = bulb(C::blue, {-4, 0});
  Lights& above = bulb(C::blue, {0, 4});
  BallThrower& b = ball(C::red, {0, -3});
  step();
  fly(b, {{0, -0.1f}, {0, -3}});
  stepSeconds(0.3);
  EXPECT_TRUE(left.isClear);
  EXPECT_FALSE(above.isClear);
}

TEST_F(BateryTest, BulbHeldInTheBeamLightsWhenItsKeyFreesIt) {
  battery({0, 0});
  Lights& held = bulb(C::red, {0, 4});
  Prison& p = prison(1, {0, 4});
  key(C::blue, &p, {-4, -4});
  acrossOrigin(C::red);
  stepSeconds(0.5);
  ASSERT_FALSE(held.isClear);
  EXPECT_EQ(count("lightOn"), 0);

  BallThrower& b = ball(C::yellow, {-4, -6});
  step();
  fly(b, {{-4, -2}});
  EXPECT_TRUE(held.isClear);
  EXPECT_EQ(count("lightOn"), 1);
}

}  // namespace
}  // namespace pieces_test
