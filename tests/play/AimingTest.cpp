// Touch aiming driven through the finger input system: trace while held, throw the last trace
// on lift, the tutorial finger, rejected aims, fingers held across a flight, and no ball left.
#include "PlayBoard.h"

namespace play_test {
namespace {

using eng::Vec2;
using eng::Vec3;

class Aiming : public PlayBoard {
 protected:
  void SetUp() override {
    addWalls();
    lineUp({ColorType::red, ColorType::blue, ColorType::yellow});
  }
  size_t waiting() const { return spawner->spawnBallList.size(); }
  // The flight ends at its first frame past the path's length; land it.
  void land() {
    ASSERT_TRUE(driver.stepUntil([&] { return aim->enabled(); }, 600));
    step();
  }
};

TEST_F(Aiming, ThrowsAlongThePathTracedAtTheLastHeldFrame) {
  eng::GameObject& finger = world.CreateObject("TutorialFinger");
  aim->tutorialFinger = &finger;
  const Vec3 s = slot();

  down({s.x + 1, 0});
  step();
  EXPECT_FALSE(finger.activeSelf());  // the first touch hides the tutorial finger
  move({s.x - 2, 3});
  step();
  const std::vector<Vec3> traced = guide->hitPointList;
  ASSERT_GE(traced.size(), 2u);
  EXPECT_EQ(waiting(), 3u);

  up({s.x + 4, 6});  // the lifting position is not traced again
  step();
  EXPECT_EQ(waiting(), 2u);
  EXPECT_FALSE(aim->enabled());
  EXPECT_FALSE(aim->isContinuiosTouch);
  EXPECT_FLOAT_EQ(spawner->ballFireTween.duration(), BallSpawner::SetSpeed(traced));
  land();
  EXPECT_TRUE(aim->enabled());
}

TEST_F(Aiming, TouchOnTheTopBarDrawsAndThrowsNothing) {
  const Vec3 s = slot();
  down({s.x + 1, 9.0f});
  step();
  EXPECT_EQ(guide->hitPointList.size(), 1u);
  EXPECT_TRUE(dots->dots().empty());
  up({s.x + 1, 9.0f});
  step();
  EXPECT_EQ(waiting(), 3u);
  EXPECT_TRUE(aim->enabled());
  // Still aiming: dragging down onto the board traces again.
  down({s.x + 1, 9.0f});
  step();
  move({s.x + 1, 2.0f});
  step();
  EXPECT_GE(guide->hitPointList.size(), 2u);
}

TEST_F(Aiming, FingerHeldThroughAFlightMustBeLiftedBeforeAimingAgain) {
  const Vec3 s = slot();
  down({s.x + 1, 2}, 0);
  step();
  down({s.x - 1, 3}, 1);  // a second finger, still down when the first one throws
  step();
  up({s.x + 1, 2}, 0);
  step();
  ASSERT_EQ(waiting(), 2u);
  down({s.x + 2, 4}, 2);  // put down during the flight
  step();
  land();
  ASSERT_TRUE(aim->enabled());

  // Both fingers keep moving: nothing is traced, lifting throws nothing.
  guide->InitHitPointList();
  for (int i = 0; i < 5; ++i) {
    move({s.x - 1, 3.0f + 0.1f * static_cast<float>(i)}, 1);
    move({s.x + 2, 4.0f + 0.1f * static_cast<float>(i)}, 2);
    step();
  }
  EXPECT_TRUE(guide->hitPointList.empty());
  EXPECT_TRUE(dots->dots().empty());
  up({s.x - 1, 3}, 1);
  up({s.x + 2, 4}, 2);
  step();
  EXPECT_EQ(waiting(), 2u);
  EXPECT_TRUE(aim->enabled());

  // A fresh touch aims and throws again.
  down({s.x + 1, 2}, 3);
  step();
  EXPECT_GE(guide->hitPointList.size(), 2u);
  up({s.x + 1, 2}, 3);
  step();
  EXPECT_EQ(waiting(), 1u);
}

TEST_F(Aiming, NothingToThrowAfterTheLastBall) {
  lineUp({ColorType::red});
  const Vec3 s = slot();
  down({s.x + 1, 2});
  step();
  up({s.x + 1, 2});
  step();
  ASSERT_EQ(waiting(), 0u);
  land();
  ASSERT_TRUE(aim->enabled());

  eng::log::CaptureSink sink;
  down({s.x + 1, 2});
  step();
  move({s.x - 1, 3});
  step();
  up({s.x - 1, 3});
  step(3);
  EXPECT_TRUE(guide->hitPointList.empty());
  EXPECT_TRUE(aim->enabled());
  EXPECT_FALSE(sink.contains("rror"));
}

}  // namespace
}  // namespace play_test
