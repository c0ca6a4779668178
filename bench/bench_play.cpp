// Aiming costs: one guide trace (up to 31 ray casts) on a stage-sized board of 4 walls and 40
// pieces, against one ray cast on the same board, and a whole frame with a finger held.
// Allocations are counted with a replaced global operator new (this program only) and
// reported per iteration: the trace must allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/engine/World.h"
#include "platform/input/FingerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/DottedLine.h"
#include "platform/tween/Tweens.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "scene/BallTemplates.h"
#include "scene/BoardGeometry.h"
#include "support/AllocationCounter.h"

using testing_support::allocationCount;

namespace {

// Walls, 40 rotated pieces (bulbs and obstacles, every other one a bulb), the launcher with one
// ball in the slot, the tracer and the aiming component.
struct AimBoard {
  eng::World world;
  eng::Physics2D* physics;
  eng::FingerInput* input;
  GuideLineDrawer* guide;
  eng::Vec3 slot;

  AimBoard() {
    world.AddSystem(std::make_unique<eng::Tweens>());
    physics = &world.AddSystem(std::make_unique<eng::Physics2D>());
    input = &world.AddSystem(std::make_unique<eng::FingerInput>());
    world.AddSystem(std::make_unique<eng::DottedLine>(scene::GuideDotSettings()));
    input->setScreenToWorld([](eng::Vec2 px) { return px; });
    addWalls();
    for (int i = 0; i < 40; ++i) {
      const float x = -4.5f + 2.25f * static_cast<float>(i % 5);
      const float y = -3.5f + 1.4f * static_cast<float>(i / 5);
      auto& piece = box(i % 2 ? board::kTagBulb : board::kTagReflect, {x, y}, {0.7f, 0.35f});
      piece.transform().setRotationZ(static_cast<float>((i * 37) % 180));
    }
    guide = &world.CreateObject("GuideLine").AddComponent<GuideLineDrawer>();
    auto& aim = world.CreateObject("InputManager").AddComponent<InputManager>();
    auto& launcher = world.Instantiate(scene::LauncherTemplate(scene::buildBallArt()));
    launcher.transform().setPosition({0, -7.5f, 0});
    auto* spawner = launcher.GetComponent<BallSpawner>();
    spawner->guideLine = guide;
    spawner->inputManager = &aim;
    aim.guideLine = guide;
    aim.ballSpawner = spawner;
    spawner->spawnBallColorTypeList = {ColorType::red};
    spawner->SpawnBall();
    world.tick(1.0f / 60);
    slot = guide->startPos->transform().position();
  }

  eng::GameObject& box(const char* tag, eng::Vec2 at, eng::Vec2 size) {
    auto& o = world.CreateObject(tag);
    o.setTag(tag);
    o.transform().setPosition({at, 0});
    o.AddComponent<eng::BoxCollider2D>(size);
    return o;
  }
  void addWalls() {
    using namespace board;
    const float t = kWallThickness;
    box(kTagReflect, {kWallLeftX - t / 2, 0}, {t, 20});
    box(kTagReflect, {kWallRightX + t / 2, 0}, {t, 20});
    box(kTagReflect, {0, kWallTopY + t / 2}, {13, t});
    box(kFloorTag, {0, kFloorY - t / 2}, {13, t});
  }
};

// An aim that sweeps a little each call, so the paths differ like a dragged finger's.
eng::Vec3 aimAt(const AimBoard& b, int64_t i) {
  return {b.slot.x + 1.0f + 0.01f * static_cast<float>(i % 200), 6.0f, 0};
}

void BM_BoardRaycast(benchmark::State& state) {
  AimBoard b;
  int64_t i = 0;
  for (auto _ : state) {
    eng::Vec3 a = aimAt(b, i++);
    benchmark::DoNotOptimize(b.physics->raycast(b.slot.xy(), a.xy() - b.slot.xy()));
  }
}
BENCHMARK(BM_BoardRaycast);

void BM_DrawGuide(benchmark::State& state) {
  AimBoard b;
  for (int i = 0; i < 400; ++i) b.guide->DrawGuide(aimAt(b, i));  // warm: line and list at size
  b.world.tick(1.0f / 60);
  long points = 0;
  long allocations = 0;
  int64_t i = 0;
  for (auto _ : state) {
    const long before = allocationCount();
    b.guide->DrawGuide(aimAt(b, i++));
    allocations += allocationCount() - before;
    points += static_cast<long>(b.guide->hitPointList.size());
    // The dotted line keeps every request until a physics step: drop them as a frame would.
    if (i % 64 == 0) {
      state.PauseTiming();
      b.world.tick(1.0f / 60);
      b.world.tick(1.0f / 60);
      state.ResumeTiming();
    }
  }
  state.counters["points/trace"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
  state.counters["allocs/trace"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawGuide);

// A whole frame while a finger is held: input, fixed steps, tweens, dotted-line clear.
void BM_AimingFrame(benchmark::State& state) {
  AimBoard b;
  b.input->pointerDown(0, aimAt(b, 0).xy());
  for (int i = 0; i < 120; ++i) {
    b.input->pointerMove(0, aimAt(b, i).xy());
    b.world.tick(1.0f / 60);
  }
  int64_t i = 0;
  const long before = allocationCount();
  for (auto _ : state) {
    b.input->pointerMove(0, aimAt(b, i++).xy());
    b.world.tick(1.0f / 60);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AimingFrame);

// The same frame with the finger held still: the trace is kept, only the line is drawn again.
void BM_HeldFingerFrame(benchmark::State& state) {
  AimBoard b;
  const eng::Vec2 at = aimAt(b, 7).xy();
  b.input->pointerDown(0, at);
  for (int i = 0; i < 120; ++i) {
    b.input->pointerMove(0, at);
    b.world.tick(1.0f / 60);
  }
  for (auto _ : state) {
    b.input->pointerMove(0, at);
    b.world.tick(1.0f / 60);
  }
}
BENCHMARK(BM_HeldFingerFrame);

}  // namespace
