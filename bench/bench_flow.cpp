// Flow costs: building the whole game scene (what the player waits for under the logo; its
// pictures are painted later, when first drawn or a little each frame), the same with every
// picture painted at once, the flow's pictures alone, and one frame of the running game on
// the home screen, in play and during a wipe, and placing a tutorial caption's plate clear of
// a stage's pieces (once per start of a teaching stage). Baseline in the same run: one frame of
// a world with the same systems and no scene.
#include <benchmark/benchmark.h>

#include "platform/render/Picture.h"

#include <memory>
#include <vector>

#include "app/headless/GameHarness.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/CaptionPlacer.h"
#include "scene/GameScene.h"
#include "scene/ScreenArt.h"
#include "screens/UIFlowManager.h"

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

void BM_GameScenePainted(benchmark::State& state) {
  for (auto _ : state) {
    headless::GameHarness game(straightIn());
    game.step(1);
    eng::paintPending([] { return true; });
    benchmark::DoNotOptimize(game.game().flow);
  }
}
BENCHMARK(BM_GameScenePainted)->Unit(benchmark::kMillisecond);

void BM_FlowArtOnly(benchmark::State& state) {
  for (auto _ : state) {
    scene::ScreenArt art = scene::buildScreenArt();
    eng::paintPending([] { return true; });  // pictures are painted when first wanted
    benchmark::DoNotOptimize(art.logo.get());
  }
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

// The plate of stage 17's caption placed against that stage's pieces, as its first frame does.
void BM_CaptionPlace(benchmark::State& state) {
  headless::GameHarness game(straightIn());
  game.skipSplash();
  game.game().flow->NaviStageSellectToInGame(16);
  game.stepSeconds(0.5);
  std::vector<eng::Rect> pieces;
  for (eng::SpriteRenderer* s : game.game().board.stageRoot->GetComponentsInChildren<eng::SpriteRenderer>()) {
    eng::Rect r;
    if (scene::CaptionPlacer::drawnRect(s->gameObject(), r)) pieces.push_back(r);
  }
  const eng::Rect area{{-5.8f, -8.8f}, {11.6f, 17.6f}};
  for (auto _ : state)
    benchmark::DoNotOptimize(scene::CaptionPlacer::Place({3.3f, 4.8f}, 4.4f, {3.7f, 1.3f}, area, pieces));
  state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_CaptionPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
