// Tween service costs: one frame of running tweens against writing the same values by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 200 running tweens as on a busy board: endless scale and colour loops, flicker-like
// sequences and one flight path; none completes, so the frame is pure update.
void BM_TweenUpdate(benchmark::State& state) {
  eng::Tweens tweens;
  std::vector<eng::Vec3> scales(120, eng::Vec3{1, 1, 1});
  std::vector<eng::Color> colors(60);
  std::vector<float> alphas(38);
  eng::Vec3 ball;
  for (auto& s : scales) {
    tweens.to([&s] { return s; }, [&s](eng::Vec3 v) { s = v; }, eng::Vec3{1.2f, 1.2f, 1}, 1.0f).setLoops(-1);
  }
  for (auto& c : colors) {
    tweens.to([&c] { return c; }, [&c](eng::Color v) { c = v; }, eng::Color{1, 0, 0, 0.5f}, 0.7f)
        .setEase(eng::Ease::Linear)
        .setLoops(-1);
  }
  for (size_t i = 0; i < alphas.size(); i += 2) {  // 19 sequences of two steps
    float* a = &alphas[i];
    float* b = &alphas[i + 1];
    tweens.sequence()
        .append(tweens.to([a] { return *a; }, [a](float v) { *a = v; }, 1.0f, 3.0f).setEase(eng::Ease::Linear))
        .append(tweens.to([b] { return *b; }, [b](float v) { *b = v; }, 0.7f, 0.1f).setEase(eng::Ease::Linear))
        .setLoops(-1);
  }
  const std::vector<eng::Vec3> points = {{0, 0, 0}, {0, 8.5f, 0}, {8.5f, 8.5f, 0}, {0, 20, 0}};
  tweens.path([&ball](eng::Vec3 v) { ball = v; }, points, 1e6f).setEase(eng::Ease::Linear);
  tweens.update(kFrame, kFrame);
  for (auto _ : state) {
    tweens.update(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenUpdate);

// Baseline: the same 200 values eased and written directly, no service in between.
void BM_TweenUpdateBaselineDirect(benchmark::State& state) {
  std::vector<eng::Vec3> scales(200, eng::Vec3{1, 1, 1});
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    float frac = static_cast<float>(t - static_cast<long>(t));
    float e = eng::ease(eng::Ease::OutQuad, frac);
    for (auto& s : scales) s = eng::lerp(eng::Vec3{1, 1, 1}, eng::Vec3{1.2f, 1.2f, 1}, e);
    benchmark::DoNotOptimize(scales.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenUpdateBaselineDirect);

// Creating and completing tweens: 20 short tweens made and finished per frame.
void BM_TweenChurn(benchmark::State& state) {
  eng::Tweens tweens;
  float value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i)
      tweens.to([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.01f).onComplete([] {});
    tweens.update(kFrame, kFrame);
    tweens.update(kFrame, kFrame);
  }
  benchmark::DoNotOptimize(value);
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
