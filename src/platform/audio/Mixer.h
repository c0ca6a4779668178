// Mixer: a small software mixer of overlapping one-shots.
//
// Two threads meet here and nowhere else: the main thread starts sounds (play) and releases
// finished ones (collect); the output thread (the audio device callback, or a test) pulls
// samples (mix). They share a fixed pool of voices, each with one atomic state that hands the
// voice over:  Free -main-> Queued -output-> Playing -output-> Done -main-> Free.
// Neither side locks, waits or allocates, and the clip's memory is only ever released on the
// main thread (the output thread sees raw pointers the main thread keeps alive).
//
// Voices are summed in float and saturated to [-1, 1] (or to the int16 range) on the way
// out, so loud overlaps clip flat instead of wrapping around.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

struct AudioFormat {
  int sampleRate = 44100;
  int channels = 2;  // interleaved; every channel gets the same mono mix
};

class Mixer {
 public:
  static constexpr size_t kVoices = 32;

  explicit Mixer(AudioFormat format = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  const AudioFormat& format() const { return format_; }

  // ---- main thread ----
  // Starts clip from its beginning at gain (0 and up); never stops a sound already playing.
  // False, with a warning, for an empty clip or when every voice is busy (one warning a run of
  // busy requests).
  bool play(AudioClipPtr clip, float gain = 1.0f);
  // Releases voices the output side has finished with. play() does it too.
  void collect();
  // Clips started and not yet finished, oldest first.
  std::vector<AudioClipPtr> playing() const;
  size_t playingCount() const;

  // ---- output thread ----
  // Fills frames interleaved frames of format().channels samples.
  void mix(float* out, size_t frames);
  void mix(int16_t* out, size_t frames);
  // Advances every voice by frames without producing output (no device attached).
  void skip(size_t frames);

 private:
  enum State : uint8_t { Free, Queued, Playing, Done };
  struct Voice {
    std::atomic<uint8_t> state{Free};
    // Written by main before Queued, read by output after it.
    const AudioClip* clip = nullptr;
    float gain = 0;
    // Output side only.
    double pos = 0;
    double step = 1;
    // Main side only.
    AudioClipPtr owner;
    uint64_t order = 0;
  };
  static constexpr size_t kChunk = 512;

  // Mixes the next n (<= kChunk) frames of every voice into chunk_.
  void renderChunk(size_t n);
  void renderVoice(Voice& v, size_t n);

  AudioFormat format_;
  std::array<Voice, kVoices> voices_;
  std::array<float, kChunk> chunk_{};
  uint64_t nextOrder_ = 1;
  bool dropping_ = false;  // main side: the pool was full at the last request
};

}  // namespace eng
