// AudioSource: the component a sound is played through. It keeps a current clip (which the
// game also uses as "the last clip chosen") and a volume, and plays one-shots that overlap:
// a new one never stops one still sounding. Output goes to the World's Audio system; with no
// such system the source stays silent.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace eng {

class Audio;

class AudioSource : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void setVolume(float volume);

  // Starts clip once at volume() * volumeScale. A null or empty clip plays silence.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

 private:
  Audio* output();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool warnedNoOutput_ = false;
};

}  // namespace eng
