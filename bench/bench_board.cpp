// The board in play: what one frame of a busy stage costs during a flight, and how many
// throws per second the headless scene plays (the stage tools' budget).
#include <benchmark/benchmark.h>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "stage/StageFile.h"

namespace {

// Twenty-odd pieces of every kind around a long zigzag path.
std::string busyStage() {
  StageInfo info;
  info.stageID = 30;
  info.spawnPos = {0, -7.5f, 0};
  info.ballTypeList = {ColorType::rainBow, ColorType::red, ColorType::blue, ColorType::yellow};
  auto place = [&](objType t, float x, float y, float rot = 0) {
    info.objStructList.push_back({t, {x, y, 0}, {0, 0, rot}, {1, 1, 1}});
  };
  const ColorType colours[] = {ColorType::red, ColorType::yellow, ColorType::blue};
  for (int i = 0; i < 12; ++i) {
    place(objType::star, -4.5f + 1.8f * static_cast<float>(i % 6), 2.0f + 2.5f * static_cast<float>(i / 6));
    info.starColorList.push_back(colours[i % 3]);
  }
  for (int i = 0; i < 4; ++i) {
    place(objType::box, -3.0f + 2.0f * static_cast<float>(i), -2.0f, 20.0f * static_cast<float>(i));
    info.boxStructList.push_back({colours[i % 3], 1.6f, i == 3});
  }
  for (int i = 0; i < 3; ++i) {
    place(objType::triangle, -4.0f + 4.0f * static_cast<float>(i), 0.0f);
    info.triangleStructList.push_back({colours[i], 0, false});
  }
  place(objType::prison, -4.5f, 2.0f);
  info.prisonIndexList.push_back(1);
  place(objType::key, 4.5f, -4.0f);
  info.keyStructList.push_back({ColorType::yellow, 1});
  place(objType::batery, 5.0f, -1.0f, 90.0f);
  return StageFile::Write(info);
}

// One frame while a ball flies a long path: update, physics step, tweens (no drawing).
void BM_BoardFlightFrame(benchmark::State& state) {
  headless::BoardGame game({busyStage()});
  // A fresh build and a long throw through the finger, left in flight.
  auto launch = [&game] {
    game.startStage(0);
    game.fingerDown({0.26f, -6.95f});
    game.step(1);
    game.fingerMove({5.0f, -6.5f});
    game.step(1);
    game.fingerUp({5.0f, -6.5f});
    game.step(2);
  };
  launch();
  for (auto _ : state) {
    if (!game.flightInProgress()) {
      state.PauseTiming();
      launch();
      state.ResumeTiming();
    }
    game.step(1);
  }
}
BENCHMARK(BM_BoardFlightFrame)->Unit(benchmark::kMicrosecond);

// Whole throws through the finger path, each on a freshly built stage.
void BM_BoardThrowsPerSecond(benchmark::State& state) {
  headless::BoardGame game({busyStage()});
  for (auto _ : state) {
    game.startStage(0);
    benchmark::DoNotOptimize(game.throwAt({2.0f, 3.0f}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardThrowsPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
