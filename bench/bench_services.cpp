// Services: what the promotion tile costs the frame loop. Painting one frame of each shipped
// clip (240 x 240, a new frame every other frame at 60 fps) against filling the same buffer as
// the baseline; and the custom user id, made once per installation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "scene/PromotionTiles.h"
#include "services/Identifier.h"

namespace {

void BM_ClipFillBaseline(benchmark::State& state) {
  const auto entries = scene::PromotionEntries({{"Block Lanes", "https://store.example/block-lanes"}});
  const auto& clip = *entries.front().clip;
  std::vector<uint8_t> rgba(static_cast<size_t>(clip.width) * clip.height * 4);
  uint8_t v = 0;
  for (auto _ : state) {
    std::fill(rgba.begin(), rgba.end(), ++v);
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_ClipFillBaseline);

void BM_ClipPaint(benchmark::State& state) {
  // One configured game a shipped clip: the three clips need three.
  const auto entries = scene::PromotionEntries({{"Block Lanes", "https://store.example/block-lanes"},
                                                {"Second", "https://store.example/second"},
                                                {"Third", "https://store.example/third"}});
  if (static_cast<size_t>(state.range(0)) >= entries.size()) {
    state.SkipWithError("fewer clips than asked for");
    return;
  }
  const auto& clip = *entries[static_cast<size_t>(state.range(0))].clip;
  std::vector<uint8_t> rgba(static_cast<size_t>(clip.width) * clip.height * 4);
  int frame = 0;
  for (auto _ : state) {
    clip.paint(frame, rgba);
    frame = (frame + 1) % clip.frameCount;
    benchmark::DoNotOptimize(rgba.data());
  }
  state.SetLabel(clip.name);
}
BENCHMARK(BM_ClipPaint)->DenseRange(0, 2);

void BM_CustomUserId(benchmark::State& state) {
  int64_t t = 1'615'386'225'000'000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Vornel::MakeCustomUserId("0123456789abcdef0123456789abcdef", t));
    t += 1'000'000;
  }
}
BENCHMARK(BM_CustomUserId);

}  // namespace
