// Prisons and keys: locking at the first physics step, the shake, the key's flight and the
// opening's time line, lighting the freed bulb (also in the same flight), and the cases where
// a key finds nothing to free.
#include <gtest/gtest.h>

#include "PieceBoard.h"
#include "core/VaskUtil.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallThrower.h"
#include "progress/UserData.h"

namespace pieces_test {
namespace {

using C = ColorType;

class PrisonKeyTest : public PieceBoard {
 protected:
  eng::Collider2D& shapeOf(const eng::Component& c) { return *c.gameObject().GetComponent<eng::Collider2D>(); }
  float x(const Prison& p) { return p.transform().position().x; }
  // A ball from below straight up through x, to y = 6.
  BallThrower& upThrough(C colour, float atX) {
    BallThrower& b = ball(colour, {atX, -3});
    step();
    fly(b, {{atX, 6}});
    return b;
  }
};

TEST_F(PrisonKeyTest, CageLocksItsBulbAtTheFirstPhysicsStep) {
  Lights& l = bulb(C::red, {0, 2});
  Prison& p = prison(1, {0, 2});
  step();  // 1/60 s: no physics step yet
  EXPECT_EQ(p.lockedStarCollider, nullptr);
  step();  // the first 0.02 s step
  EXPECT_EQ(p.lockedStarCollider, l.thisCollider);
  EXPECT_FALSE(l.thisCollider->enabled());
  EXPECT_TRUE(shapeOf(p).enabled());
  upThrough(C::red, 0);
  EXPECT_FALSE(l.isClear);
  EXPECT_EQ(count("lightOn"), 0);
}

TEST_F(PrisonKeyTest, PiecesOnTheLayerPathsCross) {
  for (const eng::Template& t : {scene::PrisonTemplate(art()), scene::KeyTemplate(art()), scene::BatteryTemplate(art())}) {
    eng::GameObject& o = place(t, {0, 0});
    EXPECT_EQ(o.layer(), eng::kLayerIgnoreRaycast) << t.name;
    EXPECT_FALSE(o.CompareTag("box")) << t.name;
    EXPECT_NE(o.GetComponent<ObjectType>(), nullptr) << t.name;
  }
  physics->syncTransforms();
  EXPECT_FALSE(physics->raycast({0, -5}, {0, 1}));
}

TEST_F(PrisonKeyTest, BallShakesAClosedCageAndItComesBack) {
  bulb(C::red, {0, 2});
  Prison& p = prison(1, {0, 2});
  BallThrower& b = ball(C::blue, {0, -3});
  step();
  tweens->pathAtSpeed(b.transform(), std::vector<eng::Vec3>{{0, -3, 0}, {0, 6, 0}}, 17.0f).setEase(eng::Ease::Linear);
  // The shake runs on the step clock: one frame per step here, its first move 0.02 s in.
  eng::FrameDriver steps(world, world.time().fixedDeltaTime);
  ASSERT_TRUE(steps.stepUntil([&] { return x(p) != 0.0f; }, 60));
  EXPECT_NEAR(x(p), 0.08f, 1e-3f);
  steps.step(1);
  EXPECT_NEAR(x(p), 0.16f, 1e-3f);
  steps.step(3);  // 0.1 s: out 0.05, across 0.05
  EXPECT_NEAR(x(p), -0.2f, 1e-3f);
  steps.step(2);
  EXPECT_NEAR(x(p), 0.0f, 1e-4f);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(pulses(), 0u);
}

TEST_F(PrisonKeyTest, TouchedAgainMidShakeItStillReturnsToItsPlace) {
  Prison& p = prison(1, {1.5f, 2});
  BallThrower& b = ball(C::blue, {1.5f, 0});
  step();
  // The cage's bottom is at 1.35, so the ball touches it from y 1.05: in, out below for a few
  // physics steps, and back in while the first shake still swings.
  fly(b, {{1.5f, 1.2f}, {1.5f, 0.6f}, {1.5f, 1.2f}, {1.5f, 0}});
  stepSeconds(0.3);
  EXPECT_NEAR(x(p), 1.5f, 1e-4f);
}

TEST_F(PrisonKeyTest, KeyFreesTheBulbThenFliesInAndTheCageFades) {
  Lights& l = bulb(C::red, {0, 2});
  Prison& p = prison(7, {0, 2});
  Key& k = key(C::yellow, &p, {3, -1});
  step();
  ExpectColor(k.thisSprite->color(), VaskUtil::ReturnColor(C::yellow));
  ExpectColor(p.thisSprite->color(), VaskUtil::ReturnColor(C::yellow));

  BallThrower& blue = ball(C::blue, {3, -3});
  step();
  tweens->pathAtSpeed(blue.transform(), std::vector<eng::Vec3>{{3, -3, 0}, {3, 0.5f, 0}}, 17.0f).setEase(eng::Ease::Linear);
  ASSERT_TRUE(driver.stepUntil([&] { return l.thisCollider->enabled(); }, 60));
  // 0 s: the bulb is free, the cage's own shape off, the pulse felt with no sound.
  EXPECT_FALSE(shapeOf(p).enabled());
  EXPECT_EQ(p.lockedStarCollider, nullptr);
  EXPECT_EQ(pulses(), 1u);
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(l.isClear);  // a blue ball does not light the red bulb it freed

  step(11);
  EXPECT_TRUE(k.gameObject().activeSelf());
  step(1);  // 0.2 s: the key is in the cage and gone, "unlock" sounds
  EXPECT_FALSE(k.gameObject().activeSelf());
  ExpectVec(k.transform().position(), p.transform().position());
  EXPECT_EQ(sounds(), std::vector<std::string>{"unlock"});
  EXPECT_EQ(pulses(), 2u);
  step(17);
  EXPECT_TRUE(p.gameObject().activeSelf());
  step(1);  // 0.5 s: faded out at 1.2 and hidden
  EXPECT_FALSE(p.gameObject().activeSelf());
  EXPECT_NEAR(p.thisSprite->color().a, 0.0f, 1e-4f);
  ExpectVec(p.transform().localScale(), {1.2f, 1.2f, 1.2f}, 1e-4f);

  upThrough(C::red, 0);
  EXPECT_TRUE(l.isClear);
}

TEST_F(PrisonKeyTest, OneBallThroughTheKeyThenTheBulbLightsItInTheSameFlight) {
  Lights& l = bulb(C::blue, {0, 4});
  Prison& p = prison(1, {0, 4});
  key(C::red, &p, {0, 0});
  BallThrower& b = ball(C::blue, {0, -3});
  step();
  fly(b, {{0, 7}});
  EXPECT_TRUE(l.isClear);
  EXPECT_EQ(count("lightOn"), 1);
}

TEST_F(PrisonKeyTest, KeyPulseFollowsTheHapticSwitchOnly) {
  UserData::isOnHaptic = false;
  Prison& p = prison(1, {0, 4});
  key(C::red, &p, {0, 0});
  upThrough(C::red, 0);
  EXPECT_EQ(pulses(), 0u);
  EXPECT_EQ(sounds(), std::vector<std::string>{"unlock"});  // sound stays on
}

TEST_F(PrisonKeyTest, UnpairedKeyPulsesAndChangesNothing) {
  Lights& l = bulb(C::red, {3, 2});
  Prison& p = prison(2, {3, 2});
  Key& k = key(C::yellow, nullptr, {0, 0});
  upThrough(C::red, 0);
  stepSeconds(0.6);
  EXPECT_EQ(pulses(), 1u);
  EXPECT_TRUE(k.gameObject().activeSelf());
  ExpectVec(k.transform().position(), {0, 0, 0});
  EXPECT_NE(k.thisSprite->color(), VaskUtil::ReturnColor(C::yellow));  // template colour
  EXPECT_FALSE(l.thisCollider->enabled());
  EXPECT_TRUE(p.gameObject().activeSelf());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(PrisonKeyTest, EmptyCageKeepsItsShapeWhenOpenedAndStillFades) {
  Prison& p = prison(1, {3, 2});
  key(C::blue, &p, {0, 0});
  upThrough(C::red, 0);
  EXPECT_TRUE(shapeOf(p).enabled());
  stepSeconds(0.6);
  EXPECT_FALSE(p.gameObject().activeSelf());
  EXPECT_EQ(count("unlock"), 1);
}

// Two keys of one cage: the second finds the bulb already freed and lit, and must not bring
// the lit bulb's shape back.
TEST_F(PrisonKeyTest, SecondKeyOfAnOpenedCageLeavesTheLitBulbAlone) {
  Lights& l = bulb(C::red, {0, 4});
  Prison& p = prison(1, {0, 4});
  key(C::red, &p, {0, 0});
  key(C::red, &p, {3, 0});
  upThrough(C::red, 0);
  ASSERT_TRUE(l.isClear);
  upThrough(C::red, 3);
  step(3);
  EXPECT_FALSE(l.thisCollider->enabled());
  upThrough(C::red, 0);
  EXPECT_EQ(count("lightOn"), 1);
}

// A key already flying is not waiting for a ball any more: touched again on its way it neither
// starts a second flight nor opens the cage twice.
TEST_F(PrisonKeyTest, FlyingKeyIgnoresASecondTouch) {
  bulb(C::red, {0, 4});
  Prison& p = prison(1, {0, 4});
  Key& k = key(C::red, &p, {0, 0});
  eng::Collider2D& b = *ball(C::red, {5, 5}).gameObject().GetComponent<eng::Collider2D>();
  step(2);
  k.OnTriggerEnter2D(b);
  step(3);
  k.OnTriggerEnter2D(b);
  stepSeconds(0.7);
  EXPECT_EQ(count("unlock"), 1);
  EXPECT_EQ(pulses(), 2u);  // the key's own pulse and the opening's
  EXPECT_FALSE(p.gameObject().activeSelf());
}

}  // namespace
}  // namespace pieces_test
