// Synth: builds clips in code from a list of tones (no binary assets ship with the game).
// Each tone is one oscillator with a pitch glide, an optional vibrato and an envelope of a
// linear attack and an exponential decay; the clip is the sum of its tones, normalised to a
// chosen peak so that clips mixed together keep headroom.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

enum class Wave {
  Sine,
  Triangle,
  SoftSquare,  // odd harmonics 1, 3, 5, 7: hollow and bright without the aliasing of a true square
  Noise,       // white noise; frequency is ignored
};

struct Tone {
  float start = 0;      // seconds from the start of the clip
  float length = 0.2f;  // seconds until the tone is cut (a 4 ms fade-out avoids a click)
  float freq = 440;     // Hz at the start
  float freqEnd = 0;    // Hz at the end, exponential glide; 0 keeps freq
  float gain = 1;
  Wave wave = Wave::Sine;
  float attack = 0.005f;  // seconds of linear rise
  float decay = 0.15f;    // time constant of the exponential fall after the attack; 0 holds
  float vibratoHz = 0;
  float vibratoCents = 0;
};

// Sums the tones into a clip of the given length (0: as long as the last tone), scaled so its
// loudest sample is peak (a silent clip stays silent).
AudioClip synthesize(std::string name, int sampleRate, std::span<const Tone> tones, float peak,
                     float length = 0);

// The same clip made a tone at a time, for work spread over frames: step() until it says
// there is no tone left, then clip().
class Synthesis {
 public:
  Synthesis(std::string name, int sampleRate, std::vector<Tone> tones, float peak, float length = 0);
  bool step();  // renders the next tone; false when none was left
  AudioClip clip();

 private:
  std::string name_;
  int sampleRate_;
  std::vector<Tone> tones_;
  float peak_;
  size_t next_ = 0;
  std::vector<double> sum_;
};

// Equal-tempered pitch: semitones above (or below) A4 = 440 Hz.
float noteHz(float semitonesFromA4);

}  // namespace eng
