// SoundManager: name to clip, the escalating counters and the two switches.
#include "feedback/SoundManager.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "progress/UserData.h"

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
  if (instance == nullptr) instance = this;
  audioSource = gameObject().GetComponent<eng::AudioSource>();
}

// A destroyed service must not stay reachable (the next scene's one takes over).
void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SoundManager::ChooseClip(std::string_view soundName) {
  if (soundName == "button") {
    audioSource->setClip(soundBtn);
  } else if (soundName == "unlock") {
    audioSource->setClip(unlock);
  } else if (soundName == "clear") {
    audioSource->setClip(clear);
  } else if (soundName == "bound") {
    audioSource->setClip(bound);
  } else if (soundName == "laser") {
    audioSource->setClip(laser);
  } else if (soundName == "light") {
    audioSource->setClip(lightSoundIdx == 0 ? lightOn0 : lightSoundIdx == 1 ? lightOn1 : lightOn2);
    ++lightSoundIdx;
  } else if (soundName == "star") {
    audioSource->setClip(starSoundIdx == 0 ? star0 : starSoundIdx == 1 ? star1 : star2);
    ++starSoundIdx;
  }
  // Any other name keeps the current clip, which then plays again.
}

void SoundManager::PlaySound(std::string_view soundName) {
  if (audioSource == nullptr) throw std::logic_error("SoundManager has no AudioSource on its object");
  ChooseClip(soundName);
  audioSource->PlayOneShot(audioSource->clip(), 1.0f);
  if (soundName == "clear") audioSource->PlayOneShot(clearBG, 1.0f);
}

void SoundManager::PlayHapticAndSound(eng::HapticType hapticType, std::string_view soundName) {
  if (UserData::isOnHaptic && haptics != nullptr) haptics->pulse(hapticType);
  if (UserData::isOnSound) PlaySound(soundName);
}

void SoundManager::ResetSoundIdx() {
  lightSoundIdx = 0;
  starSoundIdx = 0;
}
