// Flow costs: building the whole game scene (what the player waits for under the logo),
// the share of it that is drawing the flow's pictures, and one frame of the running game on
// the home screen, in play and during a wipe. Baseline in the same run: one frame of a world
// with the same systems and no scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/headless/GameHarness.h"
#include "platform/render/Screen.h"
#include "scene/GameScene.h"
#include "scene/ScreenArt.h"

namespace {

headless::GameHarnessOptions straightIn() {
  headless::GameHarnessOptions o;
  o.startup = false;
  return o;
}

void BM_GameSceneBuild(benchmark::State& state) {
  for (auto _ : state) {
    headless::GameHarness game(straightIn());
    game.step(1);  // every start has run
    benchmark::DoNotOptimize(game.game().flow);
  }
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMillisecond);

void BM_FlowArtOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scene::buildScreenArt());
}
BENCHMARK(BM_FlowArtOnly)->Unit(benchmark::kMillisecond);

void BM_EmptyWorldFrame(benchmark::State& state) {
  eng::World world;
  world.AddSystem(std::make_unique<eng::Screen>(1242, 2208));
  scene::GameSceneOptions o;
  scene::installSceneSystems(world, o);
  for (auto _ : state) world.tick(headless::GameHarness::kFrame);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_HomeFrame(benchmark::State& state) {
  headless::GameHarness game(straightIn());
  game.skipSplash();
  for (auto _ : state) game.step(1);
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond);

void BM_InPlayFrame(benchmark::State& state) {
  headless::GameHarness game(straightIn());
  game.skipSplash();
  game.press("BtnPlay");
  game.stepSeconds(0.5);
  for (auto _ : state) game.step(1);
}
BENCHMARK(BM_InPlayFrame)->Unit(benchmark::kMicrosecond);

// Wipes in and out of play, frame by frame; each iteration is one frame of a 0.3 to 0.4 s wipe.
void BM_WipeFrame(benchmark::State& state) {
  headless::GameHarness game(straightIn());
  game.skipSplash();
  int frame = 0;
  bool inPlay = false;
  for (auto _ : state) {
    if (frame == 0) {
      state.PauseTiming();
      game.press(inPlay ? "BtnHomeInGame" : "BtnPlay");
      inPlay = !inPlay;
      state.ResumeTiming();
    }
    game.step(1);
    frame = (frame + 1) % 24;
  }
}
BENCHMARK(BM_WipeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
