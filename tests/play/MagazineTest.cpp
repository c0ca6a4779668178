// The ball magazine: lining up, the throw and its timing, the glide into the slot, ending a
// flight early, resetting during a flight, and the launcher glow.
#include "PlayBoard.h"
#include "core/VaskUtil.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace play_test {
namespace {

using eng::Vec3;

class Magazine : public PlayBoard {
 protected:
  // Exact binary coordinates: two segments of 8.5, 17 units, 1.0 s at 17 units per second.
  const std::vector<Vec3> kPath17{{-4, -7, 0}, {4.5f, -7, 0}, {4.5f, 1.5f, 0}};

  BallThrower& ball(size_t i) { return *spawner->spawnBallList.at(i); }
  eng::Color glowColor() const { return spawner->ballGlow->thisSprite->color(); }
  Vec3 glowScale() const { return spawner->ballGlow->thisTrans->localScale(); }
};

void ExpectColor(eng::Color a, eng::Color b, float tol = 1e-4f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

TEST_F(Magazine, FiveBallsLineUpInSlotAndColumn) {
  lineUp({ColorType::blue, ColorType::red, ColorType::yellow, ColorType::nonColor, ColorType::rainBow});
  ASSERT_EQ(spawner->spawnBallList.size(), 5u);

  ExpectNear(ball(0).transform().localPosition(), {0.26f, 0.55f, 0});
  EXPECT_TRUE(collides(ball(0)));
  EXPECT_EQ(guide->startPos.get(), &ball(0).gameObject());
  const float columnY[] = {-8.17f, -7.07f, -5.97f, -4.87f};
  for (size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(ball(i).transform().position(), {-5.45f, columnY[i - 1], 0});
    EXPECT_FALSE(collides(ball(i)));
    EXPECT_EQ(ball(i).gameObject().parent(), launcher);
  }
  // Colour on picture and trail; the glow fades in to the slot ball's colour.
  const eng::Color blue = VaskUtil::ReturnColor(ColorType::blue);
  EXPECT_EQ(ball(0).ballColor, ColorType::blue);
  EXPECT_EQ(ball(0).thisSprite->color(), blue);
  ASSERT_NE(ball(0).trailParticle, nullptr);
  EXPECT_EQ(ball(0).trailParticle->startColor(), blue);
  EXPECT_EQ(ball(4).thisSprite->color(), VaskUtil::ReturnColor(ColorType::rainBow));
  step(15);
  ExpectColor(glowColor(), blue);
}

TEST_F(Magazine, EmptyColourListReadiesNothing) {
  lineUp({ColorType::red});
  eng::GameObject* first = guide->startPos.get();
  spawner->spawnBallColorTypeList.clear();
  spawner->SpawnBall();
  EXPECT_EQ(spawner->spawnBallList.size(), 1u);
  EXPECT_EQ(guide->startPos.get(), first);
}

TEST_F(Magazine, FlightTimeIsPathLengthAtSeventeenUnitsPerSecond) {
  struct Case {
    std::vector<Vec3> points;
    float seconds;
  };
  const Case cases[] = {
      {kPath17, 1.0f},
      {{{0, 0, 0}, {34, 0, 0}}, 2.0f},
      {{{0, 0, 0}, {0, 0, 17}}, 1.0f},  // depth counts: the launch point carries its own z
      {{{1, 2, 0}}, 0.0f},
      {{}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BallSpawner::SetSpeed(c.points), c.seconds);
}

TEST_F(Magazine, PathOfSeventeenUnitsFliesInExactlyOneSecond) {
  eng::FrameDriver eighths(world, 0.125f);
  lineUp({ColorType::red, ColorType::blue});
  SceneRef thrown = &ball(0).gameObject();
  spawner->ThrowBall(kPath17);
  EXPECT_FALSE(aim->enabled());
  eighths.step(7);  // 0.875 s: 14.875 units along, on the second segment
  ASSERT_TRUE(thrown);
  ExpectNear(thrown->transform().position(), {4.5f, -0.625f, 0});
  EXPECT_FALSE(aim->enabled());
  eighths.step(1);
  EXPECT_FALSE(thrown);
  EXPECT_TRUE(aim->enabled());
}

TEST_F(Magazine, ThrowCopiesThePathAndGlidesTheNextBallIn) {
  eng::FrameDriver tenths(world, 0.1f);
  lineUp({ColorType::red, ColorType::blue, ColorType::yellow});
  BallThrower* next = &ball(1);
  BallThrower* third = &ball(2);
  SceneRef thrown = &ball(0).gameObject();
  const Vec3 nextFrom = next->transform().position();

  std::vector<Vec3> path = kPath17;
  spawner->ThrowBall(path);
  path[1] = {100, 100, 0};  // a later trace rewrites the tracer's list; the flight keeps its copy

  // The column steps down at once, the next ball takes the launch point while it glides.
  ASSERT_EQ(spawner->spawnBallList.size(), 2u);
  EXPECT_EQ(&ball(0), next);
  ExpectNear(third->transform().position(), {-5.45f, -8.17f, 0});
  EXPECT_EQ(guide->startPos.get(), &next->gameObject());
  EXPECT_FALSE(collides(*next));

  tenths.step(2);  // 0.2 s: the thrown ball has grown to full size; the glow has vanished
  ExpectNear(thrown->transform().localScale(), {1, 1, 1});
  ExpectNear(glowScale(), {0, 0, 0});
  EXPECT_NEAR(glowColor().a, 0.0f, 1e-4f);
  tenths.step(2);  // 0.4 s: still gliding, shape off, half way on a straight line
  EXPECT_FALSE(collides(*next));
  const Vec3 slotWorld = launcher->transform().position() + BallSpawner::kLaunchSlot;
  ExpectNear(next->transform().position(), nextFrom + (slotWorld - nextFrom) * 0.8f, 1e-3f);
  ExpectNear(thrown->transform().position(), {2.8f, -7, 0}, 1e-3f);  // 6.8 units along
  tenths.step(1);  // 0.5 s: in the slot, equipped, the glow fades in its colour
  ExpectNear(next->transform().localPosition(), BallSpawner::kLaunchSlot);
  EXPECT_TRUE(collides(*next));
  tenths.step(2);
  ExpectColor(glowColor(), VaskUtil::ReturnColor(ColorType::blue));
}

TEST_F(Magazine, BallThrownWhileStillGlidingFliesWithItsShapeOn) {
  eng::FrameDriver tenths(world, 0.1f);
  lineUp({ColorType::red, ColorType::blue, ColorType::yellow});
  BallThrower* second = &ball(1);
  BallThrower* third = &ball(2);
  // A flight of 0.1 s gives aiming back while the next ball still glides.
  spawner->ThrowBall(std::vector<Vec3>{{0, 0, 0}, {1.7f, 0, 0}});
  tenths.step(2);
  ASSERT_TRUE(aim->enabled());
  ASSERT_FALSE(collides(*second));
  spawner->ThrowBall(std::vector<Vec3>{{0, 0, 0}, {0, 8.5f, 0}});
  EXPECT_TRUE(collides(*second));  // it touches what it flies through
  tenths.step(4);                  // past the end of its abandoned glide
  EXPECT_TRUE(collides(*second));
  EXPECT_FALSE(collides(*third));  // equipped only when its own glide ends
  tenths.step(2);
  EXPECT_TRUE(collides(*third));
  tenths.step(2);
  ExpectColor(glowColor(), VaskUtil::ReturnColor(ColorType::yellow));
}

TEST_F(Magazine, DestroyFireBallEndsTheFlightOnceAndOnlyOnce) {
  lineUp({ColorType::red, ColorType::blue});
  SceneRef thrown = &ball(0).gameObject();
  spawner->ThrowBall(kPath17);
  step(10);
  spawner->DestroyFireBall();
  EXPECT_FALSE(thrown);  // gone at once, not at the end of its path
  EXPECT_FALSE(spawner->fireBall);
  EXPECT_TRUE(aim->enabled());

  // Afterwards it does nothing: aiming switched off here stays off.
  aim->setEnabled(false);
  spawner->DestroyFireBall();
  step(70);
  EXPECT_FALSE(aim->enabled());
  EXPECT_EQ(spawner->spawnBallList.size(), 1u);
}

TEST_F(Magazine, ResetDuringFlightLeavesTheFlyingBallToLand) {
  lineUp({ColorType::red, ColorType::blue, ColorType::yellow});
  SceneRef thrown = &ball(0).gameObject();
  SceneRef waiting = &ball(1).gameObject();
  spawner->ThrowBall(kPath17);
  step(10);
  spawner->ResetSpawner();
  EXPECT_TRUE(spawner->spawnBallList.empty());
  EXPECT_TRUE(spawner->spawnBallColorTypeList.empty());
  step();
  EXPECT_FALSE(waiting);
  ASSERT_TRUE(thrown);
  step(55);  // the flight ends at 1.0 s
  EXPECT_FALSE(thrown);
  EXPECT_TRUE(aim->enabled());
}

TEST_F(Magazine, ThrowWithoutABallOrPathIsRefused) {
  eng::log::CaptureSink sink;
  spawner->ThrowBall(kPath17);  // nothing lined up
  lineUp({ColorType::red});
  spawner->ThrowBall(std::vector<Vec3>{{0, 0, 0}});
  EXPECT_EQ(sink.count("ThrowBall"), 2u);
  EXPECT_EQ(spawner->spawnBallList.size(), 1u);
  EXPECT_TRUE(aim->enabled());
}

TEST_F(Magazine, GlowFadesInPulsesAndVanishes) {
  eng::FrameDriver twentieths(world, 0.05f);
  BallGlow& glow = *spawner->ballGlow;
  glow.thisSprite->setColor({0.2f, 0.4f, 0.6f, 1});
  const eng::Color col = VaskUtil::ReturnColor(ColorType::yellow);

  glow.SpawnBallGlow(col);
  ExpectNear(glowScale(), {0.2f, 0.2f, 0.2f});
  ExpectColor(glowColor(), {0.2f, 0.4f, 0.6f, 0});
  twentieths.step(2);  // half way: scale linear, colour with the default ease-out
  ExpectNear(glowScale(), {0.6f, 0.6f, 0.6f}, 1e-3f);
  EXPECT_NEAR(glowColor().a, 0.75f, 1e-3f);
  twentieths.step(2);
  ExpectNear(glowScale(), {1, 1, 1}, 1e-3f);
  ExpectColor(glowColor(), col, 1e-3f);
  twentieths.step(20);  // 1 s into the pulse
  ExpectNear(glowScale(), {1.2f, 1.2f, 1}, 1e-3f);
  twentieths.step(20);
  ExpectNear(glowScale(), {1, 1, 1}, 1e-3f);
  twentieths.step(10);
  ExpectNear(glowScale(), {1.1f, 1.1f, 1}, 1e-3f);  // the loop restarted

  // Vanishing interrupts the fade-in too; the interrupted fade never starts its pulse.
  glow.SpawnBallGlow(col);
  twentieths.step(1);
  glow.DisAppearGlow();
  ExpectNear(glowScale(), {1, 1, 1});
  ExpectColor(glowColor(), eng::Color::white());
  twentieths.step(4);
  ExpectNear(glowScale(), {0, 0, 0}, 1e-3f);
  ExpectColor(glowColor(), {1, 1, 1, 0}, 1e-3f);
  twentieths.step(30);
  ExpectNear(glowScale(), {0, 0, 0}, 1e-3f);
}

}  // namespace
}  // namespace play_test
