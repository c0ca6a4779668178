// Sounds: the game's twelve sound clips, synthesised at start-up, and their assignment to the
// SoundManager's clip fields.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

class SoundManager;

namespace scene {

struct SoundClips {
  eng::AudioClipPtr soundBtn;
  eng::AudioClipPtr lightOn0, lightOn1, lightOn2;  // one bell, rising a major triad
  eng::AudioClipPtr star0, star1, star2;           // a two-note sparkle, rising a tone each step
  eng::AudioClipPtr bound;
  eng::AudioClipPtr clear;
  eng::AudioClipPtr clearBG;  // the jingle under the clear fanfare
  eng::AudioClipPtr unlock;
  eng::AudioClipPtr laser;
};

SoundClips buildSoundClips(int sampleRate = 44100);
// One clip at a time, for work spread over frames: index 0 .. soundClipCount() - 1.
int soundClipCount();
void buildSoundClip(SoundClips& clips, int index, int sampleRate);
// Clip `index` still to be made (a tone a step), and where a made one goes.
eng::Synthesis soundClipSynthesis(int index, int sampleRate);
void setSoundClip(SoundClips& clips, int index, eng::AudioClipPtr clip);
void assignSounds(SoundManager& manager, const SoundClips& clips);

}  // namespace scene
