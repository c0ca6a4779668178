// Audio: cost of one device callback (512 stereo int16 frames) against the number of voices
// sounding, with a plain float-to-int16 copy of the same length as the baseline; and the
// start-up cost of synthesising the game's twelve clips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "scene/Sounds.h"

namespace {

constexpr size_t kFrames = 512;

eng::AudioClipPtr longClip() {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->samples.resize(44100 * 600);
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.1f * std::sin(i * 0.05f);
  return clip;
}

void BM_CopyBaseline(benchmark::State& state) {
  const auto clip = longClip();
  std::vector<int16_t> out(2 * kFrames);
  size_t pos = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < kFrames; ++i) {
      const auto s = static_cast<int16_t>(std::lrint(std::clamp(clip->samples[pos + i], -1.0f, 1.0f) * 32767.0f));
      out[2 * i] = out[2 * i + 1] = s;
    }
    pos = (pos + kFrames) % (clip->samples.size() - kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_CopyBaseline);

void BM_MixCallback(benchmark::State& state) {
  const auto clip = longClip();
  eng::Mixer mixer({44100, 2});
  for (int v = 0; v < state.range(0); ++v) mixer.play(clip, 0.2f);
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    mixer.mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixCallback)->Arg(0)->Arg(1)->Arg(8)->Arg(32);

void BM_BuildGameSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scene::buildSoundClips(44100));
}
BENCHMARK(BM_BuildGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace
