// Engine host costs: what one frame costs before any game rule runs.
#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace {

class Ticker : public eng::Component {
 public:
  void Update() override { ++count; }
  int count = 0;
};

// One empty frame (no systems) with N live components on 100 objects.
void BM_EmptyFrame(benchmark::State& state) {
  eng::World world;
  const int components = static_cast<int>(state.range(0));
  std::vector<eng::GameObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(&world.CreateObject("obj" + std::to_string(i)));
  for (int i = 0; i < components; ++i) objects[static_cast<size_t>(i % 100)]->AddComponent<Ticker>();
  world.tick(1.0f / 60.0f);
  for (auto _ : state) world.tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1000);

}  // namespace
