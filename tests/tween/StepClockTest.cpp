// Tweens on the physics step clock: what contacts see is the same at every frame rate.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/Tweens.h"

using namespace eng;

namespace {

// Records, at every physics step, where the object stands and what the step has reported.
class StepProbe : public System {
 public:
  explicit StepProbe(const GameObject& o) : o_(o) {}
  void onPhysicsStep(World&) override { seen.push_back(o_.transform().position().x); }
  std::vector<float> seen;

 private:
  const GameObject& o_;
};

struct Flight {
  std::vector<float> seen;
  int64_t endStep = -1;
};

Flight throwAt(float frame, int idleFrames) {
  World world;
  auto& tweens = world.AddSystem(std::make_unique<Tweens>(world));
  GameObject& o = world.CreateObject("ball");
  auto& probe = world.AddSystem(std::make_unique<StepProbe>(o));
  for (int i = 0; i < idleFrames; ++i) world.tick(frame);
  probe.seen.clear();
  Flight run;
  const std::vector<Vec3> path = {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}};
  tweens.path(o.transform(), path, 0.3f).setEase(Ease::Linear).setFixedUpdate().onComplete([&] {
    run.endStep = static_cast<int64_t>(probe.seen.size());
  });
  for (int i = 0; i < 200; ++i) world.tick(frame);
  run.seen = probe.seen;
  run.seen.resize(static_cast<size_t>(std::max<int64_t>(run.endStep, 0)));
  return run;
}

TEST(StepClock, StepsSeeTheSamePlacesAtEveryFrameRateAndPhase) {
  const Flight base = throwAt(1.0f / 60, 0);
  ASSERT_EQ(base.endStep, 15) << "0.3 s of 0.02 s steps; the end action after the last step's contacts";
  EXPECT_FLOAT_EQ(base.seen.front(), 0.1f) << "the first step is one step in";
  EXPECT_FLOAT_EQ(base.seen.back(), 1.5f) << "the last step stands at the end";
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144})
    for (int idle = 0; idle < 4; ++idle) {
      Flight r = throwAt(frame, idle);
      EXPECT_EQ(r.endStep, base.endStep) << frame << " " << idle;
      EXPECT_EQ(r.seen, base.seen) << frame << " " << idle;
    }
}

// Between steps the value is drawn ahead by the time since the last step, never behind what
// the last step showed.
TEST(StepClock, FramesShowTheTimeSinceTheLastStep) {
  World world;
  auto& tweens = world.AddSystem(std::make_unique<Tweens>(world));
  float v = 0;
  tweens.to([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).setEase(Ease::Linear).setFixedUpdate();
  float last = 0;
  for (int i = 0; i < 30; ++i) {
    world.tick(1.0f / 144);
    int64_t steps = world.time().fixedStepCount;
    EXPECT_NEAR(v, steps * 0.02f + world.time().sinceFixedStep, 1e-4f);
    EXPECT_GE(v, last);
    last = v;
  }
}

// A corner passed within a step is noted on the transform for that step only.
TEST(StepClock, PathNotesTheCornersPassedInAStep) {
  World world;
  auto& tweens = world.AddSystem(std::make_unique<Tweens>(world));
  GameObject& o = world.CreateObject("ball");
  const std::vector<Vec3> path = {{0, 0, 0}, {0.15f, 0, 0}, {0.15f, 0.1f, 0}, {1, 1, 0}};
  // 1.49 units in 0.1 s: the first step covers 0.3 units, both corners.
  tweens.path(o.transform(), path, 0.1f).setEase(Ease::Linear).setFixedUpdate();
  world.tick(0.02f);
  const int64_t step = world.time().fixedStepCount;
  std::span<const Vec2> corners = o.transform().stepCorners(step);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0], (Vec2{0.15f, 0}));
  EXPECT_EQ(corners[1], (Vec2{0.15f, 0.1f}));
  world.tick(0.02f);
  EXPECT_TRUE(o.transform().stepCorners(step).empty()) << "noted for its own step only";
  EXPECT_TRUE(o.transform().stepCorners(step + 1).empty());
}

}  // namespace
