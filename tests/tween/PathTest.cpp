// Paths of straight segments: constant speed, exact flight times, finishing early, bad input.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "platform/engine/Log.h"

namespace {

using eng::Ease;
using eng::Vec3;

constexpr float kSpeed = 17.0f;

void expectNear(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

class PathWorld : public tween_test::TweenWorld {
 protected:
  PathWorld() : TweenWorld(1.0f / 60.0f) {}
};

// A throw: from the launch point up 8.5, then right 8.5, at 17 units per second.
TEST_F(PathWorld, TwoSegmentsOf8Point5FlyInExactlyOneSecondAtConstantSpeed) {
  auto& ball = object("ball");
  const std::vector<Vec3> points = {{0, -8, 0}, {0, 0.5f, 0}, {8.5f, 0.5f, 0}};
  ball.transform().setPosition(points[0]);
  EXPECT_FLOAT_EQ(eng::pathLength(points), 17.0f);
  const double start = now();
  double landed = -1;
  int frames = 0;
  auto flight = tweens->pathAtSpeed(ball.transform(), points, kSpeed).setEase(Ease::Linear).onComplete([&] {
    landed = now();
    expectNear(ball.transform().position(), points.back(), 0);
  });
  EXPECT_FLOAT_EQ(flight.duration(), 1.0f);
  driver.step(15);  // 0.25 s: a quarter of the way, halfway up the first segment
  expectNear(ball.transform().position(), {0, -3.75f, 0});
  driver.step(15);  // 0.5 s: at the corner
  expectNear(ball.transform().position(), {0, 0.5f, 0});
  driver.step(15);
  expectNear(ball.transform().position(), {4.25f, 0.5f, 0});
  while (landed < 0 && frames < 120) {
    driver.step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_NEAR(landed - start, 1.0, 1e-6);
}

TEST_F(PathWorld, ThirtyFourUnitsTakeTwoSecondsAndTheFlightFollowsZToo) {
  auto& ball = object("ball");
  const std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 10}, {0, 24, 10}};
  auto flight = tweens->pathAtSpeed(ball.transform(), points, kSpeed).setEase(Ease::Linear);
  EXPECT_FLOAT_EQ(flight.duration(), 2.0f);
  driver.stepSeconds(0.5);
  expectNear(ball.transform().position(), {0, 0, 8.5f});
  driver.stepSeconds(1.5);
  expectNear(ball.transform().position(), {0, 24, 10});
  EXPECT_FALSE(flight.isActive());
}

// Leaving the stage mid-flight: finishing the flight lands the ball and runs its end action once.
TEST_F(PathWorld, FinishingAFlightJumpsToTheLastPointAndRunsItsEndActionOnce) {
  auto& ball = object("ball");
  const std::vector<Vec3> points = {{0, 0, 0}, {3, 4, 0}, {3, 10, 0}};
  int ends = 0;
  eng::Tween flight = tweens->pathAtSpeed(ball.transform(), points, kSpeed).setEase(Ease::Linear).onComplete([&] {
    ++ends;
    world.Destroy(&ball);
  });
  driver.step(10);
  flight.kill(true);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ball.isDestroyed());
  flight.kill(true);  // after the flight: nothing
  driver.step(60);
  EXPECT_EQ(ends, 1);
}

TEST_F(PathWorld, ThePathIsCopiedWhenTheTweenIsMade) {
  auto& ball = object("ball");
  std::vector<Vec3> points = {{0, 0, 0}, {17, 0, 0}};
  tweens->pathAtSpeed(ball.transform(), points, kSpeed).setEase(Ease::Linear);
  points[1] = {-100, -100, 0};  // the tracer rewrites its list on the next trace
  driver.stepSeconds(0.5);
  expectNear(ball.transform().position(), {8.5f, 0, 0});
}

TEST_F(PathWorld, ZeroLengthSegmentsAndASinglePointAreFine) {
  auto& ball = object("ball");
  const std::vector<Vec3> repeated = {{1, 1, 0}, {1, 1, 0}, {1, 18, 0}};
  tweens->pathAtSpeed(ball.transform(), repeated, kSpeed).setEase(Ease::Linear);
  driver.stepSeconds(0.5);
  expectNear(ball.transform().position(), {1, 9.5f, 0});

  const std::vector<Vec3> single = {{2, 3, 0}};
  bool done = false;
  auto t = tweens->pathAtSpeed(ball.transform(), single, kSpeed).onComplete([&] { done = true; });
  EXPECT_EQ(t.duration(), 0.0f);
  driver.step(1);
  EXPECT_TRUE(done);
  expectNear(ball.transform().position(), {2, 3, 0});
}

TEST_F(PathWorld, BadPathsAreLoggedAndNeverCrash) {
  eng::log::CaptureSink sink;
  auto& ball = object("ball");
  auto none = tweens->path(ball.transform(), std::vector<Vec3>{}, 1.0f);
  EXPECT_FALSE(none.isActive());
  none.setEase(Ease::Linear).onComplete([] {}).kill(true);  // every call on an empty handle is harmless
  EXPECT_TRUE(sink.contains("at least one point"));
  bool done = false;
  tweens->pathAtSpeed(ball.transform(), std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}}, 0).onComplete([&] { done = true; });
  EXPECT_TRUE(sink.contains("speed must be positive"));
  driver.step(1);
  EXPECT_TRUE(done);
  expectNear(ball.transform().position(), {5, 0, 0});
}

// A path through any setter, for values that are not a transform's position.
TEST_F(PathWorld, GenericPathThroughASetter) {
  Vec3 value;
  const std::vector<Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  tweens->path([&](Vec3 v) { value = v; }, points, 2.0f).setEase(Ease::Linear);
  driver.stepSeconds(1.5);
  expectNear(value, {1, 0.5f, 0});
}

}  // namespace
