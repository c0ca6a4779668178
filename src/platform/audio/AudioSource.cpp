// AudioSource: one-shots through the World's mixer.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

// The system is looked up on each call, but its absence is logged once per source.
Audio* AudioSource::output() {
  Audio* audio = world().system<Audio>();
  if (!audio && !warnedNoOutput_) {
    warnedNoOutput_ = true;
    log::debug("audio: no Audio system, \"", gameObject().name(), "\" stays silent");
  }
  return audio;
}

// A null or empty clip returns before the disabled check, so it logs no warning. The scale is
// floored at 0 but has no upper limit: volume 0.5 with scale 3 gives gain 1.5.
void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || clip->empty()) return;
  if (!isActiveAndEnabled()) {
    log::warn("audio: cannot play on a disabled source (\"", gameObject().name(), "\")");
    return;
  }
  if (world().unseen()) return;
  if (Audio* audio = output()) audio->playOneShot(clip, volume_ * std::max(0.0f, volumeScale));
}

}  // namespace eng
