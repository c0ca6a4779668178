// Scene stars: the spin, painting by a ball of their colour or a rainbow one, the burst in the
// star's own colour, and the reset.
#include <gtest/gtest.h>

#include "PieceBoard.h"
#include "core/VaskUtil.h"
#include "pieces/Star.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallThrower.h"

namespace pieces_test {
namespace {

using C = ColorType;

class StarTest : public PieceBoard {
 protected:
  // Starts 2 units below the origin and ends 3 above it, so a star must sit at the origin to be
  // crossed.
  void throwThrough(C colour) {
    BallThrower& b = ball(colour, {0, -2});
    step();
    fly(b, {{0, 3}});
  }
};

// The turn is 30 degrees per second, or 0.5 per frame, so the tolerance allows for about one
// frame.
TEST_F(StarTest, TurnsNinetyDegreesInThreeSeconds) {
  Star& s = star(C::red, {0, 0});
  stepSeconds(3.0);
  EXPECT_NEAR(s.transform().localRotationZ(), 90.0f, 0.6f);
}

TEST_F(StarTest, OtherColourLeavesItWhiteAndTouchable) {
  Star& s = star(C::yellow, {0, 0});
  throwThrough(C::red);
  ExpectColor(s.starSprite->color(), eng::Color::white());
  EXPECT_TRUE(s.thisCollider->enabled());
  EXPECT_FALSE(s.isClear);
  EXPECT_EQ(world.Find("StarParticle"), nullptr);
}

TEST_F(StarTest, RainbowBallPaintsItInItsOwnColour) {
  Star& s = star(C::yellow, {0, 0});
  BallThrower& b = ball(C::rainBow, {0, -2});
  step();
  // Started by hand because fly() would step past the moment of painting. stepUntil() stops on the
  // first frame with isClear set, and the swell below is timed from there.
  tweens->pathAtSpeed(b.transform(), std::vector<eng::Vec3>{{0, -2, 0}, {0, 3, 0}}, 17.0f).setEase(eng::Ease::Linear);
  ASSERT_TRUE(driver.stepUntil([&] { return s.isClear; }, 60));
  ExpectColor(s.starSprite->color(), VaskUtil::ReturnColor(C::yellow));
  EXPECT_FALSE(s.thisCollider->enabled());
  eng::GameObject* burst = world.Find("StarParticle");
  ASSERT_NE(burst, nullptr);
  ExpectColor(burst->GetComponent<eng::ParticleSystem>()->startColor(), VaskUtil::ReturnColor(C::yellow));
  // Six frames are 0.1 s, when the swell peaks at 1.5; six more bring it down to the resting 1.2.
  step(6);
  ExpectVec(s.transform().localScale(), {1.5f, 1.5f, 1.5f}, 1e-3f);
  step(6);
  ExpectVec(s.transform().localScale(), {1.2f, 1.2f, 1.2f}, 1e-3f);
  EXPECT_TRUE(sounds().empty());  // stars ask for no sound
}

TEST_F(StarTest, ResetMakesAPaintedStarWhiteFullSizeAndTouchable) {
  Star& s = star(C::blue, {0, 0});
  throwThrough(C::blue);
  ASSERT_TRUE(s.isClear);
  s.ResetStar();
  ExpectColor(s.starSprite->color(), eng::Color::white());
  ExpectVec(s.transform().localScale(), {1, 1, 1});
  EXPECT_TRUE(s.thisCollider->enabled());
  EXPECT_FALSE(s.isClear);
  // A second ball shows that the star can really be painted again, beyond its fields looking
  // reset.
  throwThrough(C::blue);
  EXPECT_TRUE(s.isClear);
}

// Three frames are 0.05 s, halfway up the swell. The next twelve would be enough for a swell still
// running to reach 1.2, so a scale of 1 shows that the reset stopped it.
TEST_F(StarTest, ResetDuringTheSwellKeepsItAtFullSize) {
  Star& s = star(C::red, {0, 0});
  step();
  s.GetStar(C::red);
  step(3);
  s.ResetStar();
  step(12);
  ExpectVec(s.transform().localScale(), {1, 1, 1});
}

}  // namespace
}  // namespace pieces_test
