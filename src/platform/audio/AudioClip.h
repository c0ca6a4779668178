// AudioClip: one sound as mono PCM (floats in [-1, 1]) at its own sample rate.
// Clips are immutable once built and shared, so the mixer can keep one alive while it plays
// even after the scene has let go of it.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  double duration() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  bool empty() const { return samples.empty() || sampleRate <= 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
