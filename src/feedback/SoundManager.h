// SoundManager: the scene-wide service that plays the game's short sounds by name and, paired
// with them, the haptic pulses, honouring the player's sound and haptic switches. "light" and
// "star" escalate through three clips each until the counters are reset.
#pragma once
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Component.h"

class SoundManager : public eng::Component {
 public:
  // The first SoundManager created; a later one leaves it as it is.
  static SoundManager* instance;

  // Clips, set in the scene.
  eng::AudioClipPtr soundBtn;
  eng::AudioClipPtr lightOn0;
  eng::AudioClipPtr lightOn1;
  eng::AudioClipPtr lightOn2;
  eng::AudioClipPtr star0;
  eng::AudioClipPtr star1;
  eng::AudioClipPtr star2;
  eng::AudioClipPtr bound;
  eng::AudioClipPtr clear;
  eng::AudioClipPtr clearBG;
  eng::AudioClipPtr unlock;
  eng::AudioClipPtr laser;

  // Set in the scene: the device's pulses.
  eng::Haptics* haptics = nullptr;

  // The source on this object, fetched in Awake; its clip is the last one chosen.
  eng::AudioSource* audioSource = nullptr;
  int lightSoundIdx = 0;
  int starSoundIdx = 0;

  void Awake() override;
  void OnDestroy() override;

  // Plays the clip for soundName regardless of the sound switch.
  void PlaySound(std::string_view soundName);
  // The gated entry: pulse if haptics are on, then the sound if sound is on.
  void PlayHapticAndSound(eng::HapticType hapticType, std::string_view soundName);
  void ResetSoundIdx();

 private:
  void ChooseClip(std::string_view soundName);
};
