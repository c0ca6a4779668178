// The stage tool's solve over every shipped stage: the window search on the board model plus the
// plays on the real scene that verify each plan and its window edges. One iteration is seconds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lib/FirstThrowScan.h"
#include "lib/Solver.h"
#include "stage/ShippedStages.h"

namespace {

void BM_SolveShippedStages(benchmark::State& state) {
  std::vector<std::string> docs;
  for (const ShippedStage& s : ShippedStages()) docs.emplace_back(s.text);
  int solved = 0;
  for (auto _ : state) {
    solved = 0;
    for (const std::string& doc : docs) solved += stagetool::solveStage(doc).solved ? 1 : 0;
  }
  state.counters["stages"] = static_cast<double>(docs.size());
  state.counters["solved"] = solved;
}
// The search runs on every core: the CPU column is the whole process's.
BENCHMARK(BM_SolveShippedStages)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

// The model's half alone: every window of the first throw of every stage.
void BM_FirstThrowWindows(benchmark::State& state) {
  std::vector<std::string> docs;
  for (const ShippedStage& s : ShippedStages()) docs.emplace_back(s.text);
  std::vector<stagetool::BoardModel> models;
  for (const std::string& doc : docs) {
    stagetool::RealBoard real(doc);
    real.game().startStage(0);
    models.push_back(stagetool::BoardModel::fromGame(real.game()));
  }
  size_t windows = 0;
  for (auto _ : state)
    for (const auto& m : models) windows += stagetool::aimWindows(m, {}, m.balls.front()).size();
  state.counters["windows"] = static_cast<double>(windows);
}
BENCHMARK(BM_FirstThrowWindows)->Unit(benchmark::kMillisecond);

// One model flight of a shipped stage's first ball, the aim stepping over the fan 0.1 degrees at
// a time: items per second is flights per second on one core.
void BM_ModelFlight(benchmark::State& state) {
  const ShippedStage& stage = ShippedStages()[static_cast<size_t>(state.range(0))];
  stagetool::RealBoard real{std::string(stage.text)};
  real.game().startStage(0);
  const stagetool::BoardModel model = stagetool::BoardModel::fromGame(real.game());
  const int samples = static_cast<int>((stagetool::kFanTo - stagetool::kFanFrom) / 0.1f) + 1;
  int i = 0;
  for (auto _ : state) {
    const float angle = stagetool::kFanFrom + 0.1f * static_cast<float>(i);
    i = (i + 1) % samples;
    benchmark::DoNotOptimize(model.fly({}, stagetool::directionOf(angle), model.balls.front()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelFlight)->Arg(40)->Arg(70)->Unit(benchmark::kMicrosecond);

}  // namespace

// Whether a finger finds a one-throw clear, on a shipped stage with none: the full scan of
// every first throw (arg 0) against the daily's, which throws only what can change the answer
// (arg 1). Both answer alike; the ratio is what the daily's proof saves.
void BM_FirstThrowFindable(benchmark::State& state) {
  const std::string doc(ShippedStages()[47].text);
  bool findable = false;
  for (auto _ : state)
    findable = state.range(0) == 0 ? stagetool::scanFirstThrows(doc).findable() : stagetool::firstThrowFindable(doc);
  state.counters["findable"] = findable;
}
BENCHMARK(BM_FirstThrowFindable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
