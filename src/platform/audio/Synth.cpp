// Synth: additive tone rendering for clips built in code.
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace eng {
namespace {

// Adds tones one after another into a buffer of doubles, then scales the whole to the chosen peak
// and narrows it to float samples. Synthesis owns that buffer: its constructor sizes it, each
// step() has renderTone add one tone, and clip() renders whatever is left before scaling. Scaling
// has to come last, because the loudest sample is known only once the tones are summed.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFadeOut = 0.004;

// Fixed-seed noise so a clip is the same on every run and every machine.
struct NoiseSource {
  // Must not be zero: the shifts and xors in next() would then yield zero for ever.
  uint32_t state = 0x9E3779B9u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

double oscillator(Wave wave, double phase, NoiseSource& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle: {
      double t = phase / kTwoPi;
      t -= std::floor(t);
      // With t as the fraction of a cycle, 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
      return 4.0 * std::abs(t - 0.5) - 1.0;
    }
    case Wave::SoftSquare:
      return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 +
              std::sin(7 * phase) / 7) * (4.0 / std::numbers::pi) * 0.85;
    case Wave::Noise:
      return noise.next();
  }
  return 0;
}

// Glide and decay are exponential, so they advance by a constant factor per sample.
void renderTone(const Tone& tone, int sampleRate, std::vector<double>& out) {
  const auto first = static_cast<size_t>(std::max(0.0f, tone.start) * sampleRate);
  const auto count = static_cast<size_t>(std::max(0.0f, tone.length) * sampleRate);
  const double endHz = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
  // Rate of the glide in log frequency: 440 to 880 Hz over one second gives about 0.693. The
  // guards keep zero out of the division and the logarithm.
  const double glide = tone.length > 0 && tone.freq > 0 ? std::log(endHz / tone.freq) / tone.length : 0.0;
  const double glideStep = std::exp(glide / sampleRate);
  const double decayStep = tone.decay > 0 ? std::exp(-1.0 / (tone.decay * sampleRate)) : 1.0;
  // 1200 cents make an octave, a factor of 2, so 100 cents give about 0.058, a swing of up to
  // 1.059 times the pitch.
  const double vibratoDepth = std::log(2.0) * tone.vibratoCents / 1200.0;
  NoiseSource noise;
  double phase = 0, hz = tone.freq, fall = 1.0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double level = 1.0;
    if (tone.attack > 0 && t < tone.attack) {
      level = t / tone.attack;
    } else {
      // fall shrinks only once the attack is over, so the decay sets out from full level.
      level = fall;
      fall *= decayStep;
    }
    const double left = tone.length - t;
    if (left < kFadeOut) level *= std::max(0.0, left / kFadeOut);
    out[first + i] += tone.gain * level * oscillator(tone.wave, phase, noise);

    // Vibrato bends this copy only; put into hz it would pile up from sample to sample and spoil
    // the glide.
    double now = hz;
    if (tone.vibratoHz > 0) now *= std::exp(vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t));
    phase += kTwoPi * now / sampleRate;
    if (phase >= kTwoPi) phase -= kTwoPi;
    hz *= glideStep;
  }
}

}  // namespace

Synthesis::Synthesis(std::string name, int sampleRate, std::vector<Tone> tones, float peak, float length)
    : name_(std::move(name)), sampleRate_(sampleRate), tones_(std::move(tones)), peak_(peak) {
  if (sampleRate_ <= 0) return;
  if (length <= 0) {
    for (const Tone& t : tones_) length = std::max(length, t.start + t.length);
  }
  sum_.assign(static_cast<size_t>(std::max(0.0f, length) * sampleRate_), 0.0);
}

bool Synthesis::step() {
  if (sampleRate_ <= 0 || next_ >= tones_.size()) return false;
  renderTone(tones_[next_++], sampleRate_, sum_);
  return true;
}

AudioClip Synthesis::clip() {
  while (step()) {
  }
  AudioClip clip;
  clip.name = name_;
  clip.sampleRate = sampleRate_;
  if (sampleRate_ <= 0) return clip;
  double loudest = 0;
  for (double s : sum_) loudest = std::max(loudest, std::abs(s));
  // A loudest sum of 2 with a peak of 0.5 gives 0.25; silence gives 0 instead of dividing by zero.
  const double scale = loudest > 0 ? peak_ / loudest : 0.0;
  clip.samples.resize(sum_.size());
  std::transform(sum_.begin(), sum_.end(), clip.samples.begin(),
                 [scale](double s) { return static_cast<float>(s * scale); });
  return clip;
}

AudioClip synthesize(std::string name, int sampleRate, std::span<const Tone> tones, float peak,
                     float length) {
  return Synthesis(std::move(name), sampleRate, {tones.begin(), tones.end()}, peak, length).clip();
}

float noteHz(float semitonesFromA4) {
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

}  // namespace eng
