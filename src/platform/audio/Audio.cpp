// Audio: releases finished voices each frame and, without a device, plays time forward.
#include "platform/audio/Audio.h"

#include <cmath>

#include "platform/engine/World.h"

namespace eng {

Audio::Audio(AudioFormat format, Drive drive) : mixer_(format), drive_(drive) {}

void Audio::onEndOfFrame(World& world) {
  if (world.unseen()) return;  // nothing was played into it
  if (drive_ == Drive::Frames) {
    owedFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * mixer_.format().sampleRate;
    const double whole = std::floor(owedFrames_);
    owedFrames_ -= whole;
    if (whole > 0) mixer_.skip(static_cast<size_t>(whole));
  }
  mixer_.collect();
}

}  // namespace eng
