// Mixer: voice hand-over and the float mix with saturation on output.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace eng {
namespace {

float saturate(float x) { return std::clamp(x, -1.0f, 1.0f); }

// Clamping first keeps the product within int16_t: 1.5 becomes 32767 and -1.5 becomes -32767.
int16_t toInt16(float x) { return static_cast<int16_t>(std::lrint(saturate(x) * 32767.0f)); }

}  // namespace

// Both values are raised to at least 1; play divides by the sample rate.
Mixer::Mixer(AudioFormat format) : format_(format) {
  format_.sampleRate = std::max(1, format_.sampleRate);
  format_.channels = std::max(1, format_.channels);
}

// A voice's fields are written only while it is Free. The release store of Queued then publishes
// them to the mixing side, whose acquire load sees them complete, so that store must stay last.
// Collecting first lets voices that have just finished be reused.
bool Mixer::play(AudioClipPtr clip, float gain) {
  collect();
  if (!clip || clip->empty()) {
    log::warn("audio: empty clip not played");
    return false;
  }
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) {
    return v.state.load(std::memory_order_acquire) == Free;
  });
  if (free == voices_.end()) {
    // One line a burst: a busy board drops thousands in a row and would bury the log.
    if (!dropping_)
      log::warn("audio: all ", kVoices, " voices busy, \"", clip->name, "\" dropped (and any more until one is free)");
    dropping_ = true;
    return false;
  }
  dropping_ = false;
  free->clip = clip.get();
  // A negative or non-finite gain becomes 0; a NaN would otherwise spread into the sum of all
  // voices.
  free->gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
  // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output advances by 0.5.
  free->step = static_cast<double>(clip->sampleRate) / format_.sampleRate;
  // Moving empties clip, so its pointer and sample rate are read above.
  free->owner = std::move(clip);
  free->order = nextOrder_++;
  free->state.store(Queued, std::memory_order_release);
  return true;
}

// Rendering only marks a voice Done; the clip reference is dropped here, so a clip's memory is not
// freed inside the device callback.
void Mixer::collect() {
  for (Voice& v : voices_) {
    if (v.state.load(std::memory_order_acquire) != Done) continue;
    v.owner.reset();
    v.clip = nullptr;
    v.state.store(Free, std::memory_order_release);
  }
}

std::vector<AudioClipPtr> Mixer::playing() const {
  std::vector<const Voice*> live;
  for (const Voice& v : voices_) {
    const uint8_t s = v.state.load(std::memory_order_acquire);
    if (s == Queued || s == Playing) live.push_back(&v);
  }
  // Slots are reused in any order, so the start number, not the slot, gives oldest first.
  std::sort(live.begin(), live.end(), [](const Voice* a, const Voice* b) { return a->order < b->order; });
  std::vector<AudioClipPtr> out;
  out.reserve(live.size());
  for (const Voice* v : live) out.push_back(v->owner);
  return out;
}

size_t Mixer::playingCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
    const uint8_t s = v.state.load(std::memory_order_acquire);
    return s == Queued || s == Playing;
  }));
}

void Mixer::renderVoice(Voice& v, size_t n) {
  const std::vector<float>& s = v.clip->samples;
  const double end = static_cast<double>(s.size());
  // At step 1 the position stays a whole number, so no interpolation is needed.
  if (v.step == 1.0) {  // the usual case: clip made at the device rate, a plain add
    const auto at = static_cast<size_t>(v.pos);
    const size_t m = at < s.size() ? std::min(n, s.size() - at) : 0;
    const float gain = v.gain;
    for (size_t i = 0; i < m; ++i) chunk_[i] += gain * s[at + i];
    v.pos += static_cast<double>(m);
    if (v.pos >= end) v.state.store(Done, std::memory_order_release);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    if (v.pos >= end) {
      v.state.store(Done, std::memory_order_release);
      return;
    }
    // Linear interpolation: position 2.5 gives the midpoint of samples 2 and 3. Past the last
    // sample the neighbour is taken as 0.
    const auto at = static_cast<size_t>(v.pos);
    const float frac = static_cast<float>(v.pos - static_cast<double>(at));
    const float next = at + 1 < s.size() ? s[at + 1] : 0.0f;
    chunk_[i] += v.gain * (s[at] + (next - s[at]) * frac);
    v.pos += v.step;
  }
  // Catches a clip that ends exactly with the chunk, which the test inside the loop would notice
  // only on the next one.
  if (v.pos >= end) v.state.store(Done, std::memory_order_release);
}

void Mixer::renderChunk(size_t n) {
  std::fill_n(chunk_.begin(), n, 0.0f);
  for (Voice& v : voices_) {
    uint8_t s = v.state.load(std::memory_order_acquire);
    if (s == Queued) {
      // The position is reset on the rendering side, not in play, because a reused slot still
      // holds the old clip's end.
      v.pos = 0;
      v.state.store(Playing, std::memory_order_relaxed);
      s = Playing;
    }
    if (s == Playing) renderVoice(v, n);
  }
}

// Voices are summed before clamping, so two at 0.8 give 1.6 and come out as 1. The mono result is
// copied to each channel, so out needs frames times channels values.
void Mixer::mix(float* out, size_t frames) {
  const auto channels = static_cast<size_t>(format_.channels);
  while (frames > 0) {
    const size_t n = std::min(frames, kChunk);
    renderChunk(n);
    for (size_t i = 0; i < n; ++i) {
      const float x = saturate(chunk_[i]);
      for (size_t c = 0; c < channels; ++c) *out++ = x;
    }
    frames -= n;
  }
}

void Mixer::mix(int16_t* out, size_t frames) {
  const auto channels = static_cast<size_t>(format_.channels);
  while (frames > 0) {
    const size_t n = std::min(frames, kChunk);
    renderChunk(n);
    for (size_t i = 0; i < n; ++i) {
      const int16_t x = toInt16(chunk_[i]);
      for (size_t c = 0; c < channels; ++c) *out++ = x;
    }
    frames -= n;
  }
}

// Moves voices on as mix would, without producing sound: 4410 frames at step 0.5 pass 2205
// samples. Queued voices start from 0 and count the whole span.
void Mixer::skip(size_t frames) {
  for (Voice& v : voices_) {
    uint8_t s = v.state.load(std::memory_order_acquire);
    if (s == Queued) {
      v.pos = 0;
      s = Playing;
    }
    if (s != Playing) continue;
    v.pos += static_cast<double>(frames) * v.step;
    const bool over = v.pos >= static_cast<double>(v.clip->samples.size());
    v.state.store(over ? Done : Playing, std::memory_order_release);
  }
}

}  // namespace eng
